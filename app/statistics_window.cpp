/*
 * Holds the statistics pane and the model comparison on two tabs and computes the statistics rows
 * on analysisPool. A shared generation counter, m_wanted, decides which run's result is shown:
 * every request or reset raises it, a queued run compares it before working and the finish handler
 * before showing, so only the latest request's rows reach the pane. m_running counts the runs
 * still in flight and drives the busy bar.
 */
#include "statistics_window.h"

#include <QFutureWatcher>
#include <QProgressBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "analysis_pool.h"

#include "model_comparison_view.h"
#include "quillmark_app.h"
#include "statistics.h"
#include "statistics_pane.h"

namespace app {

StatisticsWindow::StatisticsWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("statisticsWindow"));
  setWindowTitle(QStringLiteral("Statistics"));
  tabs = new QTabWidget(this);
  statisticsPane = new StatisticsPane(tabs);
  comparisonView = new ModelComparisonView(tabs);
  tabs->addTab(statisticsPane, QStringLiteral("Statistics"));
  tabs->addTab(comparisonView, QStringLiteral("Compare models"));
  busyBar = new QProgressBar(this);
  busyBar->setObjectName(QStringLiteral("statisticsBusyBar"));
  busyBar->setRange(0, 0);
  busyBar->setMaximumHeight(8);
  busyBar->setTextVisible(false);
  busyBar->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(busyBar);
  resize(640, 560);
}

void StatisticsWindow::showTable(std::shared_ptr<const results::PredictionTable> table, int model,
                                 bool tableChanged, const results::BootstrapSettings& settings) {
  if (!table) {
    // Raising the generation drops any run still pending; m_model -1 makes the next table compute
    // afresh.
    ++*m_wanted;
    m_model = -1;
    statisticsPane->setRows({});
    comparisonView->setTable(nullptr);
    return;
  }
  if (tableChanged) comparisonView->setTable(table, settings);
  // The bootstrap takes a moment on large tables: only a new table or model computes again.
  if (!tableChanged && m_model == model) return;
  m_model = model;
  statisticsPane->setRows({});
  const std::uint64_t generation = ++*m_wanted;
  ++m_running;
  busyBar->show();
  using Rows = std::optional<std::vector<results::StatisticsRow>>;
  auto* watcher = new QFutureWatcher<Rows>(this);
  connect(watcher, &QFutureWatcher<Rows>::finished, this, [this, watcher, generation] {
    watcher->deleteLater();
    // Counted down for stale runs too, so the busy bar hides only after every run has ended.
    if (--m_running == 0) busyBar->hide();
    if (generation != *m_wanted) return;
    runHandler([&] {
      // A run that skipped its work returns an empty optional and leaves the pane as it is.
      if (const Rows rows = watcher->result()) statisticsPane->setRows(*rows);
    });
  });
  watcher->setFuture(
      QtConcurrent::run(analysisPool(), [table, model, settings, wanted = m_wanted, generation] {
        // A run that waited behind others and is no longer wanted does nothing.
        if (*wanted != generation) return Rows();
        return Rows(results::statisticsRows(*table, model, settings));
      }));
}

// Stops queued runs from doing their work once the window is destroyed.
StatisticsWindow::~StatisticsWindow() { ++*m_wanted; }

}  // namespace app
