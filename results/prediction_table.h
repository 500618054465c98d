// A prediction table as read: the compounds in file order with every model's prediction,
// and what the header says. The readers build it; nothing changes it afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inline_vector.h"

namespace results {

// One compound.
struct Compound {
  std::int32_t id = 0;            // 1-based record number in the structure file
  std::int32_t experimental = 0;  // class 0..classCount-1
  // Per model: class 0..classCount-1, or classCount = no prediction. (Up to three models
  // inside the compound: no allocation per compound for the usual tables.)
  InlineVector<std::int32_t, 3> predicted;
  // Per model; 1.0 when the input gives none, 0.0 without prediction.
  InlineVector<double, 3> confidence;
};

struct PredictionTable {
  int classCount = 1;
  int modelCount = 1;
  // Class k's label (CSV/TSV tables whose labels are not exactly 0..n-1); empty = the numbers.
  std::vector<std::string> classLabels;
  // Per model, its prediction column's header (CSV/TSV tables); empty for the other formats.
  std::vector<std::string> modelNames;
  // Data rows without an experimental class, left out (CSV/TSV tables), and the first one's line.
  long long rowsLeftOut = 0;
  long long firstLeftOutLine = 0;
  std::vector<Compound> compounds;  // file order; never empty once read
  // Warnings about the table as read, one line each, for the user (the tool's standard error,
  // the window's memo).
  std::vector<std::string> notices;
  // The "#Weights" line as read (the Weka listing: one entry, -1). The vote does not use
  // them: the user ticks the models to vote.
  std::vector<double> weights;
  // (ids below is left empty for a CSV/TSV table without an id column: the row number in
  // Compound::id is then the id.)
  // The structure (SD) file the table names, or the table's name with ".sdf" when that file
  // exists; empty = none.
  std::string structureFile;
  // Per compound in file order, the compound's id text (CSV/TSV tables with an id column); empty
  // otherwise, when Compound::id (the data row number) is the id.
  std::vector<std::string> ids;
  // The id column's header name (CSV/TSV tables with an id column); empty otherwise.
  std::string idColumn;
  // Per compound in file order, its SMILES (CSV/TSV tables with a structure column); empty without one.
  std::vector<std::string> smiles;
  // Per model, the class probabilities the input gives; empty for a model without them (and
  // for every model of a table without any). Otherwise compounds.size() x classCount values,
  // row-major: P(class k) of compound i at [i * classCount + k]; NaN where the row gives none.
  std::vector<std::vector<double>> probabilities;
  // A binary table whose probabilities came from one P(positive) column: the positive class;
  // -1 otherwise.
  int positiveClass = -1;

  bool hasProbabilities(int model) const {
    return model >= 0 && static_cast<std::size_t>(model) < probabilities.size() &&
           !probabilities[static_cast<std::size_t>(model)].empty();
  }
  // What ranks compound i in class cls's curves under model m: P(cls) when the model gives
  // probabilities (a missing one counts as 0), else the confidence when the model predicts cls and
  // its negation otherwise, so that its predictions of cls rank first, surest first.
  double classScore(std::size_t i, int model, int cls) const {
    if (hasProbabilities(model)) {
      const double p = probability(i, model, cls);
      return p == p ? p : 0.0;
    }
    const Compound& c = compounds[i];
    const auto m = static_cast<std::size_t>(model);
    return c.predicted[m] == cls ? c.confidence[m] : -c.confidence[m];
  }
  // P(class k) of compound i under model m; only where hasProbabilities(m).
  double probability(std::size_t i, int model, int k) const {
    return probabilities[static_cast<std::size_t>(model)][i * static_cast<std::size_t>(classCount) +
                                                          static_cast<std::size_t>(k)];
  }
};

}  // namespace results
