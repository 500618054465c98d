// A tool window beside the main window with the statistics pane and the model comparison, on
// two tabs. The main window opens it (Ctrl+T) and tells it when the table or model changes; both
// are computed off the GUI thread, a run no longer wanted dropped when it ends.
#pragma once

#include <QWidget>
#include <atomic>
#include <cstdint>
#include <memory>

#include "bootstrap.h"
#include "prediction_table.h"

class QProgressBar;
class QTabWidget;

namespace app {

class StatisticsPane;
class ModelComparisonView;

class StatisticsWindow : public QWidget {
  Q_OBJECT
public:
  explicit StatisticsWindow(QWidget* parent = nullptr);
  ~StatisticsWindow() override;

  // Shows the statistics of the table's model (0-based) and its models for comparison; empty for
  // a null table. tableChanged: a table was (re)opened, so the comparison starts again too;
  // otherwise only a model switch computes the statistics again.
  void showTable(std::shared_ptr<const results::PredictionTable> table, int model, bool tableChanged,
                 const results::BootstrapSettings& settings = {});
  // The statistics are being computed; the busy bar shows.
  bool busy() const { return m_running > 0; }

  QTabWidget* tabs;
  StatisticsPane* statisticsPane;
  ModelComparisonView* comparisonView;
  QProgressBar* busyBar;

private:
  int m_model = -1;  // whose statistics are shown or coming; -1 for none
  // The run whose result is wanted; shared with the runs, which skip their work when they start
  // after it changed.
  std::shared_ptr<std::atomic<std::uint64_t>> m_wanted = std::make_shared<std::atomic<std::uint64_t>>(0);
  int m_running = 0;
};

}  // namespace app
