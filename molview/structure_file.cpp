#include "structure_file.h"

#include <algorithm>
#include <filesystem>

#include "molfile_reader.h"
#include "smiles_adapter.h"

namespace molview {

namespace {

bool fileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Lays out a record whose atoms all stand on one point; one too large for that is drawn as read,
// and the user is told why.
void layOutRecord(Molecule& m, std::int32_t number, const MessageFn& onMessage) {
  if (!isFlat(m) || layOutFlatMolecule(m) || !onMessage) return;
  onMessage(MessageKind::Information, "Record " + std::to_string(number) + " has no 2D coordinates and its " +
                                          std::to_string(m.atomCount()) +
                                          " atoms are too many to lay out (at most " +
                                          std::to_string(kMaxSmilesAtoms) + "): drawn on one point");
}

}  // namespace

MessageFn StructureFile::placedMessages(const MessageFn& onMessage, std::int32_t number) const {
  if (!onMessage) return onMessage;
  // The record's first line, 1-based, as an editor shows it.
  const std::string where = "File \"" + fileName_ + "\", line " +
                            std::to_string(static_cast<std::int64_t>(recordStartLine(number)) + 1) + ": ";
  return [onMessage, where](MessageKind kind, const std::string& text) { onMessage(kind, where + text); };
}

StructureFile::StructureFile(MessageFn onMessage) : onMessage_(std::move(onMessage)), recordStart_(2, 0) {}

ViewAction StructureFile::loadSdFile(const std::string& path) {
  if (!fileExists(path)) {
    // The previous file and its index stay loaded, so its records can still be shown.
    hasStructure_ = false;
    return ViewAction::ClearArea;
  }
  lines_.loadFromFile(path);
  fileName_ = path;
  singleMolfile_ = false;
  indexRecords();
  return ViewAction::None;
}

void StructureFile::indexRecords() {
  const std::vector<std::int32_t>& separators = lines_.separatorLines();
  recordStart_.assign(2, 0);
  recordStart_.reserve(separators.size() + 2);
  // The separators are lines of the file, so their count fits the line numbers' type.
  for (const std::int32_t separator : separators) recordStart_.push_back(separator + 1);
  recordCount_ = indexedRecords();
}

ViewAction StructureFile::showRecord(std::int32_t number) {
  hasStructure_ = false;
  if (number < 1 || number > recordCount_) return ViewAction::ClearArea;
  hasStructure_ = readSdRecord(lines_, recordStart_[static_cast<std::size_t>(number)], recordEnd(number),
                               number, molecule_, placedMessages(onMessage_, number));
  // Exports without 2D coordinates put every atom on one point; such a record is laid out.
  if (hasStructure_) layOutRecord(molecule_, number, onMessage_);
  return ViewAction::Invalidate;
}

std::optional<Molecule> StructureFile::readRecord(std::int32_t number, const MessageFn& onMessage) const {
  if (number < 1 || number > recordCount_) return std::nullopt;
  Molecule molecule;
  if (!readSdRecord(lines_, recordStart_[static_cast<std::size_t>(number)], recordEnd(number), number,
                    molecule, placedMessages(onMessage, number)))
    return std::nullopt;
  layOutRecord(molecule, number, onMessage);
  return molecule;
}

ViewAction StructureFile::showMolecule(Molecule molecule) {
  molecule_ = std::move(molecule);
  hasStructure_ = true;
  return ViewAction::Invalidate;
}

ViewAction StructureFile::loadMolfile(const std::string& path) {
  hasStructure_ = false;
  if (!fileExists(path)) return ViewAction::ClearArea;
  lines_.loadFromFile(path);
  fileName_ = path;
  return readLoadedMolfile();
}

ViewAction StructureFile::loadMolfileLines(const std::vector<std::string>& lines) {
  hasStructure_ = false;
  if (lines.size() < 4) return ViewAction::ClearArea;
  // The same as taking the whole text of the given list: lines joined by line breaks.
  std::string text;
  std::size_t length = 0;
  for (const auto& l : lines) length += l.size() + 1;
  text.reserve(length);
  for (const auto& l : lines) {
    text += l;
    text += '\n';
  }
  lines_.setText(text);
  return readLoadedMolfile();
}

ViewAction StructureFile::readLoadedMolfile() {
  singleMolfile_ = true;
  recordCount_ = 1;
  hasStructure_ = readMolfile(lines_, molecule_, onMessage_);
  if (hasStructure_) layOutFlatMolecule(molecule_);
  return ViewAction::Invalidate;
}

void StructureFile::setRecordCount(std::int32_t count) {
  recordCount_ = std::clamp<std::int32_t>(count, 0, indexedRecords());
}

std::int32_t StructureFile::recordEnd(std::int32_t number) const {
  const std::int32_t count = lines_.count();
  if (singleMolfile_) return count;
  return std::min(recordStart_[static_cast<std::size_t>(number) + 1] - 1, count);
}

}  // namespace molview
