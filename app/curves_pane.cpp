#include "curves_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "curve_view.h"

namespace {
const QString kHint = QStringLiteral("Click a class's column header to see its curves.");
}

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

  for (molview::CurvePlotView* v : {m_roc, m_pr})
    connect(v, &molview::CurvePlotView::readoutChanged, this, [this](const QString& text) {
      if (!text.isEmpty()) m_readout->setText(text);
    });
}

void CurvesPane::showCurves(const results::PredictionTable& table, int model, int cls) {
  qmplot::CurvePlots plots = qmplot::curvePlots(table, model, cls);
  m_roc->setData(std::move(plots.roc));
  m_pr->setData(std::move(plots.precisionRecall));
  m_class = cls;
  m_readout->setText(
      QStringLiteral("Class %1, model %2: point at a curve for its values.").arg(cls).arg(model + 1));
}

void CurvesPane::clearCurves() {
  m_roc->setData({});
  m_pr->setData({});
  m_class = -1;
  m_readout->setText(kHint);
}

molview::CurvePlotView* CurvesPane::view(qmplot::CurveKind kind) const {
  return kind == qmplot::CurveKind::Roc ? m_roc : m_pr;
}
