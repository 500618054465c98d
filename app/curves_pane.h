// The curves pane: the ROC and precision-recall curves of one class under the current model,
// side by side, with the readout of the point under the mouse.
#pragma once

#include <QWidget>

#include "curve_data.h"
#include "prediction_table.h"

class QLabel;
namespace molview {
class CurvePlotView;
}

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

  molview::CurvePlotView* view(qmplot::CurveKind kind) const;
  QLabel* readout() const { return m_readout; }

private:
  molview::CurvePlotView* m_roc;
  molview::CurvePlotView* m_pr;
  QLabel* m_readout;
  int m_class = -1;
};
