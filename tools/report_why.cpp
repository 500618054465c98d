/*
 * Runs the diagnostic actions over a prediction table and the chemistry of its structures. runWhy
 * and runOnFingerprints both open the table into a Loaded (session, structures and a borrowed
 * progress printer), check --model, and turn reader errors into exit statuses; runWhy then
 * dispatches to a single action. Neighbours, slices and cliffs load the table's structures through
 * loadStructures and compute their features in the chemistry pass, optionally with a training set
 * read from --train. They write tab-separated rows through Lines, which buffers output in chunks
 * of about a megabyte. Suspects uses only the table's confidences.
 */
#include "report_why.h"

#include <filesystem>
#include <span>
#include <vector>

#include "analysis_session.h"
#include "chem_features.h"
#include "class_labels.h"
#include "csv_table_reader.h"
#include "label_checks.h"
#include "number_text.h"
#include "paths.h"
#include "read_errors.h"
#include "report_options.h"
#include "report_run.h"
#include "slices.h"
#include "table_structures.h"
#include "why_features.h"

namespace tools {

namespace {

// Marked noreturn so that callers need no return statement after a failed check.
[[noreturn]] void fail(const std::string& message) { throw UsageError(message); }

std::string predictedText(const results::PredictionTable& t, const results::Compound& c, std::size_t model) {
  // A predicted value that is not below classCount prints as an empty cell rather than a class
  // label.
  return c.predicted[model] < t.classCount ? results::classLabel(t, c.predicted[model]) : std::string();
}

// Each unreadable structure named once.
void nameUnreadable(const molview::ChemFeatures& f, const std::function<std::string(std::size_t)>& idOf,
                    const char* what, std::ostream& err) {
  // idOf turns each unreadable index into the id shown to the user: the table's id text or the
  // training set's id.
  for (const molview::Unreadable& u : f.unreadable)
    err << "Warning: the structure of " << what << ' ' << idOf(u.index) << " cannot be read: " << u.reason
        << '\n';
}

// Buffered lines: --cliffs may print millions.
class Lines {
public:
  explicit Lines(std::ostream& out) : out_(out) {}
  // Flushing in the destructor sends buffered rows to out on every return path, including early
  // ones.
  ~Lines() { flush(); }
  void add(const std::string& line) {
    text_ += line;
    text_ += '\n';
    // The buffer is written out once it passes 1 << 20 = 1048576 characters, so memory stays
    // bounded however many rows there are.
    if (text_.size() > (1u << 20)) flush();
  }
  void flush() {
    out_ << text_;
    text_.clear();
  }

private:
  std::ostream& out_;
  std::string text_;
};

// progress must be set before any chemistry pass; structures stays null until loadStructures
// succeeds.
struct Loaded {
  results::AnalysisSession session;
  std::shared_ptr<const tools::TableStructures> structures;
  ProgressPrinter* progress = nullptr;
};

// The chemistry pass with its progress shown under label.
molview::ChemFeatures chemistry(const molview::StructureInputs& in, const molview::ChemRequest& request,
                                ProgressPrinter& progress, const char* label) {
  // The stage lives until computeChemFeatures returns, and its callback reports that pass's
  // progress.
  const ProgressPrinter::Stage stage = progress.stage(label);
  molview::ChemRun run;
  run.progress = stage.callback();
  return molview::computeChemFeatures(in, request, run);
}

// The table's structures: its SMILES column, or else its SD file (false when there is none).
bool loadStructures(const ReportOptions& o, Loaded& l, std::ostream& out, std::ostream& err) {
  // The structure file option overrides the file the session names; an empty name gives an empty
  // path, and the warning shows the name as given rather than the expanded path.
  const std::string named = o.structureFile.value_or(l.session.structureFile());
  const std::string path = named.empty() ? std::string() : results::expandPath(named);
  l.structures = tools::TableStructures::open(l.session.table(), path,
                                              [&err](molview::MessageKind, const std::string& text) { err << text << '\n'; });
  if (!l.structures) {
    err << "Warning: File " << named << " does not exist." << '\n';
    return false;
  }
  warnOfPairing(*l.structures, out, err);
  // A SMILES column is enough on its own; an SD file must pair at least one compound with a
  // record.
  if (!l.structures->hasSmiles() && l.structures->pairing().pairedCount() == 0) {
    err << "No compound of the table is paired with a record of " << named << '\n';
    return false;
  }
  return true;
}

// Requires loadStructures to have succeeded, since it reads l.structures.
molview::ChemFeatures tableFeatures(Loaded& l, const molview::ChemRequest& request, std::ostream& err) {
  molview::ChemFeatures f =
      chemistry(tools::structureInputs(l.structures), request, *l.progress, "Reading the table's structures");
  nameUnreadable(
      f, [&](std::size_t k) { return results::idText(l.session.table(), k); }, "compound", err);
  return f;
}

struct Training {
  tools::TrainingSet set;
  molview::ChemFeatures features;
};

Training trainingFeatures(const WhyOptions& w, const Loaded& l, std::ostream& err,
                          bool keepUnlabelled = false) {
  Training t;
  // keepUnlabelled keeps training compounds without a label; *w.train requires --train to be set.
  t.set = tools::readTrainingSet(results::expandPath(*w.train), w.trainLabel, keepUnlabelled);
  t.features = chemistry(t.set.inputs(), {}, *l.progress, "Reading the training set's structures");
  nameUnreadable(
      t.features, [&](std::size_t k) { return t.set.ids[k]; }, "training compound", err);
  return t;
}

int runNeighbours(const ReportOptions& o, Loaded& l, std::size_t model, std::ostream& out,
                  std::ostream& err) {
  const WhyOptions& w = o.why;
  const results::PredictionTable& t = l.session.table();
  // query stays at compounds.size() to mean "not found"; named counts every match, and named++ ==
  // 0 is true only for the first, so query is the first match and duplicates are refused below.
  std::size_t query = t.compounds.size(), named = 0;
  for (std::size_t k = 0; k < t.compounds.size(); ++k)
    if (results::idText(t, k) == w.neighbourId && named++ == 0) query = k;
  if (query == t.compounds.size()) fail("--neighbours: the table has no compound " + w.neighbourId);
  if (named > 1)
    fail("--neighbours: " + std::to_string(named) + " compounds of the table have the id " + w.neighbourId);
  if (!loadStructures(o, l, out, err)) return kExitFileError;
  // Without --k, five neighbours are listed.
  const std::size_t k = static_cast<std::size_t>(w.k.value_or(5));
  const auto sim = [](double s) { return results::formatFixed(s, 4); };
  Lines lines(out);
  if (w.train) {
    Training training = trainingFeatures(w, l, err);
    molview::FingerprintWords words;
    std::string reason;
    // With a training set, only the query's own fingerprint is needed, not the chemistry of the
    // whole table.
    if (!molview::fingerprintOf(l.structures->kind(), l.structures->text(query), words, reason)) {
      err << "Warning: the structure of compound " << w.neighbourId << " cannot be read: " << reason << '\n';
      return kExitFileError;
    }
    lines.add("id\tneighbour\tsimilarity\texperimental\tpredicted");
    for (const molview::Neighbour& n : molview::nearestNeighbours(training.features.fingerprints, words, k))
      lines.add(results::tsvTextRow(
          {w.neighbourId, training.set.ids[n.index], sim(n.similarity), training.set.labels[n.index], ""}));
    return kExitOk;
  }
  const molview::ChemFeatures f = tableFeatures(l, {true, 0}, err);
  if (!f.fingerprints.has(query)) return kExitFileError;  // named above
  lines.add("id\tneighbour\tsimilarity\texperimental\tpredicted");
  for (const molview::Neighbour& n :
       molview::nearestNeighbours(f.fingerprints, f.fingerprints.words(query), k, query)) {
    const results::Compound& c = t.compounds[n.index];
    lines.add(results::tsvTextRow({w.neighbourId, results::idText(t, n.index), sim(n.similarity),
                                   results::classLabel(t, c.experimental), predictedText(t, c, model)}));
  }
  return kExitOk;
}

int runSlices(const ReportOptions& o, Loaded& l, int model, std::ostream& out, std::ostream& err) {
  const WhyOptions& w = o.why;
  // The dereference requires the slice kind to have been validated already.
  const tools::SliceKind kind = *tools::sliceKindOf(w.sliceKind);
  if (!loadStructures(o, l, out, err)) return kExitFileError;
  std::vector<std::string> keys;
  if (kind == tools::SliceKind::Domain) {
    // The domain needs no labels: unlabelled training compounds count.
    const Training training = trainingFeatures(w, l, err, true);
    const molview::ChemFeatures f = tableFeatures(l, {true, 0}, err);
    // Each table compound gets a key from its similarity to the training fingerprints, with
    // tools::kDefaultDomainSimilarity when --domain-similarity is absent.
    keys = tools::domainKeys(f.fingerprints, training.features.fingerprints,
                             w.domainSimilarity.value_or(tools::kDefaultDomainSimilarity));
  } else {
    // Descriptor slices need only the descriptors for this kind, so no fingerprints are requested.
    keys = tools::descriptorKeys(tableFeatures(l, {false, tools::descriptorsOf(kind)}, err), kind);
  }
  Lines lines(out);
  lines.add(results::sliceHeader());
  // Without --min-size, the minimum size passed to sliceRows is 5.
  for (const results::SliceRow& row :
       results::sliceRows(l.session.table(), model, keys, w.minSize.value_or(5)))
    lines.add(results::sliceLine(model, row));
  return kExitOk;
}

int runCliffs(const ReportOptions& o, Loaded& l, std::size_t model, std::ostream& out, std::ostream& err) {
  if (!loadStructures(o, l, out, err)) return kExitFileError;
  const results::PredictionTable& t = l.session.table();
  const molview::ChemFeatures f = tableFeatures(l, {true, 0}, err);
  // The experimental class of every compound is handed to the pair search, indexed by table row.
  std::vector<std::int32_t> classes(t.compounds.size());
  for (std::size_t k = 0; k < classes.size(); ++k) classes[k] = t.compounds[k].experimental;
  molview::PairSearch search;
  search.classes = classes;
  Lines lines(out);
  lines.add("id_a\tid_b\tsimilarity\texperimental_a\texperimental_b\tpredicted_a\tpredicted_b");
  const ProgressPrinter::Stage stage = l.progress->stage("Searching similar pairs");
  search.progress = stage.callback();
  // Printed a batch at a time: at a low similarity the pairs outgrow any memory. A batch of 4 M
  // pairs holds about 130 MB at most; each further batch is another pass over the fingerprints.
  constexpr std::size_t kBatch = std::size_t{1} << 22;
  // Without --similarity, the threshold is 0.7. Each batch is written through Lines as it arrives,
  // so no more than one batch plus Lines' buffer is held at a time.
  molview::similarPairBatches(
      f.fingerprints, o.why.similarity.value_or(0.7), kBatch,
      [&](std::span<const molview::SimilarPair> pairs) {
        for (const molview::SimilarPair& p : pairs) {
          // The pair's members are table row indices, used for both ids and labels.
          const auto a = static_cast<std::size_t>(p.a), b = static_cast<std::size_t>(p.b);
          const results::Compound &ca = t.compounds[a], &cb = t.compounds[b];
          lines.add(results::tsvTextRow(
              {results::idText(t, a), results::idText(t, b), results::formatFixed(p.similarity, 4),
               results::classLabel(t, ca.experimental), results::classLabel(t, cb.experimental),
               predictedText(t, ca, model), predictedText(t, cb, model)}));
        }
      },
      search);
  return kExitOk;
}

int runSuspects(const ReportOptions& o, Loaded& l, std::ostream& out) {
  const results::PredictionTable& t = l.session.table();
  // Without --min-confidence, the threshold is 0.9.
  if (!results::hasConfidences(t)) fail("--suspects: the table has no confidences");
  Lines lines(out);
  lines.add("id\texperimental\tpredicted\tmin_confidence");
  for (const results::SuspectLabel& s : results::suspectLabels(t, o.why.minConfidence.value_or(0.9)))
    lines.add(results::tsvTextRow(
        {results::idText(t, s.index), results::classLabel(t, t.compounds[s.index].experimental),
         results::classLabel(t, s.predicted), results::formatGeneral(s.minConfidence)}));
  return kExitOk;
}

}  // namespace

namespace {
// The table as the options choose it, with --model checked against it.
void openWithModel(const ReportOptions& o, Loaded& l) {
  // The CSV columns must be set before open, which reads the table with them.
  l.session.setCsvColumns(o.csvColumns);
  l.session.open(o.table, *o.format);
  const int modelCount = l.session.modelCount();
  // Model numbers are 1-based, so with modelCount 2, --model 3 fails with "the table has 2
  // models".
  if (o.model && *o.model > modelCount)
    fail("--model " + std::to_string(*o.model) + ": the table has " + std::to_string(modelCount) +
         (modelCount == 1 ? " model" : " models"));
}
}  // namespace

int runOnFingerprints(const ReportOptions& o, std::ostream& out, std::ostream& err, ProgressPrinter& progress,
                      const FingerprintAction& action) {
  Loaded l;
  l.progress = &progress;
  try {
    openWithModel(o, l);
    if (!loadStructures(o, l, out, err)) return kExitFileError;
    const molview::ChemFeatures f = tableFeatures(l, {true, 0}, err);
    // The action receives a 0-based model: --model 2 gives 1, and no --model gives 0.
    return action(l.session.table(), o.model ? *o.model - 1 : 0, f);
  } catch (const results::Error& e) {
    // A results::Error exits with kExitUsage when it is a PositiveClassError and with
    // kExitFileError otherwise; a UsageError is not caught here and reaches the caller.
    return tableFailure(e, out, err);
  } catch (const molview::FileReadError& e) {
    // Flushed so that output already written precedes the message on err.
    out.flush();
    err << e.what() << '\n';
    return kExitFileError;
  }
}

int runWhy(const ReportOptions& o, std::ostream& out, std::ostream& err, ProgressPrinter& progress) {
  Loaded l;
  l.progress = &progress;
  try {
    openWithModel(o, l);
    const int model = o.model ? *o.model - 1 : 0;
    // Requires an action to be set; every WhyAction case returns.
    switch (*o.why.action) {
      case WhyAction::Neighbours:
        return runNeighbours(o, l, static_cast<std::size_t>(model), out, err);
      case WhyAction::Slices:
        return runSlices(o, l, model, out, err);
      case WhyAction::Cliffs:
        return runCliffs(o, l, static_cast<std::size_t>(model), out, err);
      case WhyAction::Suspects:
        return runSuspects(o, l, out);
    }
  } catch (const results::Error& e) {
    return tableFailure(e, out, err);
  } catch (const molview::FileReadError& e) {
    out.flush();
    err << e.what() << '\n';
    return kExitFileError;
  }
  // Reached only if the action holds a value outside the four enumerators.
  return kExitOk;
}

}  // namespace tools
