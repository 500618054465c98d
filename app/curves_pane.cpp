/*
 * Shows one class's ROC and precision-recall curves for a model in two plot views above a shared
 * readout label. showCurves builds the curves and records the class names and whether the model
 * gives probabilities. It also works out, for each distinct negative score, the class that score
 * is a prediction of, so pointText can phrase any hovered point without the table. Both views call
 * pointText for their readout and pass the text back through readoutChanged. markThreshold marks a
 * threshold only while its class is the one shown.
 */
#include "curves_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

#include "curve_view.h"
#include "display_names.h"
#include "number_text.h"

namespace app {

namespace {
const QString kHint = QStringLiteral("Click a class's column header to see its curves.");

// A score is the confidence of a prediction of the class, or the negated confidence of a
// prediction of another one (-0 included).
bool ofTheClass(double score) { return score > 0 || (score == 0 && !std::signbit(score)); }
}  // namespace

CurvesPane::CurvesPane(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  m_roc = new molview::CurvePlotView(this);
  m_roc->setObjectName(QStringLiteral("rocPlot"));
  m_pr = new molview::CurvePlotView(this);
  m_pr->setObjectName(QStringLiteral("precisionRecallPlot"));
  m_readout = new QLabel(kHint, this);
  m_readout->setObjectName(QStringLiteral("curveReadout"));
  m_readout->setMinimumWidth(1);  // a long readout must not widen the pane

  auto* plots = new QHBoxLayout;
  plots->setContentsMargins(0, 0, 0, 0);
  plots->setSpacing(2);
  plots->addWidget(m_roc);
  plots->addWidget(m_pr);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(2);
  column->addLayout(plots, 1);
  column->addWidget(m_readout);

  for (molview::CurvePlotView* v : {m_roc, m_pr}) {
    v->setReadoutText([this](const molview::CurvePlotPoint& p) { return pointText(p); });
    connect(v, &molview::CurvePlotView::readoutChanged, this, [this](const QString& text) {
      // Empty texts are ignored, so the label keeps the last point's text.
      if (!text.isEmpty()) m_readout->setText(text);
    });
  }
}

void CurvesPane::showCurves(const results::PredictionTable& table, int model, int cls) {
  const QString shownClass = className(table, cls), shownModel = modelName(table, model);
  tools::CurvePlots plots = tools::curvePlots(
      table, model, cls, tools::CurveNames{shownClass.toStdString(), shownModel.toStdString()});
  m_classNames.clear();
  for (int k = 0; k < table.classCount; ++k) m_classNames << className(table, k);
  m_probabilities = table.hasProbabilities(model);

  // The ROC curve has a point at every score, highest first: its scores below zero, each once.
  // With two classes they are all predictions of the other class; with more, one pass over the
  // compounds finds a class each score's compounds are predicted as, so the readout needs no table.
  m_otherScores.clear();
  for (const molview::CurvePlotPoint& p : plots.roc.points)
    if (!ofTheClass(p.threshold) && (m_otherScores.empty() || m_otherScores.back() != p.threshold))
      m_otherScores.push_back(p.threshold);
  // With two classes every negative score is a prediction of the other class (cls 0 gives 1); with
  // more, -1 until a compound names one.
  m_otherClass.assign(m_otherScores.size(), table.classCount == 2 ? 1 - cls : -1);
  const auto m = static_cast<std::size_t>(model);
  if (table.classCount > 2 && !m_otherScores.empty())
    for (const results::Compound& c : table.compounds) {
      const int predicted = c.predicted[m];
      // Compounds predicted as the shown class, or without a valid prediction, have no negative
      // score to name.
      if (predicted == cls || predicted < 0 || predicted >= table.classCount) continue;
      const double score = -c.confidence[m];
      // Searches the descending list: a compound predicted as class 2 with confidence 0.6 names
      // the entry -0.6 as class 2, and the first such compound wins.
      const auto at = std::lower_bound(m_otherScores.begin(), m_otherScores.end(), score, std::greater<>());
      if (at != m_otherScores.end() && *at == score) {
        int& named = m_otherClass[static_cast<std::size_t>(at - m_otherScores.begin())];
        if (named < 0) named = predicted;
      }
    }

  m_roc->setData(std::move(plots.roc));
  m_pr->setData(std::move(plots.precisionRecall));
  m_class = cls;
  m_readout->setText(QStringLiteral("%1, %2: point at a curve for its values.").arg(shownClass, shownModel));
}

QString CurvesPane::pointText(const molview::CurvePlotPoint& p) const {
  // With probabilities each point is a threshold on the class's own probability.
  if (m_probabilities && m_class >= 0 && m_class < m_classNames.size())
    return QStringLiteral("P(%1) >= %2   ")
               .arg(m_classNames[m_class], QString::fromStdString(results::formatGeneral(p.threshold, 4))) +
           molview::curvePointReadout(p);
  QString predicted;
  // Non-negative thresholds are the shown class's own confidences; negative ones are looked up
  // among the other classes' scores and printed by magnitude.
  if (m_class >= 0 && m_class < m_classNames.size() && ofTheClass(p.threshold)) {
    predicted = m_classNames[m_class];
  } else {
    const auto at =
        std::lower_bound(m_otherScores.begin(), m_otherScores.end(), p.threshold, std::greater<>());
    const int other = at != m_otherScores.end() && *at == p.threshold
                          ? m_otherClass[static_cast<std::size_t>(at - m_otherScores.begin())]
                          : -1;
    // A score not found, or still -1, is named "another class".
    predicted =
        other >= 0 && other < m_classNames.size() ? m_classNames[other] : QStringLiteral("another class");
  }
  return QStringLiteral("confidence %1, predicted %2   ")
             .arg(QString::fromStdString(results::formatGeneral(std::abs(p.threshold), 4)), predicted) +
         molview::curvePointReadout(p);
}

void CurvesPane::clearCurves() {
  m_roc->setData({});
  m_pr->setData({});
  m_class = -1;
  m_classNames.clear();
  m_otherScores.clear();
  m_otherClass.clear();
  m_readout->setText(kHint);
}

molview::CurvePlotView* CurvesPane::view(tools::CurveKind kind) const {
  return kind == tools::CurveKind::Roc ? m_roc : m_pr;
}

void CurvesPane::markThreshold(int cls, std::optional<double> t) {
  // A threshold of another class clears both marks instead of marking a point on the wrong curves.
  if (cls != m_class) t.reset();
  m_roc->markThreshold(t);
  m_pr->markThreshold(t);
}

}  // namespace app
