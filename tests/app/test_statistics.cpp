// The statistics pane and the model comparison view, driven as a user would, offscreen.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "analysis_session.h"
#include "model_comparison_view.h"
#include "statistics_pane.h"

namespace {

// Reads the text as the tagged table format under the name x.txt and returns the session by value;
// each test keeps the session alive while a pane or view works on its table, and the view is given
// a pointer to it.
results::AnalysisSession Open(const char* text) {
  results::AnalysisSession s;
  s.openText("x.txt", text, results::TableFormat::Tagged);
  return s;
}

// (id, experimental, model 1, model 2, confidences). Both right: 1, 2; only model 1: 3, 4; only
// model 2: 5; both wrong: 6; 7 and 8 lack a prediction of one model.
const char* kPair =
    "#Classes 2\n#Predictions 2\n"
    "1 0 0 0 0.9 0.8\n2 1 1 1 0.7 0.9\n3 0 0 1 0.6 0.5\n4 1 1 0 0.9 0.7\n"
    "5 0 1 0 0.8 0.6\n6 0 1 1 0.5 0.9\n7 0 ? 0 0 0.9\n8 1 1 ? 0.9 0\n";

// Only measure, value and interval bounds vary between rows built here; the first two fields are
// always 0 and the last always 10, so sorting and warnings depend on nothing else.
results::StatisticsRow Row(const char* measure, double value, double low, double high) {
  return {0, 0, measure, value, low, high, 10};
}

// Walks rows top to bottom as the table now shows them, so after sortItems the list is in sorted
// order; every row must hold an item in that column.
QStringList ColumnTexts(const QTableWidget* t, int column) {
  QStringList texts;
  for (int r = 0; r < t->rowCount(); ++r) texts << t->item(r, column)->text();
  return texts;
}

}  // namespace

class TestStatistics : public QObject {
  Q_OBJECT
private slots:
  // Each slot builds its own pane or view, so no slot depends on another's state.
  void paneShowsTheToolsLinesAndSortsByNumber();
  void paneMarksOnlyIntervalsWiderThanTheLimit();
  void paneCopiesTheSelectedRowsOrAll();
  void comparisonShowsTheGridPValueAndDifferences();
  void comparisonCellBrowsesItsCompounds();
  void comparisonNeedsTwoDifferentModels();
};

void TestStatistics::paneShowsTheToolsLinesAndSortsByNumber() {
  const results::AnalysisSession s = Open(kPair);
  StatisticsPane pane;
  pane.showModel(s.table(), 0, {.resamples = 200});
  const std::vector<results::StatisticsRow> rows = results::statisticsRows(s.table(), 0, {.resamples = 200});
  // The pane must show exactly the rows the tool computes with the same options, and each row's
  // cells from ModelColumn through CountColumn, joined by tabs, must equal the tool's text line.
  QCOMPARE(pane.table->rowCount(), static_cast<int>(rows.size()));
  for (int r = 0; r < pane.table->rowCount(); ++r) {
    QStringList fields;
    for (int c = StatisticsPane::ModelColumn; c <= StatisticsPane::CountColumn; ++c)
      fields << pane.table->item(r, c)->text();
    QCOMPARE(fields.join(QLatin1Char('\t')), QString::fromStdString(results::statisticsLine(rows[r])));
  }
  // By value, ascending: numbers, not text ("0.25" before "0.125" as text would not hold).
  pane.setRows({Row("a", 0.25, 0, 1), Row("b", 10, 0, 20), Row("c", 0.125, 0, 1), Row("d", 2, 0, 3)});
  // Values 0.25, 10, 0.125, 2 ascend as c, a, d, b; a text sort would give c, a, b, d ("10" before
  // "2"), so this order proves numeric sorting.
  pane.table->sortItems(StatisticsPane::ValueColumn, Qt::AscendingOrder);
  QCOMPARE(ColumnTexts(pane.table, StatisticsPane::MeasureColumn), (QStringList{"c", "a", "d", "b"}));
  pane.table->sortItems(StatisticsPane::ValueColumn, Qt::DescendingOrder);
  QCOMPARE(ColumnTexts(pane.table, StatisticsPane::MeasureColumn), (QStringList{"b", "d", "a", "c"}));
}

void TestStatistics::paneMarksOnlyIntervalsWiderThanTheLimit() {
  StatisticsPane pane;
  // Widths 0.4, 0.25, 0.3 (not wider), 0.31.
  pane.setRows({Row("wide", 0.3, 0.1, 0.5), Row("narrow", 0.3, 0.2, 0.45), Row("edge", 0.5, 0.25, 0.55),
                Row("just", 0.5, 0.3, 0.61)});
  // Interval widths (high minus low) are 0.4, 0.25, 0.3 and 0.31. Only rows 0 and 3 get the mark,
  // so the limit is at least 0.3 and below 0.31, and a width equal to it is not marked.
  QCOMPARE(ColumnTexts(pane.table, StatisticsPane::WarningColumn),
           (QStringList{QStringLiteral("\u26a0"), QString(), QString(), QStringLiteral("\u26a0")}));
  QVERIFY(!pane.table->item(0, StatisticsPane::WarningColumn)->toolTip().isEmpty());
}

