#include "report_why.h"

#include <filesystem>
#include <span>
#include <vector>

#include "analysis_session.h"
#include "chem_features.h"
#include "class_labels.h"
#include "label_checks.h"
#include "number_text.h"
#include "paths.h"
#include "read_errors.h"
#include "report_options.h"
#include "report_run.h"
#include "slices.h"
#include "structure_file.h"
#include "why_features.h"

namespace tools {

namespace {

[[noreturn]] void fail(const std::string& message) { throw UsageError(message); }

double fraction(const std::string& option, const std::string& v) {
  double x = 0;
  if (!results::tryParseFloat(v, x) || x < 0 || x > 1)
    fail(option + ": expected a number from 0 to 1, got \"" + v + "\"");
  return x;
}

std::int32_t positive(const std::string& option, const std::string& v) {
  std::int32_t n = 0;
  if (v.empty() || v[0] < '0' || v[0] > '9' || !results::tryParseInt(v, n) || n < 1)
    fail(option + ": expected a number from 1 on, got \"" + v + "\"");
  return n;
}

const char* actionName(WhyAction a) {
  switch (a) {
    case WhyAction::Neighbours:
      return "--neighbours";
    case WhyAction::Slices:
      return "--slices";
    case WhyAction::Cliffs:
      return "--cliffs";
    case WhyAction::Suspects:
      return "--suspects";
  }
  return "";
}

std::string predictedText(const results::PredictionTable& t, const results::Compound& c, std::size_t model) {
  return c.predicted[model] < t.classCount ? results::classLabel(t, c.predicted[model]) : std::string();
}

// Each unreadable structure named once.
void nameUnreadable(const molview::ChemFeatures& f, const std::function<std::string(std::size_t)>& idOf,
                    const char* what, std::ostream& err) {
  for (const molview::Unreadable& u : f.unreadable)
    err << "Warning: the structure of " << what << ' ' << idOf(u.index) << " cannot be read: " << u.reason
        << '\n';
}

// Buffered lines: --cliffs may print millions.
class Lines {
public:
  explicit Lines(std::ostream& out) : out_(out) {}
  ~Lines() { flush(); }
  void add(const std::string& line) {
    text_ += line;
    text_ += '\n';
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

struct Loaded {
  results::AnalysisSession session;
  molview::StructureFile sd;
  bool sdLoaded = false;
};

// The table's structures: its SMILES column, or else its SD file (false when there is none).
bool loadStructures(const ReportOptions& o, Loaded& l, std::ostream& err) {
  if (!l.session.table().smiles.empty()) return true;
  const std::string named = o.structureFile.value_or(l.session.structureFile());
  const std::string path = named.empty() ? std::string() : results::expandPath(named);
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    err << "Warning: File " << named << " does not exist." << '\n';
    return false;
  }
  l.sd.setMessageHandler([&err](molview::MessageKind, const std::string& text) { err << text << '\n'; });
  l.sd.loadSdFile(path);
  l.sdLoaded = true;
  return true;
}

molview::ChemFeatures tableFeatures(Loaded& l, const molview::ChemRequest& request, std::ostream& err) {
  const tools::TableStructures structures(l.session.table(), l.sdLoaded ? &l.sd : nullptr);
  molview::ChemFeatures f = molview::computeChemFeatures(structures.inputs(), request);
  nameUnreadable(
      f, [&](std::size_t k) { return results::idText(l.session.table(), k); }, "compound", err);
  return f;
}

struct Training {
  tools::TrainingSet set;
  molview::ChemFeatures features;
};

Training trainingFeatures(const WhyOptions& w, std::ostream& err) {
  Training t;
  t.set = tools::readTrainingSet(results::expandPath(*w.train), w.trainLabel);
  t.features = molview::computeChemFeatures(t.set.inputs());
  nameUnreadable(
      t.features, [&](std::size_t k) { return t.set.ids[k]; }, "training compound", err);
  return t;
}

int runNeighbours(const ReportOptions& o, Loaded& l, std::size_t model, std::ostream& out,
                  std::ostream& err) {
  const WhyOptions& w = o.why;
  const results::PredictionTable& t = l.session.table();
  std::size_t query = t.compounds.size();
  for (std::size_t k = 0; k < t.compounds.size() && query == t.compounds.size(); ++k)
    if (results::idText(t, k) == w.neighbourId) query = k;
  if (query == t.compounds.size()) fail("--neighbours: the table has no compound " + w.neighbourId);
  if (!loadStructures(o, l, err)) return kExitFileError;
  const std::size_t k = static_cast<std::size_t>(w.k.value_or(5));
  const auto sim = [](double s) { return results::formatFixed(s, 4); };
  Lines lines(out);
  if (w.train) {
    Training training = trainingFeatures(w, err);
    const tools::TableStructures structures(t, l.sdLoaded ? &l.sd : nullptr);
    const molview::StructureInputs in = structures.inputs();
    molview::FingerprintWords words;
    std::string reason;
    if (!molview::fingerprintOf(in.kind, in.text(query), words, reason)) {
      err << "Warning: the structure of compound " << w.neighbourId << " cannot be read: " << reason << '\n';
      return kExitFileError;
    }
    lines.add("id\tneighbour\tsimilarity\texperimental\tpredicted");
    for (const molview::Neighbour& n : molview::nearestNeighbours(training.features.fingerprints, words, k))
      lines.add(w.neighbourId + "\t" + training.set.ids[n.index] + "\t" + sim(n.similarity) + "\t" +
                training.set.labels[n.index] + "\t");
    return kExitOk;
  }
  const molview::ChemFeatures f = tableFeatures(l, {true, 0}, err);
  if (!f.fingerprints.has(query)) return kExitFileError;  // named above
  lines.add("id\tneighbour\tsimilarity\texperimental\tpredicted");
  for (const molview::Neighbour& n :
       molview::nearestNeighbours(f.fingerprints, f.fingerprints.words(query), k, query)) {
    const results::Compound& c = t.compounds[n.index];
    lines.add(w.neighbourId + "\t" + results::idText(t, n.index) + "\t" + sim(n.similarity) + "\t" +
              results::classLabel(t, c.experimental) + "\t" + predictedText(t, c, model));
  }
  return kExitOk;
}

int runSlices(const ReportOptions& o, Loaded& l, int model, std::ostream& out, std::ostream& err) {
  const WhyOptions& w = o.why;
  const tools::SliceKind kind = *tools::sliceKindOf(w.sliceKind);
  if (!loadStructures(o, l, err)) return kExitFileError;
  std::vector<std::string> keys;
  if (kind == tools::SliceKind::Domain) {
    const Training training = trainingFeatures(w, err);
    const molview::ChemFeatures f = tableFeatures(l, {true, 0}, err);
    keys = tools::domainKeys(f.fingerprints, training.features.fingerprints,
                             w.domainSimilarity.value_or(tools::kDefaultDomainSimilarity));
  } else {
    keys = tools::descriptorKeys(tableFeatures(l, {false, tools::descriptorsOf(kind)}, err), kind);
  }
  Lines lines(out);
  lines.add(results::sliceHeader());
  for (const results::SliceRow& row :
       results::sliceRows(l.session.table(), model, keys, w.minSize.value_or(5)))
    lines.add(results::sliceLine(model, row));
  return kExitOk;
}

int runCliffs(const ReportOptions& o, Loaded& l, std::size_t model, std::ostream& out, std::ostream& err) {
  if (!loadStructures(o, l, err)) return kExitFileError;
  const results::PredictionTable& t = l.session.table();
  const molview::ChemFeatures f = tableFeatures(l, {true, 0}, err);
  std::vector<std::int32_t> classes(t.compounds.size());
  for (std::size_t k = 0; k < classes.size(); ++k) classes[k] = t.compounds[k].experimental;
  molview::PairSearch search;
  search.classes = classes;
  Lines lines(out);
  lines.add("id_a\tid_b\tsimilarity\texperimental_a\texperimental_b\tpredicted_a\tpredicted_b");
  // Printed a batch at a time: at a low similarity the pairs outgrow any memory. A batch of 4 M
  // pairs holds about 130 MB at most; each further batch is another pass over the fingerprints.
  constexpr std::size_t kBatch = std::size_t{1} << 22;
  molview::similarPairBatches(
      f.fingerprints, o.why.similarity.value_or(0.7), kBatch,
      [&](std::span<const molview::SimilarPair> pairs) {
        for (const molview::SimilarPair& p : pairs) {
          const auto a = static_cast<std::size_t>(p.a), b = static_cast<std::size_t>(p.b);
          const results::Compound &ca = t.compounds[a], &cb = t.compounds[b];
          lines.add(results::idText(t, a) + "\t" + results::idText(t, b) + "\t" +
                    results::formatFixed(p.similarity, 4) + "\t" + results::classLabel(t, ca.experimental) +
                    "\t" + results::classLabel(t, cb.experimental) + "\t" + predictedText(t, ca, model) +
                    "\t" + predictedText(t, cb, model));
        }
      },
      search);
  return kExitOk;
}

int runSuspects(const ReportOptions& o, Loaded& l, std::ostream& out) {
  const results::PredictionTable& t = l.session.table();
  if (!results::hasConfidences(t)) fail("--suspects: the table has no confidences");
  Lines lines(out);
  lines.add("id\texperimental\tpredicted\tmin_confidence");
  for (const results::SuspectLabel& s : results::suspectLabels(t, o.why.minConfidence.value_or(0.9)))
    lines.add(results::idText(t, s.index) + "\t" + results::classLabel(t, t.compounds[s.index].experimental) +
              "\t" + results::classLabel(t, s.predicted) + "\t" + results::formatGeneral(s.minConfidence));
  return kExitOk;
}

}  // namespace

bool parseWhyOption(const std::string& a, const std::function<std::string()>& value, WhyOptions& w) {
  auto action = [&](WhyAction act) {
    if (w.action) {
      if (*w.action == act) fail(a + " given twice");
      fail(std::string(actionName(*w.action)) + " and " + a + " cannot run together");
    }
    w.action = act;
  };
  auto once = [&](bool given) {
    if (given) fail(a + " given twice");
  };
  if (a == "--neighbours") {
    action(WhyAction::Neighbours);
    w.neighbourId = value();
    if (w.neighbourId.empty()) fail("--neighbours: expected a compound id");
  } else if (a == "--slices") {
    action(WhyAction::Slices);
    w.sliceKind = value();
    if (!tools::sliceKindOf(w.sliceKind))
      fail("--slices: expected scaffold, generic_scaffold, mw, logp, tpsa, heavy_atoms or domain, got \"" +
           w.sliceKind + "\"");
  } else if (a == "--cliffs") {
    action(WhyAction::Cliffs);
  } else if (a == "--suspects") {
    action(WhyAction::Suspects);
  } else if (a == "--k") {
    once(w.k.has_value());
    w.k = positive(a, value());
  } else if (a == "--train") {
    once(w.train.has_value());
    w.train = value();
    if (w.train->empty()) fail("--train: expected a file name");
  } else if (a == "--train-label") {
    once(w.trainLabel.has_value());
    w.trainLabel = value();
    if (w.trainLabel->empty()) fail("--train-label: expected a column or data item name");
  } else if (a == "--domain-similarity") {
    once(w.domainSimilarity.has_value());
    w.domainSimilarity = fraction(a, value());
  } else if (a == "--min-size") {
    once(w.minSize.has_value());
    w.minSize = positive(a, value());
  } else if (a == "--similarity") {
    once(w.similarity.has_value());
    w.similarity = fraction(a, value());
  } else if (a == "--min-confidence") {
    once(w.minConfidence.has_value());
    w.minConfidence = fraction(a, value());
  } else {
    return false;
  }
  return true;
}

void checkWhyOptions(const ReportOptions& o, bool haveTable) {
  const WhyOptions& w = o.why;
  const bool neighbours = w.action == WhyAction::Neighbours, slices = w.action == WhyAction::Slices;
  const bool domain = slices && w.sliceKind == "domain";
  if (w.k && !neighbours) fail("--k goes with --neighbours");
  if (w.train && !neighbours && !domain) fail("--train goes with --neighbours or --slices domain");
  if (w.trainLabel && !w.train) fail("--train-label goes with --train");
  if (w.domainSimilarity && !domain) fail("--domain-similarity goes with --slices domain");
  if (w.minSize && !slices) fail("--min-size goes with --slices");
  if (w.similarity && w.action != WhyAction::Cliffs) fail("--similarity goes with --cliffs");
  if (w.minConfidence && w.action != WhyAction::Suspects) fail("--min-confidence goes with --suspects");
  if (!w.action) return;
  const std::string name = actionName(*w.action);
  if (!haveTable) fail(name + " needs a TABLE");
  if (domain && !w.train) fail("--slices domain needs --train FILE");
  if (o.stats || o.compare) fail(name + " cannot run with --stats or --compare");
  if (!o.classes.empty() || o.vote || o.formulas || o.drawText || o.plot || o.exportCell || o.exportErrors)
    fail(name +
         " cannot run with --class, --vote, --formulas, --draw, --plot, --export-cell or --export-errors");
}

namespace {
// The table as the options choose it, with --model checked against it.
void openWithModel(const ReportOptions& o, Loaded& l) {
  l.session.setCsvColumns(o.csvColumns);
  l.session.open(o.table, *o.format);
  const int modelCount = l.session.modelCount();
  if (o.model && *o.model > modelCount)
    fail("--model " + std::to_string(*o.model) + ": the table has " + std::to_string(modelCount) +
         (modelCount == 1 ? " model" : " models"));
}
}  // namespace

int runOnFingerprints(const ReportOptions& o, std::ostream& out, std::ostream& err, const FingerprintAction& action) {
  Loaded l;
  try {
    openWithModel(o, l);
    if (!loadStructures(o, l, err)) return kExitFileError;
    const molview::ChemFeatures f = tableFeatures(l, {true, 0}, err);
    return action(l.session.table(), o.model ? *o.model - 1 : 0, f);
  } catch (const results::Error& e) {
    return tableFailure(e, out, err);
  } catch (const molview::FileReadError& e) {
    out.flush();
    err << e.what() << '\n';
    return kExitFileError;
  }
}

int runWhy(const ReportOptions& o, std::ostream& out, std::ostream& err) {
  Loaded l;
  try {
    openWithModel(o, l);
    const int model = o.model ? *o.model - 1 : 0;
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
  return kExitOk;
}

}  // namespace tools
