// Two models of the table side by side: the 2 x 2 agreement grid, McNemar's p and the accuracy
// differences. An agreement cell chosen becomes the window's selection, browsed as a matrix cell is.
#pragma once

#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "comparison.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace app {

class ModelComparisonView : public QWidget {
  Q_OBJECT
public:
  explicit ModelComparisonView(QWidget* parent = nullptr);
  ~ModelComparisonView() override;

  // The table the models come from, shared with the comparison running off the GUI thread (null
  // for none): fills the model choices with its models, model 1 against model 2, and compares
  // them when it has two or more.
  void setTable(std::shared_ptr<const results::PredictionTable> table,
                const results::BootstrapSettings& settings = {});
  // Chooses models first and second (0-based) and starts comparing them; nothing when they are
  // equal or not the table's. A run whose models or table changed meanwhile is dropped.
  void compare(int first, int second);
  // A comparison is running; the busy bar shows.
  bool busy() const { return m_running > 0; }

  const results::ModelComparison& comparison() const { return m_comparison; }
  // Asks for an agreement cell as the window's selection (cellChosen); false when it is empty.
  bool browseCell(results::Agreement cell);
  // The window's selection is the cell chosen last: where its current compound stands.
  void showBrowsed(int position, int size, int id);
  // The window's selection is something else: no cell is browsed here.
  void clearBrowsed();

  QComboBox* firstModelBox;
  QComboBox* secondModelBox;
  // Indexed by results::Agreement: both right, only A, only B, both wrong.
  std::array<QPushButton*, 4> cellButtons{};
  QLabel* pValueLabel;
  QLabel* accuracyLabel;
  QLabel* balancedAccuracyLabel;
  QLabel* positionLabel;
  QProgressBar* busyBar;
  QPushButton* firstButton;
  QPushButton* previousButton;
  QPushButton* nextButton;
  QPushButton* lastButton;

  // What the browse buttons ask of the window's selection.
  enum class Move { First, Previous, Next, Last };

signals:
  // An agreement cell chosen: its name and compounds (indices into the table's compounds).
  void cellChosen(const QString& name, const std::vector<std::int32_t>& compounds);
  void moveRequested(ModelComparisonView::Move move);

private:
  void choicesChanged();
  void showComparison();
  void clearComparison(const QString& why);

  std::shared_ptr<const results::PredictionTable> m_table;
  results::BootstrapSettings m_settings;
  results::ModelComparison m_comparison;
  // The run whose result is wanted; shared with the runs, which skip their work when they start
  // after it changed.
  std::shared_ptr<std::atomic<std::uint64_t>> m_wanted = std::make_shared<std::atomic<std::uint64_t>>(0);
  int m_running = 0;  // runs not finished yet, wanted or not
  int m_cell = -1;    // the agreement cell browsed, -1 for none
};

}  // namespace app
