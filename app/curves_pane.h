// The curves pane: the ROC and precision-recall curves of one class under the current model,
// side by side, titled by the class's label and the model's name, with the readout of the point
// under the mouse: the confidence there and the class it is a prediction of, then the rates.
#pragma once

#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

#include "curve_data.h"
#include "prediction_table.h"

class QLabel;
namespace molview {
class CurvePlotView;
}

namespace app {

class CurvesPane : public QWidget {
  Q_OBJECT
public:
  explicit CurvesPane(QWidget* parent = nullptr);

  // The curves of class cls under model (both 0-based); results::Error as the curves.
  void showCurves(const results::PredictionTable& table, int model, int cls);
  // Back to the hint, no curves.
  void clearCurves();
  // The class shown; -1 for none.
  int shownClass() const { return m_class; }
  // Marks the point of the threshold t on P(cls) on both curves when they show cls.
  void markThreshold(int cls, std::optional<double> t);

  molview::CurvePlotView* view(tools::CurveKind kind) const;
  QLabel* readout() const { return m_readout; }
  // "confidence 0.7, predicted low   sensitivity ..." for a point of the curves shown.
  QString pointText(const molview::CurvePlotPoint& point) const;

private:
  molview::CurvePlotView* m_roc;
  molview::CurvePlotView* m_pr;
  QLabel* m_readout;
  int m_class = -1;
  bool m_probabilities = false;  // the model's scores are its probabilities of the class
  // Names of the classes; the class shown's scores are its own predictions' confidences.
  QStringList m_classNames;
  // The scores below zero on the curves, highest first, and the class each is a prediction of
  // (a compound of that score's; -1 for none): the readout names it without the table.
  std::vector<double> m_otherScores;
  std::vector<int> m_otherClass;
};

}  // namespace app
