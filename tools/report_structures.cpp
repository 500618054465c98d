/*
 * Carries out the structure-file actions over either an SD file or a table's SMILES column.
 * LoadedSdFile wraps the viewer's StructureFile: loading messages are echoed to err, and
 * afterwards show captures the viewer's last message as the reason a record fails. runFormulas and
 * runSmilesFormulas walk every record or compound, printing one tab-separated line each and an
 * occasional progress line on err. SmilesColumn aligns row numbers, id texts and SMILES so that
 * runSmilesDraw can pick one compound by id text or by number. Without QM_REPORT_DRAW, both
 * drawing entry points throw UsageError.
 */
#include "report_structures.h"

#include <exception>

#include "chemistry.h"
#include "class_labels.h"
#include "report_run.h"
#include "smiles_adapter.h"

namespace tools {

LoadedSdFile::LoadedSdFile(const std::string& path, std::ostream& err) {
  // err is only borrowed for the constructor, so once loading ends the handler is replaced by one
  // that keeps the text in lastMessage_.
  file.setMessageHandler([&err](molview::MessageKind, const std::string& text) { err << text << '\n'; });
  file.loadSdFile(path);
  file.setMessageHandler([this](molview::MessageKind, const std::string& text) { lastMessage_ = text; });
}

bool LoadedSdFile::show(std::int32_t record, std::string& message) {
  // Cleared so that a message left over from an earlier record is never reported for this one.
  lastMessage_.clear();
  try {
    file.showRecord(record);
  } catch (const std::exception& e) {
    // A record cut off before its counts line ends the read with a list error.
    lastMessage_ = e.what();
  }
  // Success is judged by whether a structure resulted, not by whether a message arrived; a failure
  // without any message gets a generic text.
  if (file.hasStructure()) return true;
  message = lastMessage_.empty() ? "Record " + std::to_string(record) + " cannot be read" : lastMessage_;
  return false;
}

namespace {

std::string weightNumber(double molecularWeight) {
  const std::string weight = molview::weightText(molecularWeight);
  // Only the text after the first space is kept; if there is no space, find gives npos, npos + 1
  // wraps to 0, and the whole text is returned.
  return weight.substr(weight.find(' ') + 1);
}

}  // namespace

void runFormulas(LoadedSdFile& sd, std::ostream& out, std::ostream& err, bool showProgress) {
  const std::int32_t N = sd.file.recordCount();
  // Progress is printed about 100 times: with N = 250 the step is 2, and with fewer than 100
  // records every record is shown.
  const std::int32_t step = N >= 100 ? N / 100 : 1;
  std::string msg;
  for (std::int32_t id = 1; id <= N; ++id) {
    if (sd.show(id, msg)) {
      out << id << '\t' << molview::formulaText(sd.file.molecule()) << '\t'
          << weightNumber(sd.file.molecule().molecularWeight) << '\n';
    } else {
      out << id << "\terror\t" << msg << '\n';
    }
    // The carriage return rewrites one terminal line; the closing newline is printed only when at
    // least one record was shown.
    if (showProgress && (id % step == 0 || id == N)) err << "\rrecord " << id << " of " << N << std::flush;
  }
  if (showProgress && N > 0) err << '\n';
}

// Only rows that have both a compound and a SMILES entry are kept: with 10 compounds and 8 SMILES,
// all three vectors hold 8 entries and stay index-aligned.
SmilesColumn::SmilesColumn(const results::PredictionTable& table) : smiles(table.smiles) {
  for (std::size_t k = 0; k < table.compounds.size() && k < smiles.size(); ++k) {
    numbers.push_back(table.compounds[k].id);
    ids.push_back(results::idText(table, k));
  }
  smiles.resize(numbers.size());
}

void runSmilesFormulas(const SmilesColumn& column, std::ostream& out, std::ostream& err, bool showProgress) {
  const std::size_t n = column.smiles.size();
  const std::size_t step = n >= 100 ? n / 100 : 1;
  for (std::size_t k = 0; k < n; ++k) {
    try {
      // Only a SmilesError becomes an error line in the listing; any other exception leaves the
      // loop.
      const molview::Molecule m = molview::moleculeFromSmiles(column.smiles[k]);
      out << column.ids[k] << '\t' << molview::formulaText(m) << '\t' << weightNumber(m.molecularWeight)
          << '\n';
    } catch (const molview::SmilesError& e) {
      out << column.ids[k] << "\terror\t" << e.what() << '\n';
    }
    if (showProgress && ((k + 1) % step == 0 || k + 1 == n))
      err << "\rcompound " << k + 1 << " of " << n << std::flush;
  }
  if (showProgress && n > 0) err << '\n';
}

int runSmilesDraw(const SmilesColumn& column, const ReportOptions& o, std::ostream& out, std::ostream& err) {
  // value() requires --draw's text to be set before this is called.
  const std::string& wanted = o.drawText.value();
  std::size_t k = 0;
  while (k < column.ids.size() && column.ids[k] != wanted) ++k;
  // The id text is searched first; the row number is tried only when no id matches and --draw gave
  // a number. Because numbers and ids have equal length, k equal to ids.size() means neither
  // search matched.
  if (k == column.ids.size() && o.drawId) {
    k = 0;
    while (k < column.numbers.size() && column.numbers[k] != *o.drawId) ++k;
  }
  if (k == column.ids.size())
    throw UsageError("--draw " + wanted + ": the table has no compound with this id or row number");
  molview::Molecule m;
  try {
    m = molview::moleculeFromSmiles(column.smiles[k]);
  } catch (const molview::SmilesError& e) {
    // Flushed so that anything already on out appears before the error on err.
    out.flush();
    err << "Compound " << column.ids[k] << ": the SMILES cannot be read: " << e.what() << '\n';
    return kExitFileError;
  }
  return drawMolecule(m, molview::DrawSettings{}, o, out, err);
}

#ifndef QM_REPORT_DRAW
// Builds without Qt keep the same entry points, but any use of --draw becomes a usage error.
int runDraw(LoadedSdFile&, const ReportOptions&, std::ostream&, std::ostream&) {
  throw UsageError("--draw is not available: this build has no Qt drawing");
}
int drawMolecule(const molview::Molecule&, const molview::DrawSettings&, const ReportOptions&, std::ostream&,
                 std::ostream&) {
  throw UsageError("--draw is not available: this build has no Qt drawing");
}
#endif

}  // namespace tools
