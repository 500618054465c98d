#include "statistics_window.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "model_comparison_view.h"
#include "statistics_pane.h"

StatisticsWindow::StatisticsWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("statisticsWindow"));
  setWindowTitle(QStringLiteral("Statistics"));
  tabs = new QTabWidget(this);
  statisticsPane = new StatisticsPane(tabs);
  comparisonView = new ModelComparisonView(tabs);
  tabs->addTab(statisticsPane, QStringLiteral("Statistics"));
  tabs->addTab(comparisonView, QStringLiteral("Compare models"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  resize(640, 560);
}

void StatisticsWindow::showSession(const results::AnalysisSession& session, bool tableChanged) {
  if (!session.isOpen()) {
    m_model = -1;
    statisticsPane->setRows({});
    comparisonView->setTable(nullptr);
    return;
  }
  // The bootstrap takes a moment on large tables: only a new table or model computes again.
  if (tableChanged || m_model != session.currentModel())
    statisticsPane->showModel(session.table(), session.currentModel());
  if (tableChanged) comparisonView->setTable(&session.table());
  m_model = session.currentModel();
}