void TestStatistics::paneCopiesTheSelectedRowsOrAll() {
  StatisticsPane pane;
  const std::vector<results::StatisticsRow> rows = {Row("a", 0.5, 0.25, 0.75), Row("b", 0.125, 0, 1),
                                                    Row("c", 1, 1, 1)};
  pane.setRows(rows);
  const QString header = QString::fromStdString(results::statisticsHeader()) + QLatin1Char('\n');
  auto line = [&](int i) {
    return QString::fromStdString(results::statisticsLine(rows[i])) + QLatin1Char('\n');
  };
  // With nothing selected the text is the header plus every row, in the order given to setRows.
  QCOMPARE(pane.tableText(), header + line(0) + line(1) + line(2));
  // Sorted by value, then two rows selected: those two, in the order shown, full precision.
  pane.table->sortItems(StatisticsPane::ValueColumn, Qt::AscendingOrder);
  // Ascending by value (a 0.5, b 0.125, c 1) the shown order is b, a, c. Rows 0 and 2 are b and c,
  // which is why line(1) and line(2) are expected.
  pane.table->selectRow(0);
  pane.table->selectionModel()->select(pane.table->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QCOMPARE(pane.tableText(), header + line(1) + line(2));
  // Ctrl+C in the table and the context menu's action both put that text on the clipboard.
  QApplication::clipboard()->clear();
  pane.show();
  QTest::keyClick(pane.table, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), header + line(1) + line(2));
  QApplication::clipboard()->clear();
  // The table carries exactly one action, the copy entry; triggering it directly must give the
  // same clipboard text as Ctrl+C.
  QCOMPARE(pane.table->actions().size(), 1);
  pane.table->actions().front()->trigger();
  QCOMPARE(QApplication::clipboard()->text(), header + line(1) + line(2));
}

void TestStatistics::comparisonShowsTheGridPValueAndDifferences() {
  const results::AnalysisSession s = Open(kPair);
  ModelComparisonView view;
  view.setTable(&s.table(), {.resamples = 200});
  QCOMPARE(view.firstModelBox->count(), 2);
  QCOMPARE(view.firstModelBox->currentIndex(), 0);
  QCOMPARE(view.secondModelBox->currentIndex(), 1);
  const QString expected[] = {"Both right\n2", "Only A right\n2", "Only B right\n1", "Both wrong\n1"};
  // Compounds 7 and 8 are left out because one model lacks a prediction. Of 1 to 6: both right 1,
  // 2; only model 1 right 3, 4; only model 2 right 5; both wrong 6.
  for (int c = 0; c < 4; ++c) QCOMPARE(view.cellButtons[c]->text(), expected[c]);
  // p = 2 * (1 + 3) / 8, capped at 1; accuracy 4/6 - 3/6.
  QVERIFY2(view.pValueLabel->text().contains("Compounds: 6 (left out: 2)"),
           qPrintable(view.pValueLabel->text()));
  QVERIFY2(view.pValueLabel->text().endsWith("McNemar exact p: 1"), qPrintable(view.pValueLabel->text()));
  QVERIFY2(view.accuracyLabel->text().startsWith("Accuracy difference (1 - 2): 0.166666666666667 ["),
           qPrintable(view.accuracyLabel->text()));
  // Swapping the models swaps the "only" cells.
  view.firstModelBox->setCurrentIndex(1);
  view.secondModelBox->setCurrentIndex(0);
  // With model 2 as A, its one lone success (compound 5) fills the "Only A" cell.
  QCOMPARE(view.cellButtons[1]->text(), QStringLiteral("Only A right\n1"));
  QVERIFY(view.accuracyLabel->text().startsWith("Accuracy difference (2 - 1): -0.166666666666667 ["));
}

void TestStatistics::comparisonCellBrowsesItsCompounds() {
  const results::AnalysisSession s = Open(kPair);
  ModelComparisonView view;
  view.setTable(&s.table(), {.resamples = 200});
  QSignalSpy chosen(&view, &ModelComparisonView::compoundChosen);
  // A cell click emits the id of its first compound and checks that cell.
  QTest::mouseClick(view.cellButtons[1], Qt::LeftButton);  // only model 1 right: compounds 3, 4
  QCOMPARE(chosen.size(), 1);
  QCOMPARE(chosen.takeFirst().at(0).toInt(), 3);
  QVERIFY(view.cellButtons[1]->isChecked());
  QVERIFY(view.positionLabel->text().contains("1 of 2"));
  view.nextButton->click();
  QCOMPARE(chosen.takeFirst().at(0).toInt(), 4);
  view.nextButton->click();
  // Next at the last compound emits nothing, so the spy stays empty.
  QCOMPARE(chosen.size(), 0);  // no move past the last
  view.firstButton->click();
  QCOMPARE(chosen.takeFirst().at(0).toInt(), 3);
  QTest::mouseClick(view.cellButtons[3], Qt::LeftButton);  // both wrong: compound 6
  QCOMPARE(chosen.takeFirst().at(0).toInt(), 6);
  // Clicking another cell unchecks the one before, so at most one cell is checked.
  QVERIFY(!view.cellButtons[1]->isChecked());
}

void TestStatistics::comparisonNeedsTwoDifferentModels() {
  const results::AnalysisSession s = Open(kPair);
  ModelComparisonView view;
  view.setTable(&s.table(), {.resamples = 200});
  // The same model in both boxes disables every cell and replaces the p-value text with a request
  // for two different models.
  view.secondModelBox->setCurrentIndex(0);
  QVERIFY(view.pValueLabel->text().contains("two different models"));
  for (QPushButton* b : view.cellButtons) QVERIFY(!b->isEnabled());

  const results::AnalysisSession single = Open("#Classes 2\n1 0 0 0.9\n2 1 1 0.8\n");
  // A one-model table fills the box with one entry and asks for two or more models; passing
  // nullptr empties both boxes.
  view.setTable(&single.table());
  QCOMPARE(view.firstModelBox->count(), 1);
  QVERIFY(view.pValueLabel->text().contains("two or more models"));
  view.setTable(nullptr);
  QCOMPARE(view.firstModelBox->count(), 0);
}

// QTEST_MAIN supplies main and creates the application object that the widgets and clipboard need.
QTEST_MAIN(TestStatistics)
#include "test_statistics.moc"
