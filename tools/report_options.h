// The command line of quillmark-report: what to run, checked before any file is touched.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "calibration.h"
#include "csv_table_reader.h"
#include "report_why.h"
#include "quillmark_error.h"
#include "table_readers.h"
#include "thresholds.h"

namespace tools {

// A command line that cannot be run; the tool prints the message with a short usage text
// and ends with status 2.
class UsageError : public quillmark::Error {
public:
  using quillmark::Error::Error;
};

struct ClassRequest {
  bool all = false;      // "all": every class 0 .. n-1, known only after reading
  std::int32_t cls = 0;  // 0-based experimental class
  // For a CSV/TSV table, the class as typed: a label, or else a number; resolved after reading.
  std::string text;
  bool pending = false;  // text is not resolved yet
};

struct VoteRequest {
  bool all = false;                  // "all"
  std::vector<std::int32_t> models;  // 1-based; empty and not all means "none"
};

enum class PlotKind { Roc, PrecisionRecall };

struct ReportOptions {
  bool help = false;
  std::string table;  // as given on the command line; empty when omitted
  // The reader, by the table's extension exactly as the window chooses it; none without a table.
  std::optional<results::TableFormat> format;
  std::optional<std::string> structureFile;  // --sdf
  results::CsvColumns csvColumns;            // --id --exp --pred --conf --smiles
  std::optional<std::int32_t> model;         // 1-based
  std::vector<ClassRequest> classes;
  std::optional<VoteRequest> vote;
  bool formulas = false;
  std::optional<std::int32_t> drawId;   // 1-based record number
  std::optional<std::string> drawText;  // --draw's value as given
  std::optional<std::string> image;
  bool imageSvg = false;  // by the image's extension; PNG otherwise
  std::int32_t width = 422;
  std::int32_t height = 288;
  bool ops = false;
  // The statistics table (--stats) or the paired comparison of two models (--compare, 1-based);
  // either replaces the report lines.
  bool stats = false;
  std::optional<std::pair<std::int32_t, std::int32_t>> compare;
  std::int32_t resamples = 2000;
  std::optional<std::uint64_t> seed;
  // --plot: the curve of the one --class, onto --image or as --ops.
  std::optional<PlotKind> plot;
  // --export-cell EXP,PRED as typed (resolved once the table is read) or --export-errors: the
  // compounds written to --out, an SD or CSV file by its extension.
  std::optional<std::string> exportCell;
  bool exportErrors = false;
  std::optional<std::string> exportOut;
  // --out-dir: the folder of the ROC and vote files, created when missing.
  std::optional<std::string> outDir;
  // --neighbours, --slices, --cliffs or --suspects with their options: a table of its own.
  WhyOptions why;
  // --threshold T or --optimise CRITERION (with --cost-fp, --cost-fn): the model's predictions
  // decided by its probabilities, of the positive class of a binary table (the one --class, else
  // --positive) or of the one --class C against the rest.
  std::optional<double> threshold;
  std::optional<results::ThresholdCriterion> optimise;
  results::Costs costs;
  // --calibration: the reliability bins of every class instead of the report; --bins N, also
  // the bins of --stats' ece.
  bool calibration = false;
  std::int32_t bins = results::kDefaultCalibrationBins;
  // --map FILE.csv and --map-image FILE (PNG or SVG, coloured by right and wrong of --model):
  // the map of the compounds' fingerprints; together or alone, never with another action.
  std::optional<std::string> mapCsv, mapImage;
  bool mapImageSvg = false;
  std::optional<std::uint64_t> mapSeed;
  std::optional<std::int32_t> mapK;
  // --quiet: no progress line, even on a terminal.
  bool quiet = false;
};

// The accepted --bins range.
constexpr std::int32_t kMaxBins = 1000;

// The accepted --resamples range.
constexpr std::int32_t kMinResamples = 100;
constexpr std::int32_t kMaxResamples = 100000;

// Largest image side accepted by --size: keeps a typing slip from allocating gigabytes.
constexpr std::int32_t kMaxImageSide = 10000;

// A seed as typed for option: a decimal number from 0 on. Throws UsageError.
std::uint64_t parseSeed(const std::string& option, const std::string& value);

// Parses the arguments after the program name. Throws UsageError.
ReportOptions parseReportArgs(const std::vector<std::string>& args);

// The full --help text and the short synopsis printed with a usage error.
const char* usageText();
const char* usageHint();

}  // namespace tools
