/*
 * Keeps the loaded lines, the start line of each SD record and the model of the shown record, and
 * answers each call with the screen action to take. LoadSDFile rebuilds the index through
 * GetSumOfMols before ShowMol reads a record; LoadFromFile and LoadFromList mark the lines as one
 * molfile, so RecordEnd then ignores the index.
 */
#include "mol2dcore.h"

#include <algorithm>
#include <filesystem>

#include "chemistry.h"

namespace molview {

namespace {

// The error_code overload turns a failed check into false instead of throwing; an empty path or a
// directory also counts as missing.
bool FileExists(const std::string& Path) {
  std::error_code Ec;
  return !Path.empty() && std::filesystem::is_regular_file(Path, Ec);
}

} // namespace

// Sized MAXSUMMOL + 2 so entries 1..MAXSUMMOL + 1 exist; entry 0 is never used.
TMol2DCore::TMol2DCore(TMessageFn OnMessage)
    : FOnMessage(std::move(OnMessage)), FMolStartLine(MAXSUMMOL + 2, 0) {}

void TMol2DCore::Message(const std::string& Text) const {
  if (FOnMessage) FOnMessage(Text);
}

TViewAction TMol2DCore::LoadSDFile(const std::string& FileName) {
  if (!FileExists(FileName)) {
    // The previous file and its index stay loaded, so its records can still be shown.
    FMol.Display_Something = false;
    return TViewAction::ClearArea;
  }
  FListMol.LoadFromFile(FileName);
  FMolFile = FileName;
  FSingleMolfile = false;
  GetSumOfMols();
  return TViewAction::None;
}

void TMol2DCore::GetSumOfMols() {
  FSumMols = 0;
  FMolStartLine[1] = 0;
  for (const std::int32_t I : FListMol.SeparatorLines()) {
    ++FSumMols;
    // The limit is checked before writing, so the highest entry written is MAXSUMMOL + 1.
    if (FSumMols > MAXSUMMOL) {
      Message("User can load up to " + std::to_string(MAXSUMMOL) + " mols.");
      FSumMols = MAXSUMMOL;
      break;
    }
    FMolStartLine[static_cast<std::size_t>(FSumMols) + 1] = I + 1;
  }
}

TViewAction TMol2DCore::ShowMol(std::int32_t MolNo) {
  if (MolNo < 1 || MolNo > FSumMols) {
    FMol.Display_Something = false;
    return TViewAction::ClearArea;
  }
  ReadMol2(MolNo);
  return TViewAction::Invalidate;
}

TViewAction TMol2DCore::LoadFromFile(const std::string& FileName) {
  // Cleared before the existence check, so even a missing file leaves nothing displayed, unlike
  // LoadSDFile.
  FMol.Display_Something = false;
  if (!FileExists(FileName)) return TViewAction::ClearArea;
  FListMol.LoadFromFile(FileName);
  FMolFile = FileName;
  FSingleMolfile = true;
  FSumMols = 1;
  ReadMol();
  return TViewAction::Invalidate;
}

TViewAction TMol2DCore::LoadFromList(const std::vector<std::string>& Lines) {
  FMol.Display_Something = false;
  if (Lines.size() < 4) return TViewAction::ClearArea;
  // The same as taking the whole text of the given list: lines joined by line breaks.
  std::string Text;
  std::size_t Len = 0;
  for (const auto& L : Lines) Len += L.size() + 1;
  Text.reserve(Len);
  for (const auto& L : Lines) {
    Text += L;
    Text += '\n';
  }
  FListMol.SetText(Text);
  FSingleMolfile = true;
  FSumMols = 1;
  ReadMol();
  return TViewAction::Invalidate;
}

void TMol2DCore::SetTotalMols(std::int32_t N) { FSumMols = std::clamp<std::int32_t>(N, 0, MAXSUMMOL); }

std::int32_t TMol2DCore::RecordEnd(std::int32_t MolNo) const {
  const std::int32_t Count = FListMol.Count();
  if (FSingleMolfile) return Count;
  // Example: with the entries above, record 1 ends at 10, its separator line.
  return std::min(FMolStartLine[static_cast<std::size_t>(MolNo) + 1] - 1, Count);
}

void TMol2DCore::NumAttaHydr() { molview::NumAttaHydr(FMol); }
void TMol2DCore::PrepEmpiFormula() { molview::PrepEmpiFormula(FMol); }

} // namespace molview
