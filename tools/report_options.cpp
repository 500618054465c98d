/*
 * Turns the command line into a ReportOptions and rejects each combination the checks below
 * forbid, throwing UsageError with the text for the user. parseReportArgs reads the arguments in
 * one pass, accepting --opt VALUE and --opt=VALUE and a single TABLE. It then checks the whole:
 * table format, CSV-only options, column counts, then the checks for statistics, thresholds,
 * calibration, exports, the map and the why actions, and finally the picture options. The small
 * parsers share parseCount, so counts are always plain digits. usageText and usageHint hold the
 * help.
 */
#include "report_options.h"

#include <cctype>
#include <charconv>

#include "number_text.h"
#include "paths.h"
#include "report_map.h"

namespace tools {

namespace {

// A plain decimal number, no sign, no blanks: what a user types for a model, class or record.
std::optional<std::int32_t> parseCount(const std::string& s) {
  std::int32_t v = 0;
  // Requiring a leading digit rejects "+5", "-1" and " 5", which from_chars would otherwise treat
  // differently.
  if (s.empty() || !std::isdigit(static_cast<unsigned char>(s[0]))) return std::nullopt;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be consumed, so "5x" fails; a value past the int32 range sets an error
  // code and also fails.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

[[noreturn]] void fail(const std::string& message) { throw UsageError(message); }

// CSV/TSV tables, whose compounds have id texts.
std::int32_t needCount(const std::string& option, const std::string& v, std::int32_t min) {
  // min chooses the message: 1 for models and records, 0 for class numbers.
  const auto n = parseCount(v);
  if (!n || *n < min)
    fail(option + ": expected " + (min > 0 ? "a number from 1 on" : "a number from 0 on") + ", got \"" + v +
         "\"");
  return *n;
}

VoteRequest parseVote(const std::string& v) {
  // "all" sets the flag, "none" leaves an empty request, and anything else is a comma list: "1,3"
  // gives models 1 and 3, while "1,,3" fails on its empty item. Repeated numbers are kept.
  VoteRequest r;
  if (v == "all") {
    r.all = true;
    return r;
  }
  if (v == "none") return r;
  std::size_t start = 0;
  while (true) {
    const auto comma = v.find(',', start);
    const std::string item = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const auto n = parseCount(item);
    if (!n || *n < 1)
      fail("--vote: expected model numbers from 1 on separated by commas, \"all\" or \"none\", got \"" + v +
           "\"");
    r.models.push_back(*n);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return r;
}

void parseSize(const std::string& v, ReportOptions& o) {
  // Splits at the first 'x': "422x288" gives 422 by 288, while "x288" and "422" fail.
  const auto x = v.find('x');
  const auto w = x == std::string::npos ? std::nullopt : parseCount(v.substr(0, x));
  const auto h = x == std::string::npos ? std::nullopt : parseCount(v.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kMaxImageSide || *h > kMaxImageSide)
    fail("--size: expected WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(kMaxImageSide) + ", got \"" +
         v + "\"");
  o.width = *w;
  o.height = *h;
}

std::pair<std::int32_t, std::int32_t> parseModelPair(const std::string& v) {
  const auto comma = v.find(',');
  const auto a = comma == std::string::npos ? std::nullopt : parseCount(v.substr(0, comma));
  const auto b = comma == std::string::npos ? std::nullopt : parseCount(v.substr(comma + 1));
  if (!a || !b || *a < 1 || *b < 1)
    fail("--compare: expected two model numbers from 1 on as A,B, got \"" + v + "\"");
  // "2,2" is rejected: a model is only compared with a different one.
  if (*a == *b) fail("--compare: a model is compared with another one, got \"" + v + "\"");
  return {*a, *b};
}

std::int32_t parseResamples(const std::string& v) {
  const auto n = parseCount(v);
  if (!n || *n < kMinResamples || *n > kMaxResamples)
    fail("--resamples: expected a number from " + std::to_string(kMinResamples) + " to " +
         std::to_string(kMaxResamples) + ", got \"" + v + "\"");
  return *n;
}

}  // namespace

// Unlike parseCount this takes the full uint64 range; the checks on v reject empty and signed
// text.
std::uint64_t parseSeed(const std::string& option, const std::string& v) {
  std::uint64_t s = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
  if (v.empty() || !std::isdigit(static_cast<unsigned char>(v[0])) || ec != std::errc() ||
      p != v.data() + v.size())
    fail(option + ": expected a number from 0 on, got \"" + v + "\"");
  return s;
}

namespace {

// --stats and --compare print their own table instead of the report: nothing else may print.
void checkStatistics(const ReportOptions& o, bool haveTable, bool resamplesGiven) {
  // Without --stats or --compare, their tuning options are refused instead of being ignored.
  if (!o.stats && !o.compare) {
    if (resamplesGiven || o.seed) fail("--resamples and --seed go with --stats or --compare");
    return;
  }
  if (!haveTable) fail("--stats and --compare need a TABLE");
  if (o.stats && o.compare) fail("--stats and --compare cannot run together");
  // These options print the normal report or a drawing, which would mix with the statistics table.
  if (!o.classes.empty() || o.vote || o.formulas || o.drawText)
    fail("--stats and --compare cannot run with --class, --vote, --formulas or --draw");
  // --compare already names both models, so --model would be ambiguous.
  if (o.compare && o.model) fail("--compare names its two models: --model does not go with it");
}

// A finite number, as the tables write them.
double needNumber(const std::string& option, const std::string& v, bool nonNegative) {
  double x = 0;
  // nonNegative rejects negative values, e.g. a negative cost.
  if (!results::tryParseFloat(v, x) || (nonNegative && x < 0))
    fail(option + ": expected " + (nonNegative ? "a number from 0 on" : "a number") + ", got \"" + v + "\"");
  return x;
}

// A threshold decides the report's matrix: nothing that ignores it or reports every model.
void checkThreshold(const ReportOptions& o, bool haveTable, bool costGiven) {
  // Checked before the early return, so a cost without any --optimise is refused too.
  if (costGiven && o.optimise != results::ThresholdCriterion::Cost)
    fail("--cost-fp and --cost-fn go with --optimise cost");
  if (!o.threshold && !o.optimise) return;
  if (o.threshold && o.optimise) fail("--threshold and --optimise each set the threshold: give one of them");
  if (!haveTable) fail("--threshold and --optimise need a TABLE");
  if (o.stats || o.compare || o.vote || o.calibration || o.why.action)
    fail("--threshold and --optimise cannot run with --stats, --compare, --vote, --calibration or the "
         "tables of --neighbours, --slices, --cliffs and --suspects");
  // One --class is allowed, but not 'all', since the threshold needs a single class.
  if (o.classes.size() > 1 || (o.classes.size() == 1 && o.classes.front().all))
    fail("--threshold and --optimise take at most one --class C: the class whose probability decides");
}

// --calibration prints its own table, as --stats does.
void checkCalibration(const ReportOptions& o, bool haveTable, bool binsGiven) {
  if (!o.calibration) {
    // --bins is also accepted with --stats, which uses it for its ece.
    if (binsGiven && !o.stats) fail("--bins goes with --calibration or --stats");
    return;
  }
  if (!haveTable) fail("--calibration needs a TABLE");
  if (o.stats || o.compare || !o.classes.empty() || o.vote || o.formulas || o.drawText || o.exportCell ||
      o.exportErrors || o.plot || o.why.action)
    fail("--calibration prints only its table: it runs alone (with --model and --bins)");
}

// An export needs its list, its file and a table, and runs beside the report only.
void checkExport(const ReportOptions& o, bool haveTable) {
  // --out alone is refused; the rest applies only when an export was asked for.
  if (!o.exportCell && !o.exportErrors) {
    if (o.exportOut) fail("--out goes with --export-cell or --export-errors");
    return;
  }
  if (o.exportCell && o.exportErrors) fail("--export-cell and --export-errors cannot run together");
  if (!haveTable) fail("--export-cell and --export-errors need a TABLE");
  if (o.stats || o.compare) fail("--stats and --compare cannot run with --export-cell or --export-errors");
  if (!o.exportOut) fail("--export-cell and --export-errors need --out FILE");
  // The extension is compared in lower case, so ".SDF" is accepted.
  const std::string e = results::lowerExtensionOf(*o.exportOut);
  if (e != ".sdf" && e != ".sd" && e != ".csv")
    fail("--out: the file name must end in .sdf, .sd or .csv: \"" + *o.exportOut + "\"");
}

}  // namespace

// Flags recorded here, not in ReportOptions, remember options given without a value of their own,
// so repeats and misplaced tuning options can be caught.
ReportOptions parseReportArgs(const std::vector<std::string>& args) {
  ReportOptions o;
  bool haveTable = false, sizeGiven = false, optionsEnded = false, resamplesGiven = false;
  bool costFpGiven = false, costFnGiven = false, binsGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    // Any argument not starting with '-', "-" itself, and everything after "--" is the TABLE; a
    // second one is an error.
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      if (haveTable) fail("more than one TABLE: \"" + o.table + "\" and \"" + a + "\"");
      o.table = a;
      haveTable = true;
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    std::optional<std::string> inlineValue;  // --opt=VALUE
    // Splits only long options: "--model=2" gives "--model" and "2", while "-h=1" stays whole and
    // fails as unknown.
    if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = a.substr(eq + 1);
      a = a.substr(0, eq);
    }
    // Returns the inline value, or else takes the next argument and skips over it.
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) fail(a + ": missing value");
      return args[++i];
    };
    auto once = [&](bool given) {
      if (given) fail(a + " given twice");
    };
    auto noValue = [&] {
      if (inlineValue) fail(a + " takes no value");
    };

