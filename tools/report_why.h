// The actions that ask why a model is wrong: --neighbours, --slices, --cliffs and --suspects.
// Each prints only its own tab-separated table and runs alone.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "chem_features.h"
#include "prediction_table.h"
#include "progress_printer.h"

namespace tools {

struct ReportOptions;

enum class WhyAction { Neighbours, Slices, Cliffs, Suspects };

struct WhyOptions {
  std::optional<WhyAction> action;
  std::string neighbourId;  // --neighbours ID
  std::string sliceKind;    // --slices KIND
  std::optional<std::int32_t> k;
  std::optional<std::string> train, trainLabel;
  std::optional<double> domainSimilarity, similarity, minConfidence;
  std::optional<std::int64_t> minSize;
};

// Runs the action: the TSV to out, unreadable structures and reader errors to err. Returns
// kExitOk or kExitFileError; throws UsageError for a model, compound or table that cannot serve.
// The chemistry pass, the training set's and the pair search show their progress on progress.
int runWhy(const ReportOptions& options, std::ostream& out, std::ostream& err, ProgressPrinter& progress);

// What an action on the table's fingerprints is handed: the table, the 0-based model of --model
// (the first without it), the chemistry of the table's structures.
using FingerprintAction = std::function<int(const results::PredictionTable&, int model, const molview::ChemFeatures&)>;

// Opens the options' table and its structures (SMILES column or SD file), computes their
// fingerprints (unreadable structures named on err, their progress on progress) and runs action:
// its status, or kExitFileError after a reader or file error (named on err). Throws UsageError
// for a model the table lacks.
int runOnFingerprints(const ReportOptions& options, std::ostream& out, std::ostream& err,
                      ProgressPrinter& progress, const FingerprintAction& action);

}  // namespace tools
