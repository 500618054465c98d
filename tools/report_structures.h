// The structure-file actions: formulas of every record, and the drawing of one record.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "prediction_table.h"
#include "report_options.h"
#include "structure_file.h"

namespace tools {

// The SD file loaded and indexed once, as the viewer holds it. The viewer's messages are
// collected: the last one is what the window's message box would show.
class LoadedSdFile {
public:
  // Messages from loading (the record limit) go to err at once. Throws molview::FileReadError.
  LoadedSdFile(const std::string& path, std::ostream& err);

  // Reads record record as the viewer does; false with the viewer's message when it cannot.
  bool show(std::int32_t record, std::string& message);

  molview::StructureFile file;

private:
  std::string lastMessage_;
};

// One line per record 1..count: ID<TAB>FORMULA<TAB>MW, or ID<TAB>error<TAB>MESSAGE. A record
// that cannot be read is part of the listing, not a failure of the run.
void runFormulas(LoadedSdFile& sd, std::ostream& out, std::ostream& err, bool showProgress);

// --draw: the record drawn into --image, or its drawing operations printed with --ops.
int runDraw(LoadedSdFile& sd, const ReportOptions& o, std::ostream& out, std::ostream& err);

// A table's SMILES column with what names each compound: its id text (the row number when the
// table has none) and its id (row) number.
struct SmilesColumn {
  explicit SmilesColumn(const results::PredictionTable& table);
  std::vector<std::int32_t> numbers;
  std::vector<std::string> ids;
  std::vector<std::string> smiles;
};

// One line per compound in file order: ID<TAB>FORMULA<TAB>MW, or ID<TAB>error<TAB>REASON for a
// SMILES that cannot be read; ID is the compound's id text.
void runSmilesFormulas(const SmilesColumn& column, std::ostream& out, std::ostream& err, bool showProgress);

// --draw for a table with SMILES: the compound whose id text is --draw's value, else the one with
// that row number. UsageError when there is none; an unreadable SMILES is a file error.
int runSmilesDraw(const SmilesColumn& column, const ReportOptions& o, std::ostream& out, std::ostream& err);

// The molecule drawn into --image, or its drawing operations printed with --ops.
int drawMolecule(const molview::Molecule& molecule, const molview::DrawSettings& settings,
                 const ReportOptions& o, std::ostream& out, std::ostream& err);

}  // namespace tools
