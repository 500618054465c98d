// The command line of quillmark-report, declared once with CLI11: the parse, --help and
// docs/cli.md all read the same declarations (options, groups, validators, excludes and needs).
#include "report_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "number_text.h"
#include "paths.h"
#include "report_map.h"
#include "why_features.h"

namespace tools {

namespace {

[[noreturn]] void fail(const std::string& message) { throw UsageError(message); }

// A plain decimal number, no sign, no blanks: what a user types for a model, class or record.
std::optional<std::int32_t> parseCount(const std::string& s) {
  std::int32_t v = 0;
  if (s.empty() || !std::isdigit(static_cast<unsigned char>(s[0]))) return std::nullopt;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string got(const std::string& v) { return ", got \"" + v + "\""; }

std::string countWanted(std::int32_t min) { return min > 0 ? "a number from 1 on" : "a number from 0 on"; }

// CSV/TSV tables, whose compounds have id texts.
std::int32_t needCount(const std::string& option, const std::string& v, std::int32_t min) {
  const auto n = parseCount(v);
  if (!n || *n < min) fail(option + ": expected " + countWanted(min) + got(v));
  return *n;
}

// Comma-separated items, empty ones kept (and refused by the caller).
std::vector<std::string> splitCommas(const std::string& v) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const auto comma = v.find(',', start);
    items.push_back(v.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

// --- Validators: the text after "--option: " when a value is refused, "" when it is taken. ---

CLI::Validator rule(std::function<std::string(const std::string&)> test) {
  return CLI::Validator([test = std::move(test)](std::string& v) { return test(v); }, "");
}

CLI::Validator count(std::int32_t min) {
  return rule([min](const std::string& v) {
    const auto n = parseCount(v);
    return n && *n >= min ? std::string() : "expected " + countWanted(min) + got(v);
  });
}

CLI::Validator countIn(std::int32_t low, std::int32_t high) {
  return rule([low, high](const std::string& v) {
    const auto n = parseCount(v);
    return n && *n >= low && *n <= high
               ? std::string()
               : "expected a number from " + std::to_string(low) + " to " + std::to_string(high) + got(v);
  });
}

CLI::Validator number(bool nonNegative) {
  return rule([nonNegative](const std::string& v) {
    double x = 0;
    return results::tryParseFloat(v, x) && (!nonNegative || x >= 0)
               ? std::string()
               : std::string("expected ") + (nonNegative ? "a number from 0 on" : "a number") + got(v);
  });
}

CLI::Validator fraction() {
  return rule([](const std::string& v) {
    double x = 0;
    return results::tryParseFloat(v, x) && x >= 0 && x <= 1 ? std::string()
                                                            : "expected a number from 0 to 1" + got(v);
  });
}

CLI::Validator seedValue() {
  return rule([](const std::string& v) {
    std::uint64_t s = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
    return !v.empty() && std::isdigit(static_cast<unsigned char>(v[0])) && ec == std::errc() &&
                   p == v.data() + v.size()
               ? std::string()
               : "expected a number from 0 on" + got(v);
  });
}

CLI::Validator ending(std::vector<std::string> extensions, std::string wanted) {
  return rule([extensions = std::move(extensions), wanted = std::move(wanted)](const std::string& v) {
    const std::string e = results::lowerExtensionOf(v);
    return std::find(extensions.begin(), extensions.end(), e) != extensions.end()
               ? std::string()
               : "the file name must end in " + wanted + ": \"" + v + "\"";
  });
}

CLI::Validator notEmpty(std::string wanted) {
  return rule([wanted = std::move(wanted)](const std::string& v) {
    return v.empty() ? "expected " + wanted : std::string();
  });
}

CLI::Validator columnList() {
  return rule([](const std::string& v) {
    for (const std::string& item : splitCommas(v))
      if (item.empty()) return "expected column names or numbers separated by commas" + got(v);
    return std::string();
  });
}

CLI::Validator voteList() {
  return rule([](const std::string& v) {
    if (v == "all" || v == "none") return std::string();
    for (const std::string& item : splitCommas(v))
      if (const auto n = parseCount(item); !n || *n < 1)
        return "expected model numbers from 1 on separated by commas, \"all\" or \"none\"" + got(v);
    return std::string();
  });
}

std::optional<std::pair<std::int32_t, std::int32_t>> modelPair(const std::string& v) {
  const auto comma = v.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const auto a = parseCount(v.substr(0, comma)), b = parseCount(v.substr(comma + 1));
  if (!a || !b || *a < 1 || *b < 1) return std::nullopt;
  return std::pair{*a, *b};
}

CLI::Validator modelPairValue() {
  return rule([](const std::string& v) {
    const auto pair = modelPair(v);
    if (!pair) return "expected two model numbers from 1 on as A,B" + got(v);
    if (pair->first == pair->second) return "a model is compared with another one" + got(v);
    return std::string();
  });
}

std::optional<std::pair<std::int32_t, std::int32_t>> imageSize(const std::string& v) {
  const auto x = v.find('x');
  if (x == std::string::npos) return std::nullopt;
  const auto w = parseCount(v.substr(0, x)), h = parseCount(v.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kMaxImageSide || *h > kMaxImageSide) return std::nullopt;
  return std::pair{*w, *h};
}

CLI::Validator sizeValue() {
  return rule([](const std::string& v) {
    return imageSize(v)
               ? std::string()
               : "expected WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(kMaxImageSide) + got(v);
  });
}

CLI::Validator oneOf(std::vector<std::string> names, std::string wanted) {
  return rule([names = std::move(names), wanted = std::move(wanted)](const std::string& v) {
    return std::find(names.begin(), names.end(), v) != names.end() ? std::string()
                                                                   : "expected " + wanted + got(v);
  });
}

std::int32_t countOf(const std::string& v) { return *parseCount(v); }

double numberOf(const std::string& v) {
  double x = 0;
  results::tryParseFloat(v, x);
  return x;
}

std::uint64_t seedOf(const std::string& v) {
  std::uint64_t s = 0;
  std::from_chars(v.data(), v.data() + v.size(), s);
  return s;
}

// A pair of options that cannot run together, or an option that needs another, with the message
// the user reads. {a} stands for the first option's name; {first} and {second} for the two in
// the order the command line gives them.
struct Pairing {
  const CLI::Option* a;
  const CLI::Option* b;
  std::string message;
};

// Every option of the tool on one CLI::App; the parse writes into `options`.
class CommandLine {
public:
  CommandLine();

  ReportOptions parse(const std::vector<std::string>& args);
  std::string help() const { return app_.help(); }
  std::string markdown() const;

private:
  CLI::Option* option(const std::string& name, const std::string& value, const std::string& help,
                      std::function<void(const std::string&)> take, std::optional<CLI::Validator> check = {});
  CLI::Option* flag(const std::string& name, const std::string& help, bool& target);
  void group(std::string name) { group_ = std::move(name); }
  // Every pair of a in as and b in bs excludes each other; the first message given for a pair holds.
  void exclude(const std::vector<CLI::Option*>& as, const std::vector<CLI::Option*>& bs,
               const std::string& message);
  void need(const std::vector<CLI::Option*>& as, CLI::Option* b, const std::string& message);
  std::string pairingMessage(const std::vector<Pairing>& list, const std::string& x, const std::string& y,
                             const std::vector<std::string>& args) const;
  std::string usageMessage(const CLI::ParseError& e, const std::vector<std::string>& args) const;
  void checkCombinations();
  bool given(const char* name) const { return app_.count(name) > 0; }

  CLI::App app_;
  ReportOptions o_;
  std::vector<std::string> classTexts_;
  std::string group_;
  std::vector<CLI::Option*> flags_;
  std::vector<Pairing> exclusions_, needs_;
};

class HelpLayout : public CLI::FormatterBase {
public:
  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override;
};

CLI::Option* CommandLine::option(const std::string& name, const std::string& value, const std::string& help,
                                 std::function<void(const std::string&)> take,
                                 std::optional<CLI::Validator> check) {
  CLI::Option* o = app_.add_option_function<std::string>(name, take, help);
  o->type_name(value)->group(group_)->multi_option_policy(CLI::MultiOptionPolicy::Throw);
  if (check) o->check(*check);
  return o;
}

CLI::Option* CommandLine::flag(const std::string& name, const std::string& help, bool& target) {
  CLI::Option* o = app_.add_flag(name, target, help);
  o->group(group_)->disable_flag_override();
  flags_.push_back(o);
  return o;
}

void CommandLine::exclude(const std::vector<CLI::Option*>& as, const std::vector<CLI::Option*>& bs,
                          const std::string& message) {
  for (CLI::Option* a : as)
    for (CLI::Option* b : bs) {
      if (a == b) continue;
      const bool known = std::any_of(exclusions_.begin(), exclusions_.end(), [&](const Pairing& p) {
        return (p.a == a && p.b == b) || (p.a == b && p.b == a);
      });
      if (known) continue;
      a->excludes(b);
      exclusions_.push_back({a, b, message});
    }
}

void CommandLine::need(const std::vector<CLI::Option*>& as, CLI::Option* b, const std::string& message) {
  for (CLI::Option* a : as) {
    a->needs(b);
    needs_.push_back({a, b, message});
  }
}

CommandLine::CommandLine() : app_("", "quillmark-report") {
  app_.description(
      "Prints the report that the Quillmark window writes for a prediction table, one line per report "
      "line, and writes the same ROC and vote files. TABLE is a tagged table (.txt, .TXT), a Weka "
      "prediction listing (.out, .OUT) or a CSV/TSV table with a header (.csv, .tsv, .tab, any case). "
      "The actions run in the order below, whatever the order given.");
  app_.footer(
      "Exit status: 0 success; 1 a reader or file error (its message on standard error); 2 a usage error.");
  app_.allow_extras();
  app_.formatter(std::make_shared<HelpLayout>());
  app_.set_help_flag();
  app_.add_option("TABLE", o_.table, "the prediction table");
  ReportOptions& o = o_;
  results::CsvColumns& columns = o_.csvColumns;
  WhyOptions& w = o_.why;

  group("Table and structures");
  option("--sdf", "PATH", "use this SD file instead of the one the table names",
         [&o](const std::string& v) { o.structureFile = v; });
  option(
      "--id", "COL", "CSV/TSV: the id column (COL = header name or 1-based number)",
      [&columns](const std::string& v) { columns.id = v; }, notEmpty("a column name or number"));
  option(
      "--exp", "COL", "CSV/TSV: the experimental class column",
      [&columns](const std::string& v) { columns.experimental = v; }, notEmpty("a column name or number"));
  option(
      "--pred", "COL[,COL]", "CSV/TSV: the prediction columns, one per model",
      [&columns](const std::string& v) { columns.predicted = splitCommas(v); }, columnList());
  option(
      "--conf", "COL[,COL]", "CSV/TSV: their confidence columns, in the same order",
      [&columns](const std::string& v) { columns.confidence = splitCommas(v); }, columnList());
  option(
      "--proba", "NAME[,NAME]",
      "CSV/TSV: each model's probability columns, {class} standing for the class label ('proba_{class}', "
      "'P (activity={class})')",
      [&columns](const std::string& v) { columns.probabilities = splitCommas(v); }, columnList());
  option(
      "--positive", "LABEL",
      "CSV/TSV: the positive class of a binary table whose one probability column is P(positive)",
      [&columns](const std::string& v) { columns.positive = v; }, notEmpty("a class label"));
  option(
      "--smiles", "COL", "CSV/TSV: the SMILES column (columns not given are detected from the header names)",
      [&columns](const std::string& v) { columns.smiles = v; }, notEmpty("a column name or number"));

  group("Report");
  CLI::Option* model = option(
      "--model", "N", "switch to model N (1 = the first) and print its matrix and accuracies",
      [&o](const std::string& v) { o.model = countOf(v); }, count(1));
  CLI::Option* cls = app_.add_option(
      "--class", classTexts_,
      "per-class report of class C (0 = the first; a CSV/TSV table's label, or else its number) "
      "and its ROC<number>.csv beside the SD file when that file exists, else in the table's "
      "folder (CSV/TSV: always there, with the header threshold,sensitivity,"
      "one_minus_specificity); repeatable; 'all' for every class");
  cls->type_name("C")->group(group_)->allow_extra_args(false);
  CLI::Option* vote = option(
      "--vote", "LIST",
      "majority vote of the models in LIST (1-based, comma-separated), 'all' or 'none'; "
      "writes Vote.txt where the ROC files go (CSV/TSV: Vote.csv)",
      [&o](const std::string& v) {
        VoteRequest r;
        r.all = v == "all";
        if (v != "all" && v != "none")
          for (const std::string& item : splitCommas(v)) r.models.push_back(countOf(item));
        o.vote = r;
      },
      voteList());
  CLI::Option* outDir = option(
      "--out-dir", "DIR", "the ROC and vote files go to DIR instead (created when missing)",
      [&o](const std::string& v) { o.outDir = v; }, notEmpty("a folder, got \"\""));
  flag("--quiet", "no progress line on standard error", o.quiet);

  group("Structures");
  CLI::Option* formulas = flag("--formulas",
                               "one line per SD record: ID, formula and molecular weight, separated by tabs; "
                               "TABLE may be omitted when --sdf is given",
                               o.formulas);
  CLI::Option* draw =
      option("--draw", "ID",
             "draw SD record ID (with a CSV/TSV table: also the compound whose id text is ID) as "
             "the viewer does, into --image or as --ops",
             [&o](const std::string& v) {
               // A number is a record (or row) number; a SMILES table also finds a
               // compound by its id text.
               o.drawText = v;
               if (const auto n = parseCount(v); n && *n >= 1) o.drawId = *n;
             });
  CLI::Option* image = option(
      "--image", "FILE", "write the drawing (--draw, --plot) into a PNG or SVG image, by FILE's extension",
      [&o](const std::string& v) {
        o.image = v;
        o.imageSvg = results::lowerExtensionOf(v) == ".svg";
      },
      ending({".png", ".svg"}, ".png or .svg"));
  CLI::Option* ops = flag(
      "--ops", "print the drawing (--draw, --plot) as drawing operations on standard output, one per line",
      o.ops);
  option(
      "--size", "WxH", "the drawing area in pixels (default 422x288; --map-image: 640x640)",
      [&o](const std::string& v) {
        const auto size = imageSize(v);
        o.width = size->first;
        o.height = size->second;
      },
      sizeValue());

  group("Statistics");
  CLI::Option* stats =
      flag("--stats",
           "print the statistics table instead of the report: one tab-separated row per measure "
           "with its 95 % interval and compound count, for the model of --model or else every "
           "model",
           o.stats);
  CLI::Option* compare = option(
      "--compare", "A,B",
      "compare models A and B (1-based) on the compounds both predict: agreement counts, "
      "McNemar's exact p and accuracy differences",
      [&o](const std::string& v) { o.compare = modelPair(v); }, modelPairValue());
  option(
      "--resamples", "B",
      "with --stats or --compare: bootstrap resamples for the intervals, " + std::to_string(kMinResamples) +
          " to " + std::to_string(kMaxResamples) + " (default 2000)",
      [&o](const std::string& v) { o.resamples = countOf(v); }, countIn(kMinResamples, kMaxResamples));
  option(
      "--seed", "S",
      "with --stats or --compare: seed of the resamples (default fixed: the same table gives the same "
      "intervals every run)",
      [&o](const std::string& v) { o.seed = seedOf(v); }, seedValue());

  group("Thresholds and calibration");
  CLI::Option* threshold = option(
      "--threshold", "T",
      "decide the current model's predictions by its probabilities: a binary table's "
      "positive class when P(positive) >= T; with a --class C of more classes the "
      "report is C against the rest",
      [&o](const std::string& v) { o.threshold = numberOf(v); }, number(false));
  CLI::Option* optimise = option(
      "--optimise", "CRIT",
      "the same at the best threshold among the distinct probabilities by youden, f1, mcc, balanced_accuracy "
      "or "
      "cost (ties: the largest); prints 'Threshold: T (CRIT=VALUE)' first. A binary table's positive class: "
      "--class C, else --positive, else the label 1, true, yes, active or positive when exactly one is there",
      [&o](const std::string& v) { o.optimise = results::thresholdCriterionNamed(v); },
      oneOf({"youden", "f1", "mcc", "balanced_accuracy", "cost"},
            "youden, f1, mcc, balanced_accuracy or cost"));
  CLI::Option* costFp = option(
      "--cost-fp", "A", "with --optimise cost: the cost of a false positive (default 1)",
      [&o](const std::string& v) { o.costs.falsePositive = numberOf(v); }, number(true));
  CLI::Option* costFn = option(
      "--cost-fn", "B", "with --optimise cost: the cost of a false negative (default 1)",
      [&o](const std::string& v) { o.costs.falseNegative = numberOf(v); }, number(true));
  CLI::Option* calibration =
      flag("--calibration",
           "print only the reliability bins of the probabilities: one row per model, class "
           "and bin (--model N: that model)",
           o.calibration);
  option(
      "--bins", "N",
      "the number of equal bins of --calibration, 1 to " + std::to_string(kMaxBins) +
          " (default 10; also --stats' ece)",
      [&o](const std::string& v) { o.bins = countOf(v); }, countIn(1, kMaxBins));

  group("Curves");
  CLI::Option* plot = option(
      "--plot", "roc|pr",
      "with one --class C: its ROC or precision-recall curve under the current model, into "
      "--image FILE or as --ops (--size as above)",
      [&o](const std::string& v) { o.plot = v == "roc" ? PlotKind::Roc : PlotKind::PrecisionRecall; },
      oneOf({"roc", "pr"}, "roc or pr"));

  group("Exports");
  CLI::Option* exportCell = option(
      "--export-cell", "EXP,PRED",
      "write the compounds of the cell (experimental class EXP, predicted class PRED, "
      "each a label or number; PRED 'none' for the compounds without prediction) under "
      "the current model to --out",
      [&o](const std::string& v) { o.exportCell = v; }, rule([](const std::string& v) {
        return v.find(',') == std::string::npos ? "expected EXP,PRED (classes; PRED may be none)" + got(v)
                                                : std::string();
      }));
  CLI::Option* exportErrors =
      flag("--export-errors",
           "write every compound the current model predicts as another class than its own "
           "(not those without prediction) to --out",
           o.exportErrors);
  CLI::Option* out = option(
      "--out", "FILE",
      ".sdf or .sd: each record (or a molfile of the SMILES) with the data items ID, "
      "EXPERIMENTAL, PREDICTED, CONFIDENCE and MODEL; .csv: one row per compound; in the "
      "cell's browsing order",
      [&o](const std::string& v) { o.exportOut = v; }, ending({".sdf", ".sd", ".csv"}, ".sdf, .sd or .csv"));

  group("Why is it wrong (each prints only its table and runs alone)");
  CLI::Option* neighbours = option(
      "--neighbours", "ID",
      "the --k compounds most similar to compound ID (Morgan fingerprints, Tanimoto) with "
      "their classes, as a table",
      [&w](const std::string& v) {
        w.action = WhyAction::Neighbours;
        w.neighbourId = v;
      },
      notEmpty("a compound id"));
  CLI::Option* k = option(
      "--k", "K", "the number of neighbours (default 5)", [&w](const std::string& v) { w.k = countOf(v); },
      count(1));
  CLI::Option* train = option(
      "--train", "FILE",
      "neighbours (or domain slices) from a training set: CSV/TSV with SMILES and a label "
      "column, or SD with a label item",
      [&w](const std::string& v) { w.train = v; }, notEmpty("a file name"));
  CLI::Option* trainLabel = option(
      "--train-label", "COL", "the training set's label column or data item",
      [&w](const std::string& v) { w.trainLabel = v; }, notEmpty("a column or data item name"));
  CLI::Option* slices = option(
      "--slices", "KIND",
      "the model's accuracy per slice: scaffold, generic_scaffold, mw, logp, tpsa, "
      "heavy_atoms, or domain with --train FILE",
      [&w](const std::string& v) {
        w.action = WhyAction::Slices;
        w.sliceKind = v;
      },
      rule([](const std::string& v) {
        return sliceKindOf(v) ? std::string()
                              : "expected scaffold, generic_scaffold, mw, logp, tpsa, "
                                "heavy_atoms or domain" +
                                    got(v);
      }));
  CLI::Option* domainSimilarity = option(
      "--domain-similarity", "S",
      "--slices domain: the least similarity to the training set in domain "
      "(default 0.3)",
      [&w](const std::string& v) { w.domainSimilarity = numberOf(v); }, fraction());
  CLI::Option* minSize = option(
      "--min-size", "N", "slices under N compounds (default 5) are pooled into (other)",
      [&w](const std::string& v) { w.minSize = countOf(v); }, count(1));
  CLI::Option* cliffs = app_.add_flag_callback(
      "--cliffs", [&w] { w.action = WhyAction::Cliffs; },
      "pairs at least --similarity alike whose classes differ");
  cliffs->group(group_)->disable_flag_override();
  flags_.push_back(cliffs);
  CLI::Option* similarity = option(
      "--similarity", "T", "the least similarity of --cliffs (default 0.7)",
      [&w](const std::string& v) { w.similarity = numberOf(v); }, fraction());
  CLI::Option* suspects = app_.add_flag_callback(
      "--suspects", [&w] { w.action = WhyAction::Suspects; },
      "compounds every model predicts as one other class with confidence of at least --min-confidence");
  suspects->group(group_)->disable_flag_override();
  flags_.push_back(suspects);
  CLI::Option* minConfidence = option(
      "--min-confidence", "C", "the least confidence of --suspects (default 0.9)",
      [&w](const std::string& v) { w.minConfidence = numberOf(v); }, fraction());

  group("Map (--map and --map-image run together or alone, and print nothing)");
  CLI::Option* map = option(
      "--map", "FILE.csv",
      "a 2D map of the compounds' Morgan fingerprints (Tanimoto neighbours stay near): id,x,y, "
      "one row per compound with a structure",
      [&o](const std::string& v) { o.mapCsv = v; }, ending({".csv"}, ".csv"));
  CLI::Option* mapImage = option(
      "--map-image", "FILE",
      "the map as a picture (.png or .svg, --size WxH, default 640x640), coloured by right "
      "and wrong of --model N (default 1)",
      [&o](const std::string& v) {
        o.mapImage = v;
        o.mapImageSvg = results::lowerExtensionOf(v) == ".svg";
      },
      ending({".png", ".svg"}, ".png or .svg"));
  option(
      "--map-k", "K", "neighbours per compound (default 15)",
      [&o](const std::string& v) { o.mapK = countOf(v); }, countIn(kMinMapK, kMaxMapK));
  option(
      "--map-seed", "S", "the seed (default 42); the same seed gives the same map",
      [&o](const std::string& v) { o.mapSeed = seedOf(v); }, seedValue());

  group("Help");
  flag("--help,-h", "show this text", o.help);
  group("");
  flag("--help-markdown", "the options as Markdown (docs/cli.md)", o.helpMarkdown);

  // What runs together and what needs what. The first message given for a pair is the one shown.
  const std::vector<CLI::Option*> statistics{stats, compare};
  exclude({stats}, {compare}, "--stats and --compare cannot run together");
  exclude(statistics, {cls, vote, formulas, draw},
          "--stats and --compare cannot run with --class, --vote, --formulas or --draw");
  exclude({compare}, {model}, "--compare names its two models: --model does not go with it");
  exclude(statistics, {exportCell, exportErrors},
          "--stats and --compare cannot run with --export-cell or --export-errors");

  const std::vector<CLI::Option*> why{neighbours, slices, cliffs, suspects};
  exclude({threshold}, {optimise}, "--threshold and --optimise each set the threshold: give one of them");
  std::vector<CLI::Option*> notWithThreshold{stats, compare, vote, calibration};
  notWithThreshold.insert(notWithThreshold.end(), why.begin(), why.end());
  exclude(
      {threshold, optimise}, notWithThreshold,
      "--threshold and --optimise cannot run with --stats, --compare, --vote, --calibration or the tables of "
      "--neighbours, --slices, --cliffs and --suspects");
  need({costFp, costFn}, optimise, "--cost-fp and --cost-fn go with --optimise cost");

  std::vector<CLI::Option*> notWithCalibration{stats, compare,    cls,          vote, formulas,
                                               draw,  exportCell, exportErrors, plot};
  notWithCalibration.insert(notWithCalibration.end(), why.begin(), why.end());
  exclude({calibration}, notWithCalibration,
          "--calibration prints only its table: it runs alone (with --model and --bins)");

  exclude({exportCell}, {exportErrors}, "--export-cell and --export-errors cannot run together");
  need({exportCell, exportErrors}, out, "--export-cell and --export-errors need --out FILE");

  const std::vector<CLI::Option*> maps{map, mapImage};
  std::vector<CLI::Option*> notWithMap{stats, compare};
  notWithMap.insert(notWithMap.end(), why.begin(), why.end());
  notWithMap.insert(notWithMap.end(), {cls, vote, formulas, draw, plot, exportCell, exportErrors, outDir,
                                       threshold, optimise, calibration});
  exclude(
      maps, notWithMap,
      "--map and --map-image run alone: not with --stats, --compare, --neighbours, --slices, --cliffs, "
      "--suspects, --class, --vote, --formulas, --draw, --plot, --export-cell, --export-errors, --out-dir, "
      "--threshold, --optimise or --calibration");
  exclude(maps, {image, ops}, "--map-image writes the map's picture: --image and --ops do not go with it");

  exclude(why, why, "{first} and {second} cannot run together");
  exclude(why, statistics, "{a} cannot run with --stats or --compare");
  exclude(
      why, {cls, vote, formulas, draw, plot, exportCell, exportErrors},
      "{a} cannot run with --class, --vote, --formulas, --draw, --plot, --export-cell or --export-errors");
  need({k}, neighbours, "--k goes with --neighbours");
  need({trainLabel}, train, "--train-label goes with --train");
  need({domainSimilarity}, slices, "--domain-similarity goes with --slices domain");
  need({minSize}, slices, "--min-size goes with --slices");
  need({similarity}, cliffs, "--similarity goes with --cliffs");
  need({minConfidence}, suspects, "--min-confidence goes with --suspects");

  exclude({plot}, {draw}, "--plot and --draw each make a picture: give one of them");
  exclude({image}, {ops}, "--ops prints the drawing instead of writing an image: give --image or --ops");
}

// The position of an option on the command line; its name alone or with "=VALUE".
std::size_t positionOf(const std::vector<std::string>& args, const std::string& name) {
  for (std::size_t i = 0; i < args.size(); ++i)
    if (args[i] == name || args[i].rfind(name + "=", 0) == 0) return i;
  return args.size();
}

std::string replaced(std::string text, const std::string& key, const std::string& value) {
  for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

std::string CommandLine::pairingMessage(const std::vector<Pairing>& list, const std::string& x,
                                        const std::string& y, const std::vector<std::string>& args) const {
  for (const Pairing& p : list) {
    const std::string a = p.a->get_name(), b = p.b->get_name();
    if (!((a == x && b == y) || (a == y && b == x))) continue;
    const bool aFirst = positionOf(args, a) <= positionOf(args, b);
    std::string m = replaced(p.message, "{a}", a);
    m = replaced(m, "{first}", aFirst ? a : b);
    return replaced(m, "{second}", aFirst ? b : a);
  }
  return "";
}

// CLI11's refusals in the tool's words.
std::string CommandLine::usageMessage(const CLI::ParseError& e, const std::vector<std::string>& args) const {
  const std::string what = e.what();
  auto around = [&](const std::string& word, std::string& left, std::string& right) {
    const auto at = what.find(word);
    if (at == std::string::npos) return false;
    left = what.substr(0, at);
    right = what.substr(at + word.size());
    return true;
  };
  std::string x, y;
  if (dynamic_cast<const CLI::ExcludesError*>(&e) && around(" excludes ", x, y)) {
    if (std::string m = pairingMessage(exclusions_, x, y, args); !m.empty()) return m;
  } else if (dynamic_cast<const CLI::RequiresError*>(&e) && around(" requires ", x, y)) {
    if (std::string m = pairingMessage(needs_, x, y, args); !m.empty()) return m;
  } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    if (around(": At Most ", x, y)) return x + " given twice";
    if (around(" was given a disallowed flag override", x, y))
      return (x.rfind("--", 0) ? "--" : "") + x + " takes no value";
    if (around(": ", x, y) && y.size() > 8 && y.compare(y.size() - 8, 8, " missing") == 0)
      return x + ": missing value";
  }
  return what;
}

ReportOptions CommandLine::parse(const std::vector<std::string>& args) {
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app_.parse(reversed);
  } catch (const CLI::ParseError& e) {
    fail(usageMessage(e, args));
  }
  for (const std::string& extra : app_.remaining()) {
    if (extra == "--") continue;
    if (extra.size() >= 2 && extra[0] == '-') fail("unknown option " + extra.substr(0, extra.find('=')));
    fail("more than one TABLE: \"" + o_.table + "\" and \"" + extra + "\"");
  }
  for (const CLI::Option* f : flags_)
    if (f->count() > 1) fail(f->get_name() + " given twice");
  if (o_.help || o_.helpMarkdown) return o_;
  checkCombinations();
  return o_;
}

// What CLI11's pairings cannot say: a TABLE and its format, one option or another, values that
// decide what else goes.
void CommandLine::checkCombinations() {
  ReportOptions& o = o_;
  const bool haveTable = given("TABLE");
  const bool csvByName = haveTable && results::tableFormatOf(o.table) == results::TableFormat::Csv;
  for (const std::string& v : classTexts_) {
    ClassRequest c;
    if (v == "all")
      c.all = true;
    else if (haveTable && !csvByName)
      c.cls = needCount("--class", v, 0);
    else
      c.text = v,
      c.pending = true;  // a number, or a label of a CSV/TSV table: checked once the format is known
    o.classes.push_back(c);
  }
  if (o.drawText && !o.drawId && !csvByName) needCount("--draw", *o.drawText, 1);

  if (haveTable) {
    o.format = results::tableFormatOf(o.table);
    const std::string ext = results::lowerExtensionOf(o.table);
    if (!o.format && (ext == ".sdf" || ext == ".sd" || ext == ".mol"))
      fail("\"" + o.table + "\": this is a structure file: choose it in the structure box (--sdf FILE)");
    if (!o.format)
      fail(
          "TABLE must end in .txt or .TXT (tagged table), .out or .OUT (Weka listing) or .csv, .tsv or .tab "
          "(CSV/TSV table): \"" +
          o.table + "\"");
  } else {
    if (!o.structureFile || !(o.formulas || o.drawText))
      fail(o.structureFile ? "without TABLE only --formulas and --draw can run" : "TABLE missing");
    if (o.model || !o.classes.empty() || o.vote) fail("--model, --class and --vote need a TABLE");
  }
  const bool csv = o.format == results::TableFormat::Csv;
  if (!csv && o.csvColumns != results::CsvColumns{})
    fail("--id, --exp, --pred, --conf, --proba, --positive and --smiles need a CSV/TSV TABLE");
  for (const std::string& t : o.csvColumns.probabilities)
    if (t.find("{class}") == std::string::npos)
      fail("--proba: each name needs {class} where the class label stands, as in 'proba_{class}': \"" + t +
           "\"");
  if (!o.csvColumns.probabilities.empty() && !o.csvColumns.predicted.empty() &&
      o.csvColumns.probabilities.size() != o.csvColumns.predicted.size())
    fail("--proba: give one name per --pred column");
  if (!o.csvColumns.confidence.empty() && o.csvColumns.confidence.size() != o.csvColumns.predicted.size())
    fail("--conf: give one confidence column per --pred column");
  // Tagged and Weka tables have class numbers only, checked before any file is read.
  for (ClassRequest& c : o.classes)
    if (c.pending && !csv) c.cls = needCount("--class", c.text, 0);

  // --stats and --compare print their own table instead of the report.
  if (!o.stats && !o.compare) {
    if (given("--resamples") || given("--seed")) fail("--resamples and --seed go with --stats or --compare");
  } else if (!haveTable) {
    fail("--stats and --compare need a TABLE");
  }
  // A threshold decides the report's matrix: of one class at most.
  if (given("--cost-fp") || given("--cost-fn"))
    if (o.optimise != results::ThresholdCriterion::Cost)
      fail("--cost-fp and --cost-fn go with --optimise cost");
  if (o.threshold || o.optimise) {
    if (!haveTable) fail("--threshold and --optimise need a TABLE");
    if (o.classes.size() > 1 || (o.classes.size() == 1 && o.classes.front().all))
      fail("--threshold and --optimise take at most one --class C: the class whose probability decides");
  }
  if (!o.calibration) {
    if (given("--bins") && !o.stats) fail("--bins goes with --calibration or --stats");
  } else if (!haveTable) {
    fail("--calibration needs a TABLE");
  }
  if (!o.exportCell && !o.exportErrors) {
    if (o.exportOut) fail("--out goes with --export-cell or --export-errors");
  } else if (!haveTable) {
    fail("--export-cell and --export-errors need a TABLE");
  }
  if (o.outDir && o.classes.empty() && !o.vote) fail("--out-dir goes with --class or --vote");

  const bool sizeGiven = given("--size");
  if (!o.mapCsv && !o.mapImage) {
    if (o.mapSeed || o.mapK) fail("--map-seed and --map-k go with --map or --map-image");
  } else {
    if (!haveTable) fail("--map and --map-image need a TABLE");
    if (sizeGiven && !o.mapImage) fail("--size goes with --draw or --map-image");
  }

  const WhyOptions& w = o.why;
  const bool domain = w.action == WhyAction::Slices && w.sliceKind == "domain";
  if (w.train && w.action != WhyAction::Neighbours && !domain)
    fail("--train goes with --neighbours or --slices domain");
  if (w.domainSimilarity && !domain) fail("--domain-similarity goes with --slices domain");
  if (w.action) {
    const char* names[] = {"--neighbours", "--slices", "--cliffs", "--suspects"};
    const std::string name = names[static_cast<int>(*w.action)];
    if (!haveTable) fail(name + " needs a TABLE");
    if (domain && !w.train) fail("--slices domain needs --train FILE");
  }

  if (o.mapImage) {
    if (!sizeGiven) o.width = o.height = kMapImageSide;
  } else if (o.plot) {
    if (o.classes.size() != 1 || o.classes.front().all) fail("--plot needs exactly one --class C");
    if (!o.image && !o.ops) fail("--plot needs --image FILE or --ops");
  } else if (o.drawText) {
    if (!o.image && !o.ops) fail("--draw needs --image FILE or --ops");
  } else if (o.image || o.ops || sizeGiven) {
    fail("--image, --size and --ops go with --draw");
  }
}

// --- Help and Markdown: both walk the declarations in order, grouped as declared. ---

struct Group {
  std::string name;
  std::vector<const CLI::Option*> options;
};

std::vector<Group> groupsOf(const CLI::App& app) {
  std::vector<Group> groups;
  for (const CLI::Option* o : app.get_options()) {
    if (o->get_positional() || o->get_group().empty()) continue;
    auto g =
        std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.name == o->get_group(); });
    if (g == groups.end()) g = groups.insert(groups.end(), Group{o->get_group(), {}});
    g->options.push_back(o);
  }
  return groups;
}

std::string labelOf(const CLI::Option* o) {
  std::string label = o->get_name();
  if (o->get_type_size_max() > 0 && !o->get_type_name().empty()) label += " " + o->get_type_name();
  return label;
}

// text wrapped to width, every line after the first (or every line) indented.
std::string wrapped(const std::string& text, std::size_t indent, std::size_t firstColumn, std::size_t width) {
  std::istringstream words(text);
  std::string out, word;
  std::size_t column = firstColumn;
  bool lineEmpty = true;
  while (words >> word) {
    if (!lineEmpty && column + 1 + word.size() > width) {
      out += '\n' + std::string(indent, ' ');
      column = indent;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    lineEmpty = false;
  }
  return out;
}

constexpr std::size_t kHelpWidth = 94;
constexpr std::size_t kHelpIndent = 20;

std::string HelpLayout::make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const {
  std::string text = std::string("Usage: ") + usageSynopsis() + "\n\n" +
                     wrapped(app->get_description(), 0, 0, kHelpWidth) + "\n";
  for (const Group& g : groupsOf(*app)) {
    text += "\n" + g.name + ":\n";
    for (const CLI::Option* o : g.options) {
      const std::string label = "  " + labelOf(o);
      text += label;
      if (label.size() + 2 <= kHelpIndent) {
        text += std::string(kHelpIndent - label.size(), ' ');
        text += wrapped(o->get_description(), kHelpIndent, kHelpIndent, kHelpWidth);
      } else {
        text += "  " + wrapped(o->get_description(), kHelpIndent, label.size() + 2, kHelpWidth);
      }
      text += '\n';
    }
  }
  return text + "\n" + wrapped(app->get_footer(), 0, 0, kHelpWidth) + "\n";
}

std::string namesInCode(std::vector<const CLI::Option*> options, const CLI::App& app) {
  const std::vector<const CLI::Option*> all = app.get_options();
  auto rank = [&](const CLI::Option* o) { return std::find(all.begin(), all.end(), o) - all.begin(); };
  std::sort(options.begin(), options.end(), [&](auto* a, auto* b) { return rank(a) < rank(b); });
  std::string text;
  for (std::size_t i = 0; i < options.size(); ++i) text += (i ? ", `" : "`") + options[i]->get_name() + "`";
  return text;
}

std::string markdownCell(std::string text) {
  return replaced(replaced(std::move(text), "|", "\\|"), "<", "&lt;");
}

std::string CommandLine::markdown() const {
  std::string text =
      "# quillmark-report options\n\n"
      "<!-- Made by `quillmark-report --help-markdown` from the tool's declarations of its options; a test\n"
      "     fails when this file differs. Write it anew with `cmake --build build --target cli-docs`. "
      "-->\n\n";
  text += std::string("    ") + usageSynopsis() + "\n\n" + app_.get_description() + "\n\n" +
          "Examples of every action: [report-tool.md](report-tool.md).\n";
  for (const Group& g : groupsOf(app_)) {
    text += "\n## " + g.name + "\n\n| option | what it does | goes with | not with |\n|---|---|---|---|\n";
    for (const CLI::Option* o : g.options) {
      const std::set<CLI::Option*> needSet = o->get_needs(), excludeSet = o->get_excludes();
      const std::vector<const CLI::Option*> needs(needSet.begin(), needSet.end());
      const std::vector<const CLI::Option*> excludes(excludeSet.begin(), excludeSet.end());
      text += "| `" + markdownCell(labelOf(o)) + "` | " + markdownCell(o->get_description()) + " | " +
              namesInCode(needs, app_) + " | " + namesInCode(excludes, app_) + " |\n";
    }
  }
  return text + "\n" + app_.get_footer() + "\n";
}

}  // namespace

ReportOptions parseReportArgs(const std::vector<std::string>& args) { return CommandLine().parse(args); }

const char* usageSynopsis() { return "quillmark-report [OPTIONS] [TABLE]"; }

const char* usageHint() {
  return "Usage: quillmark-report [OPTIONS] [TABLE]\n"
         "Try 'quillmark-report --help' for the options.\n";
}

std::string usageText() { return CommandLine().help(); }

std::string usageMarkdown() { return CommandLine().markdown(); }

}  // namespace tools
