// The statistics table of one model in the window: numbers to four significant digits, sortable,
// copyable as tab-separated text in full precision, with a warning marker beside every interval
// too wide to trust.
#pragma once

#include <QWidget>
#include <vector>

#include "statistics.h"

class QTableWidget;
class QLabel;

namespace app {

class StatisticsPane : public QWidget {
  Q_OBJECT
public:
  // Intervals wider than this rest on too few compounds to read much into the value.
  static constexpr double kWideInterval = 0.3;
  // Significant digits of the value and its interval as shown; the copy keeps them all.
  static constexpr int kShownDigits = 4;
  // The columns: the seven of the table, then the warning marker.
  enum Column {
    ModelColumn,
    ClassColumn,
    MeasureColumn,
    ValueColumn,
    LowColumn,
    HighColumn,
    CountColumn,
    WarningColumn
  };

  explicit StatisticsPane(QWidget* parent = nullptr);

  // Shows these rows in their given order; the previous rows are gone.
  void setRows(const std::vector<results::StatisticsRow>& rows);
  // Computes and shows the rows of one model (0-based).
  void showModel(const results::PredictionTable& table, int model,
                 const results::BootstrapSettings& settings = {});

  // The header line and the selected rows (every row when none is selected) in the order shown,
  // tab-separated as quillmark-report --stats prints them, one line each, ending with LF.
  QString tableText() const;
  // Puts tableText() on the clipboard.
  void copy() const;

  QTableWidget* table;
  QLabel* noteLabel;

protected:
  // Ctrl+C in the table copies whole rows, not the text of one cell as item views do.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::vector<results::StatisticsRow> m_rows;
};

}  // namespace app
