// The Qt-free heart of the structure viewer: the loaded file, the SD record index and the model
// of the current record. The viewer widget owns one instance, forwards its owner's calls to it and
// does what the returned TViewAction asks (clear the area at once, or schedule a repaint).
//
// Typical use: LoadSDFile(path), then ShowMol(n) for 1 <= n <= TotalMols(); paint the model while
// Display_Something() is true. Messages meant for the user (unreadable records, the record limit)
// go to the message callback; nothing here shows a dialog.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "molmodel.h"
#include "textlines.h"

namespace molview {

// A number field of a single molfile that must hold a number and does not (x coordinate, bond
// fields). Raised to the caller of LoadFromFile / LoadFromList.
class EConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// What the widget has to do after an operation.
enum class TViewAction {
  None,       // nothing changed on screen
  ClearArea,  // fill the client area with white now; nothing is displayed
  Invalidate, // schedule a repaint (which draws only when Display_Something() is true)
};

class TMol2DCore {
public:
  using TMessageFn = std::function<void(const std::string&)>;

  explicit TMol2DCore(TMessageFn OnMessage = {});
  void SetMessageHandler(TMessageFn OnMessage) { FOnMessage = std::move(OnMessage); }

  // Loads the SD file's lines and indexes its records. A missing file keeps the previous file,
  // index and record count and answers ClearArea; otherwise None (the owner calls ShowMol next).
  // Throws EFileReadError when the file exists but cannot be read.
  TViewAction LoadSDFile(const std::string& FileName);
  // Rebuilds the record index from the loaded lines.
  void GetSumOfMols();
  // Reads record MolNo (1-based) with ReadMol2: Invalidate. Out of 1..TotalMols(): ClearArea.
  TViewAction ShowMol(std::int32_t MolNo);
  // Loads and reads a single molfile (also the FileName setter). Missing file: ClearArea.
  // May throw EFileReadError or EConvertError.
  TViewAction LoadFromFile(const std::string& FileName);
  // Copies the lines and reads them as a single molfile; fewer than 4 lines: ClearArea.
  // May throw EConvertError.
  TViewAction LoadFromList(const std::vector<std::string>& Lines);

  // The readers; the outcome is Display_Something().
  void ReadMol();                    // single molfile from line 0
  void ReadMol2(std::int32_t MolNo); // SD record MolNo, 1 <= MolNo <= TotalMols()
  void NumAttaHydr();
  void PrepEmpiFormula();

  // State.
  bool Display_Something() const { return FMol.Display_Something; }
  const std::string& FileName() const { return FMolFile; }
  const TTextLines& Lines() const { return FListMol; }
  std::int32_t TotalMols() const { return FSumMols; }
  // Held within 0..MAXSUMMOL; the owner must not raise it above the number of indexed records.
  void SetTotalMols(std::int32_t N);
  std::int32_t CurrentMol() const { return FMolNo; }
  void SetCurrentMol(std::int32_t N) { FMolNo = N; }
  // First line (0-based) of record K, 1 <= K <= MAXSUMMOL + 1.
  std::int32_t MolStartLine(std::int32_t K) const { return FMolStartLine.at(static_cast<std::size_t>(K)); }

  // Settings (published properties of the widget); setting them requests no repaint.
  bool ColorAtoms() const { return FMol.AtomColor; }
  void SetColorAtoms(bool B) { FMol.AtomColor = B; }
  bool TerminalGroups() const { return FMol.DrawStyle == 1; }
  void SetTerminalGroups(bool B) { FMol.DrawStyle = B ? 1 : 2; }
  std::uint8_t DoubleBoundSpace() const { return FMol.DTSpace; }
  void SetDoubleBoundSpace(std::uint8_t V) { FMol.DTSpace = V; }
  std::uint8_t StereoBoundWidth() const { return FMol.SBWidth; }
  void SetStereoBoundWidth(std::uint8_t V) { FMol.SBWidth = V; }

  // The model of the current record; the drawing steps read it and write XS, YS, the fitting
  // fields, R and NamEmpi.
  TMolModel& Model() { return FMol; }
  const TMolModel& Model() const { return FMol; }

private:
  void Message(const std::string& Text) const;
  // Index of the first line after record MolNo (its separator line, or the end of a molfile).
  std::int32_t RecordEnd(std::int32_t MolNo) const;

  TMessageFn FOnMessage;
  TMolModel FMol;
  std::string FMolFile;
  TTextLines FListMol;
  std::int32_t FSumMols = 0;
  std::int32_t FMolNo = 0;
  bool FSingleMolfile = false; // the lines are one molfile, not an indexed SD file
  // Entries 1..MAXSUMMOL + 1; entry 1 is always 0.
  std::vector<std::int32_t> FMolStartLine;
};

} // namespace molview
