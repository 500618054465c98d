// The results library's curves turned into the plain data the molview plot draws: the window
// and the batch tool both go through here, so they show the same picture.
#pragma once

#include <optional>
#include <string>

#include "curve_plot.h"
#include "prediction_table.h"

namespace tools {

enum class CurveKind { Roc, PrecisionRecall };

// How the titles name the class and the model ("ROC high, rf_pred (area 0.93)"); without them
// they say "class 1, model 2", as the batch tool's plots always have.
struct CurveNames {
  std::string cls;
  std::string model;
};

// Class cls against the rest under model (both 0-based); results::IndexError as the curves.
// ROC: false positive rate across, sensitivity up, the chance diagonal, the area in the title.
// Precision-recall: recall across, precision up, the average precision in the title.
molview::CurvePlotData curvePlotData(const results::PredictionTable& table, int model, int cls,
                                     CurveKind kind, const std::optional<CurveNames>& names = {});

// Both curves from one ranking of the compounds: what a model switch redraws.
struct CurvePlots {
  molview::CurvePlotData roc;
  molview::CurvePlotData precisionRecall;
};
CurvePlots curvePlots(const results::PredictionTable& table, int model, int cls,
                      const std::optional<CurveNames>& names = {});

}  // namespace tools
