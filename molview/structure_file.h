// The Qt-free heart of the structure viewer: the loaded file, the index of its SD records, the
// molecule of the current record and the drawing settings. The viewer widget owns one, forwards
// its owner's calls to it and does what the returned ViewAction asks.
//
// Typical use: loadSdFile(path), then showRecord(n) for 1 <= n <= recordCount(); draw molecule()
// while hasStructure() is true. Messages meant for the user (unreadable records) go to the
// message callback with their kind; nothing here shows a dialog. The record index grows with the
// file: every record of it is reachable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "draw_settings.h"
#include "messages.h"
#include "molecule.h"
#include "read_errors.h"
#include "text_lines.h"

namespace molview {

// What the widget has to do after an operation.
enum class ViewAction {
  None,        // nothing changed on screen
  ClearArea,   // fill the client area with white now; nothing is displayed
  Invalidate,  // schedule a repaint (which draws only when hasStructure() is true)
};

class StructureFile {
public:
  explicit StructureFile(MessageFn onMessage = {});
  void setMessageHandler(MessageFn onMessage) { onMessage_ = std::move(onMessage); }

  // Loads the SD file's lines and indexes its records. A missing file keeps the previous file,
  // index and record count and answers ClearArea; otherwise None (the owner calls showRecord
  // next). Throws FileReadError when the file exists but cannot be read.
  ViewAction loadSdFile(const std::string& path);
  // Rebuilds the record index from the loaded lines.
  void indexRecords();
  // Reads SD record `number` (1-based), laid out by RDKit when its atoms all stand on one
  // point: Invalidate. Out of 1..recordCount(): ClearArea.
  ViewAction showRecord(std::int32_t number);
  // The molecule of SD record `number` read as showRecord reads it (laid out the same way),
  // leaving the current record alone; nullopt when it is out of range or cannot be read.
  std::optional<Molecule> readRecord(std::int32_t number, const MessageFn& onMessage = {}) const;
  // Shows a molecule built elsewhere (a SMILES read into the model) as the current structure:
  // Invalidate. The record index and the file stay as they are.
  ViewAction showMolecule(Molecule molecule);
  // Loads and reads a single molfile. Missing file: ClearArea. May throw FileReadError or
  // ConvertError.
  ViewAction loadMolfile(const std::string& path);
  // Reads the lines as a single molfile; fewer than 4 lines: ClearArea. May throw ConvertError.
  ViewAction loadMolfileLines(const std::vector<std::string>& lines);

  bool hasStructure() const { return hasStructure_; }
  const std::string& fileName() const { return fileName_; }
  const TextLines& lines() const { return lines_; }
  std::int32_t recordCount() const { return recordCount_; }
  // Held within 0..the number of indexed records.
  void setRecordCount(std::int32_t count);
  // The number of records the index holds (recordCount() unless an owner lowered it).
  std::int32_t indexedRecords() const { return static_cast<std::int32_t>(recordStart_.size()) - 2; }
  std::int32_t currentRecord() const { return currentRecord_; }
  void setCurrentRecord(std::int32_t number) { currentRecord_ = number; }
  // First line (0-based) of record `number`, 1 <= number <= indexedRecords() + 1.
  std::int32_t recordStartLine(std::int32_t number) const {
    return recordStart_.at(static_cast<std::size_t>(number));
  }

  // Lines first..end-1 of record `number` (1..recordCount()), its separator line not included.
  std::pair<std::int32_t, std::int32_t> recordLines(std::int32_t number) const {
    return {recordStartLine(number), recordEnd(number)};
  }

  // The molecule of the current record; meaningful while hasStructure() is true.
  const Molecule& molecule() const { return molecule_; }
  // How the record is drawn; changing them requests no repaint.
  DrawSettings& settings() { return settings_; }
  const DrawSettings& settings() const { return settings_; }

private:
  // onMessage with the file and the first line of record `number` before each message of the
  // record's reader: "File \"set.sdf\", line 15: Read atom; error: Mol. no. 3".
  MessageFn placedMessages(const MessageFn& onMessage, std::int32_t number) const;
  // Index of the first line after record `number` (its separator line, or the end of a molfile).
  std::int32_t recordEnd(std::int32_t number) const;
  ViewAction readLoadedMolfile();

  MessageFn onMessage_;
  Molecule molecule_;
  DrawSettings settings_;
  bool hasStructure_ = false;
  std::string fileName_;
  TextLines lines_;
  std::int32_t recordCount_ = 0;
  std::int32_t currentRecord_ = 0;
  bool singleMolfile_ = false;  // the lines are one molfile, not an indexed SD file
  // Entries 1..indexedRecords() + 1 (entry 0 unused); entry 1 is always 0.
  std::vector<std::int32_t> recordStart_;
};

}  // namespace molview