    if (a == "--help" || a == "-h") {
      noValue();
      o.help = true;
    } else if (a == "--quiet") {
      noValue();
      o.quiet = true;
    } else if (a == "--sdf") {
      once(o.structureFile.has_value());
      o.structureFile = value();
    } else if (a == "--model") {
      once(o.model.has_value());
      o.model = needCount(a, value(), 1);
    } else if (a == "--class") {
      // A number is checked now only when a non-CSV table has already been seen; otherwise it is
      // kept as text and resolved after the loop, since the table may come later.
      const std::string v = value();
      ClassRequest c;
      if (v == "all")
        c.all = true;
      else if (haveTable && results::tableFormatOf(o.table) != results::TableFormat::Csv)
        c.cls = needCount(a, v, 0);
      else
        c.text = v,
        c.pending = true;  // a number, or a label of a CSV/TSV table: checked once the format is known
      o.classes.push_back(c);
    } else if (a == "--vote") {
      once(o.vote.has_value());
      o.vote = parseVote(value());
    } else if (a == "--formulas") {
      noValue();
      o.formulas = true;
    } else if (a == "--draw") {
      once(o.drawText.has_value());
      // A number is a record (or row) number; a SMILES table also finds a compound by its id text.
      o.drawText = value();
      // drawId is set only for a number from 1 on; other text is kept for a CSV table to match as
      // an id text.
      if (const auto n = parseCount(*o.drawText); n && *n >= 1) o.drawId = *n;
    } else if (a == "--image") {
      once(o.image.has_value());
      o.image = value();
    } else if (a == "--size") {
      once(sizeGiven);
      sizeGiven = true;
      parseSize(value(), o);
    } else if (a == "--id" || a == "--exp" || a == "--smiles") {
      std::optional<std::string>& col = a == "--id"    ? o.csvColumns.id
                                        : a == "--exp" ? o.csvColumns.experimental
                                                       : o.csvColumns.smiles;
      // once(col.has_value()) refuses a repeated --id, --exp or --smiles.
      once(col.has_value());
      col = value();
      if (col->empty()) fail(a + ": expected a column name or number");
    } else if (a == "--positive") {
      once(o.csvColumns.positive.has_value());
      o.csvColumns.positive = value();
      if (o.csvColumns.positive->empty()) fail("--positive: expected a class label");
    } else if (a == "--pred" || a == "--conf" || a == "--proba") {
      std::vector<std::string>& cols = a == "--pred"   ? o.csvColumns.predicted
                                       : a == "--conf" ? o.csvColumns.confidence
                                                       : o.csvColumns.probabilities;
      // Repeating the option is refused because the list is already non-empty.
      once(!cols.empty());
      const std::string v = value();
      std::size_t start = 0;
      while (true) {
        const auto comma = v.find(',', start);
        // Each comma-separated piece is a column; an empty piece such as in "a,,b" fails.
        cols.push_back(v.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (cols.back().empty())
          fail(a + ": expected column names or numbers separated by commas, got \"" + v + "\"");
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (a == "--plot") {
      once(o.plot.has_value());
      const std::string v = value();
      if (v != "roc" && v != "pr") fail("--plot: expected roc or pr, got \"" + v + "\"");
      o.plot = v == "roc" ? PlotKind::Roc : PlotKind::PrecisionRecall;
    } else if (a == "--ops") {
      noValue();
      o.ops = true;
    } else if (a == "--stats") {
      noValue();
      o.stats = true;
    } else if (a == "--compare") {
      once(o.compare.has_value());
      o.compare = parseModelPair(value());
    } else if (a == "--resamples") {
      once(resamplesGiven);
      resamplesGiven = true;
      o.resamples = parseResamples(value());
    } else if (a == "--seed") {
      once(o.seed.has_value());
      o.seed = parseSeed(a, value());
    } else if (a == "--export-cell") {
      once(o.exportCell.has_value());
      o.exportCell = value();
      if (o.exportCell->find(',') == std::string::npos)
        fail("--export-cell: expected EXP,PRED (classes; PRED may be none), got \"" + *o.exportCell + "\"");
    } else if (a == "--export-errors") {
      noValue();
      o.exportErrors = true;
    } else if (a == "--out") {
      once(o.exportOut.has_value());
      o.exportOut = value();
    } else if (a == "--out-dir") {
      once(o.outDir.has_value());
      o.outDir = value();
      if (o.outDir->empty()) fail("--out-dir: expected a folder, got \"\"");
    } else if (a == "--threshold") {
      once(o.threshold.has_value());
      o.threshold = needNumber(a, value(), false);
    } else if (a == "--optimise") {
      once(o.optimise.has_value());
      const std::string v = value();
      o.optimise = results::thresholdCriterionNamed(v);
      if (!o.optimise) fail("--optimise: expected youden, f1, mcc, balanced_accuracy or cost, got \"" + v + "\"");
    } else if (a == "--cost-fp" || a == "--cost-fn") {
      // given points at the flag of whichever cost option this is, so each may be given once.
      bool& given = a == "--cost-fp" ? costFpGiven : costFnGiven;
      once(given);
      given = true;
      (a == "--cost-fp" ? o.costs.falsePositive : o.costs.falseNegative) = needNumber(a, value(), true);
    } else if (a == "--calibration") {
      noValue();
      o.calibration = true;
    } else if (a == "--bins") {
      once(binsGiven);
      binsGiven = true;
      const std::string v = value();
      const auto n = parseCount(v);
      // kMaxBins is the upper bound, and 0 bins is refused.
      if (!n || *n < 1 || *n > kMaxBins)
        fail("--bins: expected a number from 1 to " + std::to_string(kMaxBins) + ", got \"" + v + "\"");
      o.bins = *n;
    } else if (parseWhyOption(a, value, o.why) || parseMapOption(a, value, o)) {
    } else {
      // Reached only when neither the why options nor the map options claimed the argument.
      fail("unknown option " + a);
    }
  }
  // Non-numeric --draw text is allowed only with a CSV table; otherwise needCount rejects it, as
  // it does "0".
  if (o.drawText && !o.drawId && !(haveTable && results::tableFormatOf(o.table) == results::TableFormat::Csv))
    needCount("--draw", *o.drawText, 1);
  // --help returns before the whole-command checks, though the per-option errors above still
  // apply.
  if (o.help) return o;

  if (haveTable) {
    o.format = results::tableFormatOf(o.table);
    const std::string ext = results::lowerExtensionOf(o.table);
    // A structure file given as TABLE gets its own message pointing to --sdf.
    if (!o.format && (ext == ".sdf" || ext == ".sd" || ext == ".mol"))
      fail("\"" + o.table + "\": this is a structure file: choose it in the structure box (--sdf FILE)");
    if (!o.format)
      fail(
          "TABLE must end in .txt or .TXT (tagged table), .out or .OUT (Weka listing) or .csv, .tsv or .tab "
          "(CSV/TSV table): \"" +
          o.table + "\"");
  } else {
    // Without a table, only --formulas or --draw on an --sdf file can run.
    if (!o.structureFile || !(o.formulas || o.drawText))
      fail(o.structureFile ? "without TABLE only --formulas and --draw can run" : "TABLE missing");
    if (o.model || !o.classes.empty() || o.vote) fail("--model, --class and --vote need a TABLE");
  }
  const bool csv = o.format == results::TableFormat::Csv;
  // Any CSV column option differs from the default CsvColumns, so one test covers them all.
  if (!csv && o.csvColumns != results::CsvColumns{})
    fail("--id, --exp, --pred, --conf, --proba, --positive and --smiles need a CSV/TSV TABLE");
  for (const std::string& t : o.csvColumns.probabilities)
    if (t.find("{class}") == std::string::npos)
      fail("--proba: each name needs {class} where the class label stands, as in 'proba_{class}': \"" + t + "\"");
  // The count check applies only when both --proba and --pred are given.
  if (!o.csvColumns.probabilities.empty() && !o.csvColumns.predicted.empty() &&
      o.csvColumns.probabilities.size() != o.csvColumns.predicted.size())
    fail("--proba: give one name per --pred column");
  // The count must match even with no --pred, so --conf on its own is refused.
  if (!o.csvColumns.confidence.empty() && o.csvColumns.confidence.size() != o.csvColumns.predicted.size())
    fail("--conf: give one confidence column per --pred column");
  // Tagged and Weka tables have class numbers only, checked before any file is read.
  for (ClassRequest& c : o.classes)
    if (c.pending && !csv) c.cls = needCount("--class", c.text, 0);
  // Each check throws the first conflict it finds, so the order sets which message the user sees.
  checkStatistics(o, haveTable, resamplesGiven);
  checkThreshold(o, haveTable, costFpGiven || costFnGiven);
  checkCalibration(o, haveTable, binsGiven);
  checkExport(o, haveTable);
  // The output folder only receives ROC and vote files, which need --class or --vote.
  if (o.outDir && o.classes.empty() && !o.vote) fail("--out-dir goes with --class or --vote");
  checkMapOptions(o, haveTable, sizeGiven);
  checkWhyOptions(o, haveTable);
  if (o.mapImage) {
    // The map image is square at 640 unless --size was given; this branch skips the --plot and
    // --draw checks.
    if (!sizeGiven) o.width = o.height = kMapImageSide;
  } else if (o.plot) {
    if (o.drawText) fail("--plot and --draw each make a picture: give one of them");
    // Exactly one class, and not 'all', since the curve is drawn for a single class.
    if (o.classes.size() != 1 || o.classes.front().all) fail("--plot needs exactly one --class C");
    if (!o.image && !o.ops) fail("--plot needs --image FILE or --ops");
    if (o.image && o.ops) fail("--ops prints the drawing instead of writing an image: give --image or --ops");
  } else if (o.drawText) {
    if (!o.image && !o.ops) fail("--draw needs --image FILE or --ops");
    if (o.image && o.ops) fail("--ops prints the drawing instead of writing an image: give --image or --ops");
  } else if (o.image || o.ops || sizeGiven) {
    fail("--image, --size and --ops go with --draw");
  }
  if (o.image) {
    const std::string E = results::lowerExtensionOf(*o.image);
    if (E != ".png" && E != ".svg")
      fail("--image: the file name must end in .png or .svg: \"" + *o.image + "\"");
    // Only the extension decides the image format.
    o.imageSvg = E == ".svg";
  }
  return o;
}

// The short hint printed after a usage error.
const char* usageHint() {
  return "Usage: quillmark-report [OPTIONS] [TABLE]\n"
         "Try 'quillmark-report --help' for the options.\n";
}

// The full help printed by --help.
const char* usageText() {
  return "Usage: quillmark-report [OPTIONS] [TABLE]\n"
         "\n"
         "Prints the report that the Quillmark window writes for a prediction table, one line\n"
         "per report line, and writes the same ROC and vote files. TABLE is a tagged table\n"
         "(.txt, .TXT), a Weka prediction listing (.out, .OUT) or a CSV/TSV table with a header\n"
         "(.csv, .tsv, .tab, any case).\n"
         "\n"
         "Options (the actions run in this order, whatever the order given):\n"
         "  --sdf PATH        use this SD file instead of the one the table names\n"
         "  --id COL          CSV/TSV: the id column (COL = header name or 1-based number)\n"
         "  --exp COL         CSV/TSV: the experimental class column\n"
         "  --pred COL[,COL]  CSV/TSV: the prediction columns, one per model\n"
         "  --conf COL[,COL]  CSV/TSV: their confidence columns, in the same order\n"
         "  --proba NAME[,NAME]  CSV/TSV: each model's probability columns, {class} standing\n"
         "                    for the class label ('proba_{class}', 'P (activity={class})')\n"
         "  --positive LABEL  CSV/TSV: the positive class of a binary table whose one\n"
         "                    probability column is P(positive)\n"
         "  --smiles COL      CSV/TSV: the SMILES column\n"
         "                    (columns not given are detected from the header names)\n"
         "  --model N         switch to model N (1 = the first) and print its matrix and accuracies\n"
         "  --class C         per-class report of class C (0 = the first; a CSV/TSV table's\n"
         "                    label, or else its number) and its ROC<number>.csv beside the SD\n"
         "                    file when that file exists, else in the table's folder (CSV/TSV:\n"
         "                    always there, with the header threshold,sensitivity,\n"
         "                    one_minus_specificity); repeatable; 'all' for every class\n"
         "  --vote LIST       majority vote of the models in LIST (1-based, comma-separated),\n"
         "                    'all' or 'none'; writes Vote.txt where the ROC files go (CSV/TSV:\n"
         "                    Vote.csv)\n"
         "  --out-dir DIR     the ROC and vote files go to DIR instead (created when missing)\n"
         "  --formulas        one line per SD record: ID, formula and molecular weight,\n"
         "                    separated by tabs; TABLE may be omitted when --sdf is given\n"
         "  --draw ID         draw SD record ID (with a CSV/TSV table: also the compound whose\n"
         "                    id text is ID) as the viewer does, either\n"
         "    --image FILE    into a PNG or SVG image (by FILE's extension), or\n"
         "    --ops           as drawing operations on standard output, one per line\n"
         "    --size WxH      the drawing area in pixels (default 422x288)\n"
         "  --stats           print the statistics table instead of the report: one tab-separated\n"
         "                    row per measure with its 95 % interval and compound count, for\n"
         "                    the model of --model or else every model\n"
         "  --compare A,B     compare models A and B (1-based) on the compounds both predict:\n"
         "                    agreement counts, McNemar's exact p and accuracy differences\n"
         "    --resamples B   bootstrap resamples for the intervals, 100 to 100000 (default 2000)\n"
         "    --seed S        seed of the resamples (default fixed: the same table gives the\n"
         "                    same intervals every run)\n"
         "  --threshold T     decide the current model's predictions by its probabilities: a\n"
         "                    binary table's positive class when P(positive) >= T; with a\n"
         "                    --class C of more classes the report is C against the rest\n"
         "  --optimise CRIT   the same at the best threshold among the distinct probabilities by\n"
         "                    youden, f1, mcc, balanced_accuracy or cost (ties: the largest); prints\n"
         "                    'Threshold: T (CRIT=VALUE)' first\n"
         "    --cost-fp A     with cost: the cost of a false positive (default 1)\n"
         "    --cost-fn B     with cost: the cost of a false negative (default 1)\n"
         "                    (a binary table's positive class: --class C, else --positive, else\n"
         "                    the label 1, true, yes, active or positive when exactly one is there)\n"
         "  --calibration     print only the reliability bins of the probabilities: one row per\n"
         "                    model, class and bin (--model N: that model)\n"
         "    --bins N        the number of equal bins, 1 to 1000 (default 10; also --stats' ece)\n"
         "  --plot roc|pr     with one --class C: its ROC or precision-recall curve under the\n"
         "                    current model, into --image FILE or as --ops (--size as above)\n"
         "  --export-cell EXP,PRED  write the compounds of the cell (experimental class EXP,\n"
         "                    predicted class PRED, each a label or number; PRED 'none' for the\n"
         "                    compounds without prediction) under the current model to --out\n"
         "  --export-errors   write every compound the current model predicts as another class\n"
         "                    than its own (not those without prediction) to --out\n"
         "    --out FILE      .sdf or .sd: each record (or a molfile of the SMILES) with the data\n"
         "                    items ID, EXPERIMENTAL, PREDICTED, CONFIDENCE and MODEL; .csv: one row\n"
         "                    per compound; in the cell's browsing order\n"
         "  --neighbours ID   the --k K (default 5) compounds most similar to compound ID\n"
         "                    (Morgan fingerprints, Tanimoto) with their classes, as a table\n"
         "    --train FILE    from a training set instead (CSV/TSV with SMILES and a label\n"
         "                    column, or SD with a label item; --train-label COL names it)\n"
         "  --slices KIND     the model's accuracy per slice: scaffold, generic_scaffold, mw,\n"
         "                    logp, tpsa, heavy_atoms, or domain with --train FILE\n"
         "                    (--domain-similarity S, default 0.3); slices under --min-size S\n"
         "                    compounds (default 5) pooled into (other)\n"
         "  --cliffs          pairs at least --similarity T alike (default 0.7) whose classes differ\n"
         "  --suspects        compounds every model predicts as one other class with confidence\n"
         "                    of at least --min-confidence C (default 0.9)\n"
         "                    (each of these four prints only its table and runs alone)\n"
         "  --map FILE.csv    a 2D map of the compounds' Morgan fingerprints (Tanimoto neighbours\n"
         "                    stay near): id,x,y, one row per compound with a structure\n"
         "    --map-k K       neighbours per compound (default 15)\n"
         "    --map-seed S    the seed (default 42); the same seed gives the same map\n"
         "  --map-image FILE  the map as a picture (.png or .svg, --size WxH, default 640x640),\n"
         "                    coloured by right and wrong of --model N (default 1)\n"
         "                    (--map and --map-image run together or alone, and print nothing)\n"
         "  --quiet           no progress line on standard error (on a terminal, work of over two\n"
         "                    seconds shows one: --stats, --compare, --map, --cliffs and the\n"
         "                    reading of structures)\n"
         "  --help            show this text\n"
         "\n"
         "Exit status: 0 success; 1 a reader or file error (its message on standard error);\n"
         "2 a usage error.\n";
}

}  // namespace tools
