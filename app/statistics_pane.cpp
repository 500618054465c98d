/*
 * Fills a sortable eight-column table from statistics rows, showing each number cut to
 * kShownDigits significant digits while m_rows keeps the rows whole. Every cell carries its row's
 * index in m_rows under kRowIndexRole, so once the user has sorted, tableText can map each shown
 * row back to its full-precision row and print it with statisticsLine. The context-menu action and
 * Ctrl+C, caught by the event filter, both end in copy(). Each setRows call replaces the whole
 * table and m_rows.
 */
#include "statistics_pane.h"

#include <cmath>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "number_text.h"

namespace app {

namespace {

// Sorts by the number it holds, not by its text; rows keep their index for copying.
class NumberItem : public QTableWidgetItem {
public:
  NumberItem(const QString& text, double key) : QTableWidgetItem(text), m_key(key) {}
  // Two NumberItems compare by key; against any other item type this falls back to Qt's text
  // comparison. With nan: a nan key is less than any number, nothing is less than a nan, and two
  // nans are equal, so sorting sees a strict weak order.
  bool operator<(const QTableWidgetItem& other) const override {
    // An undefined value ("nan") sorts before every number, so the order stays a strict one.
    if (const auto* n = dynamic_cast<const NumberItem*>(&other))
      return std::isnan(m_key) ? !std::isnan(n->m_key) : !std::isnan(n->m_key) && m_key < n->m_key;
    return QTableWidgetItem::operator<(other);
  }

private:
  double m_key;
};

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

// Holds the row's index in m_rows; it moves with the item when the table sorts, unlike the visual
// row number.
constexpr int kRowIndexRole = Qt::UserRole + 1;

QString shownNumber(double v) { return fromStd(results::formatGeneral(v, StatisticsPane::kShownDigits)); }

}  // namespace

StatisticsPane::StatisticsPane(QWidget* parent) : QWidget(parent) {
  // Eight columns: the seven of the Column enum, then the warning marker under an empty header.
  table = new QTableWidget(0, 8, this);
  table->setObjectName(QStringLiteral("statisticsTable"));
  table->setHorizontalHeaderLabels({QStringLiteral("model"), QStringLiteral("class"),
                                    QStringLiteral("measure"), QStringLiteral("value"), QStringLiteral("low"),
                                    QStringLiteral("high"), QStringLiteral("n"), QString()});
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->verticalHeader()->hide();
  table->setSortingEnabled(true);
  // The actions added to the table become its right-click menu.
  table->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* copyAction = new QAction(QStringLiteral("Copy as tab-separated text"), table);
  copyAction->setObjectName(QStringLiteral("copyAction"));
  connect(copyAction, &QAction::triggered, this, [this] { copy(); });
  table->addAction(copyAction);
  table->installEventFilter(this);

  noteLabel = new QLabel(this);
  noteLabel->setObjectName(QStringLiteral("statisticsNote"));
  noteLabel->setWordWrap(true);
  noteLabel->setText(
      QStringLiteral("95 % intervals: Wilson for counts, percentile bootstrap for the others. "
                     "\u26a0 marks an interval wider than 0.3: too few compounds."));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(table, 1);
  layout->addWidget(noteLabel);
}

void StatisticsPane::setRows(const std::vector<results::StatisticsRow>& rows) {
  m_rows = rows;
  // With sorting on, each setItem could re-sort the table and move row r, scattering a row's cells
  // over several rows; sorting is switched back on once all cells are in.
  table->setSortingEnabled(false);
  table->clearContents();
  table->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const results::StatisticsRow& row = rows[static_cast<std::size_t>(r)];
    // The tool's fields, the numbers cut to what a reader compares; copying gives them in full.
    // The label as it is, not as the line quotes or guards it.
    QStringList fields{QString::number(row.model + 1), fromStd(row.label), fromStd(row.measure), {}, {}, {},
                       QString::number(row.n)};
    fields[ValueColumn] = shownNumber(row.value);
    fields[LowColumn] = shownNumber(row.low);
    fields[HighColumn] = shownNumber(row.high);
    // Classes sort by number with "all" first; the measure keeps the table's order as its key.
    const double keys[] = {static_cast<double>(row.model),
                           static_cast<double>(row.cls),
                           static_cast<double>(r),
                           row.value,
                           row.low,
                           row.high,
                           static_cast<double>(row.n)};
    for (int c = ModelColumn; c <= CountColumn; ++c) {
      auto* item = c == MeasureColumn ? new QTableWidgetItem(fields[c]) : new NumberItem(fields[c], keys[c]);
      item->setData(kRowIndexRole, r);
      if (c >= ValueColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table->setItem(r, c, item);
    }
    // A width that is 0.3 but for rounding (0.55 - 0.25) is not wider.
    const bool wide = row.high - row.low > kWideInterval + 1e-12;
    // Keys 1 and 0 make a sort on the marker column gather the wide intervals together.
    auto* warning = new NumberItem(wide ? QStringLiteral("\u26a0") : QString(), wide ? 1 : 0);
    warning->setData(kRowIndexRole, r);
    if (wide)
      warning->setToolTip(QStringLiteral("The interval is %1 wide: the value rests on few compounds.")
                              .arg(row.high - row.low, 0, 'g', 3));
    table->setItem(r, WarningColumn, warning);
  }
  // Turning sorting back on re-sorts by the header's current sort column, so a user's chosen order
  // survives new rows.
  table->setSortingEnabled(true);
  table->resizeColumnsToContents();
}

void StatisticsPane::showModel(const results::PredictionTable& table, int model,
                               const results::BootstrapSettings& settings) {
  setRows(results::statisticsRows(table, model, settings));
}

QString StatisticsPane::tableText() const {
  std::set<int> selected;
  // Visual row numbers of the selected rows; SelectRows makes any selection cover whole rows.
  for (const QModelIndex& i : table->selectionModel()->selectedRows()) selected.insert(i.row());
  QString text = fromStd(results::statisticsHeader()) + QLatin1Char('\n');
  // Walks the rows in their shown order, so the copy follows the current sort, and looks up each
  // row's m_rows index through its model cell.
  for (int r = 0; r < table->rowCount(); ++r) {
    if (!selected.empty() && !selected.count(r)) continue;
    const int index = table->item(r, ModelColumn)->data(kRowIndexRole).toInt();
    text += fromStd(results::statisticsLine(m_rows[static_cast<std::size_t>(index)])) + QLatin1Char('\n');
  }
  return text;
}

void StatisticsPane::copy() const { QApplication::clipboard()->setText(tableText()); }

bool StatisticsPane::eventFilter(QObject* watched, QEvent* event) {
  // Returning true keeps the table from also running its own one-cell copy.
  if (watched == table && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    copy();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace app
