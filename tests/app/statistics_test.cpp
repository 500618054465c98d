// The statistics pane and the model comparison view, driven as a user would, offscreen.
#include <limits>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "analysis_session.h"
#include "browse_bar.h"
#include "cell_grid_pane.h"
#include "file_chooser.h"
#include "main_window.h"
#include "matrix_grid.h"
#include "matrix_panel.h"
#include "model_bar.h"
#include "model_comparison_view.h"
#include "model_list.h"
#include "number_text.h"
#include "open_dialog.h"
#include "quillmark_app.h"
#include "statistics_pane.h"
#include "statistics_window.h"
#include "structure_grid.h"
#include "structure_view.h"

using app::MainWindow;
using app::MatrixGrid;
using app::ModelComparisonView;
using app::OpenDialog;
using app::setMessageHook;
using app::StatisticsPane;
using app::StatisticsWindow;

namespace {

// The table shared with the comparison's run off the GUI thread.
std::shared_ptr<const results::PredictionTable> Shared(const results::PredictionTable& table) {
  return std::make_shared<const results::PredictionTable>(table);
}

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

results::StatisticsRow Row(const char* measure, double value, double low, double high) {
  return {0, 0, "0", measure, value, low, high, 10};
}

QStringList ColumnTexts(const QTableWidget* t, int column) {
  QStringList texts;
  for (int r = 0; r < t->rowCount(); ++r) texts << t->item(r, column)->text();
  return texts;
}

// n records; record k holds k carbon atoms in a row, so the viewer's atom count names the record.
QByteArray SdFile(int n) {
  QByteArray s;
  for (int k = 1; k <= n; ++k) {
    s += QStringLiteral("rec %1\n  test\n\n%2  0  0  0  0  0  0  0  0  0999 V2000\n")
             .arg(k)
             .arg(k, 3)
             .toUtf8();
    for (int a = 0; a < k; ++a)
      s += QStringLiteral("%1    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n")
               .arg(a * 1.5, 10, 'f', 4)
               .toUtf8();
    s += "M  END\n$$$$\n";
  }
  return s;
}

void Write(const QString& path, const QByteArray& text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

}  // namespace

class TestStatistics : public QObject {
  Q_OBJECT
private slots:
  void paneShowsTheToolsLinesAndSortsByNumber();
  void paneMarksOnlyIntervalsWiderThanTheLimit();
  void paneCopiesTheSelectedRowsOrAll();
  void comparisonShowsTheGridPValueAndDifferences();
  void comparisonCellBrowsesItsCompounds();
  void comparisonNeedsTwoDifferentModels();
  void mainWindowOpensTheStatisticsAndFollowsTheModel();
};

void TestStatistics::paneShowsTheToolsLinesAndSortsByNumber() {
  const results::AnalysisSession s = Open(kPair);
  StatisticsPane pane;
  pane.showModel(s.table(), 0, {.resamples = 200});
  const std::vector<results::StatisticsRow> rows = results::statisticsRows(s.table(), 0, {.resamples = 200});
  QCOMPARE(pane.table->rowCount(), static_cast<int>(rows.size()));
  // The tool's fields, the value and its interval to four significant digits.
  for (int r = 0; r < pane.table->rowCount(); ++r) {
    QStringList fields;
    for (int c = StatisticsPane::ModelColumn; c <= StatisticsPane::CountColumn; ++c)
      fields << pane.table->item(r, c)->text();
    QStringList expected = QString::fromStdString(results::statisticsLine(rows[r])).split(QLatin1Char('\t'));
    const double numbers[] = {rows[r].value, rows[r].low, rows[r].high};
    for (int k = 0; k < 3; ++k)
      expected[StatisticsPane::ValueColumn + k] =
          QString::fromStdString(results::formatGeneral(numbers[k], 4));
    QCOMPARE(fields.join(QLatin1Char('\t')), expected.join(QLatin1Char('\t')));
  }
  // Shown short, copied in full.
  pane.setRows({Row("x", 2.0 / 3, 0.000123456, 12345.678)});
  QCOMPARE(ColumnTexts(pane.table, StatisticsPane::ValueColumn), QStringList{"0.6667"});
  QCOMPARE(ColumnTexts(pane.table, StatisticsPane::LowColumn), QStringList{"0.0001235"});
  QCOMPARE(ColumnTexts(pane.table, StatisticsPane::HighColumn), QStringList{"1.235e+04"});
  QVERIFY2(pane.tableText().contains("\t0.666666666666667\t0.000123456\t12345.678\t"),
           qPrintable(pane.tableText()));
  // By value, ascending: numbers, not text ("0.25" before "0.125" as text would not hold).
  // An undefined value ("nan") sorts before every number.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  pane.setRows({Row("a", 0.25, 0, 1), Row("b", 10, 0, 20), Row("n", nan, nan, nan), Row("c", 0.125, 0, 1),
                Row("d", 2, 0, 3)});
  pane.table->sortItems(StatisticsPane::ValueColumn, Qt::AscendingOrder);
  QCOMPARE(ColumnTexts(pane.table, StatisticsPane::MeasureColumn), (QStringList{"n", "c", "a", "d", "b"}));
  QCOMPARE(pane.table->item(0, StatisticsPane::ValueColumn)->text(), QStringLiteral("nan"));
  pane.table->sortItems(StatisticsPane::ValueColumn, Qt::DescendingOrder);
  QCOMPARE(ColumnTexts(pane.table, StatisticsPane::MeasureColumn), (QStringList{"b", "d", "a", "c", "n"}));
}

void TestStatistics::paneMarksOnlyIntervalsWiderThanTheLimit() {
  StatisticsPane pane;
  // Widths 0.4, 0.25, 0.3 (not wider), 0.31.
  pane.setRows({Row("wide", 0.3, 0.1, 0.5), Row("narrow", 0.3, 0.2, 0.45), Row("edge", 0.5, 0.25, 0.55),
                Row("just", 0.5, 0.3, 0.61)});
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
  QCOMPARE(pane.tableText(), header + line(0) + line(1) + line(2));
  // Sorted by value, then two rows selected: those two, in the order shown, full precision.
  pane.table->sortItems(StatisticsPane::ValueColumn, Qt::AscendingOrder);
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
  QCOMPARE(pane.table->actions().size(), 1);
  pane.table->actions().front()->trigger();
  QCOMPARE(QApplication::clipboard()->text(), header + line(1) + line(2));
}

void TestStatistics::comparisonShowsTheGridPValueAndDifferences() {
  const results::AnalysisSession s = Open(kPair);
  ModelComparisonView view;
  view.setTable(Shared(s.table()), {.resamples = 200});
  QVERIFY(view.busy() && view.busyBar->isVisibleTo(&view));
  QTRY_VERIFY(!view.busy());
  QVERIFY(!view.busyBar->isVisibleTo(&view));
  QCOMPARE(view.firstModelBox->count(), 2);
  QCOMPARE(view.firstModelBox->currentIndex(), 0);
  QCOMPARE(view.secondModelBox->currentIndex(), 1);
  const QString expected[] = {"Both right\n2", "Only A right\n2", "Only B right\n1", "Both wrong\n1"};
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
  QTRY_VERIFY(!view.busy());
  QCOMPARE(view.cellButtons[1]->text(), QStringLiteral("Only A right\n1"));
  QVERIFY(view.accuracyLabel->text().startsWith("Accuracy difference (2 - 1): -0.166666666666667 ["));
}

void TestStatistics::comparisonCellBrowsesItsCompounds() {
  // The view asks for its cells as the window's selection and asks the window to move; it shows
  // where the window's current compound stands.
  const results::AnalysisSession s = Open(kPair);
  ModelComparisonView view;
  view.setTable(Shared(s.table()), {.resamples = 200});
  QTRY_VERIFY(!view.busy());
  QSignalSpy chosen(&view, &ModelComparisonView::cellChosen);
  QSignalSpy moves(&view, &ModelComparisonView::moveRequested);
  view.nextButton->click();
  QCOMPARE(moves.size(), 0);                               // nothing browsed yet
  QTest::mouseClick(view.cellButtons[1], Qt::LeftButton);  // only model 1 right: compounds 3, 4
  QCOMPARE(chosen.size(), 1);
  QCOMPARE(chosen[0].at(0).toString(), QStringLiteral("Only A right"));
  QCOMPARE(chosen[0].at(1).value<std::vector<std::int32_t>>(), (std::vector<std::int32_t>{2, 3}));
  QVERIFY(view.cellButtons[1]->isChecked());
  view.showBrowsed(1, 2, 4);
  QCOMPARE(view.positionLabel->text(), QStringLiteral("Only A right: 2 of 2 (compound 4)"));
  view.nextButton->click();
  view.firstButton->click();
  QCOMPARE(moves.size(), 2);
  QCOMPARE(moves[0].at(0).value<ModelComparisonView::Move>(), ModelComparisonView::Move::Next);
  QCOMPARE(moves[1].at(0).value<ModelComparisonView::Move>(), ModelComparisonView::Move::First);
  // Another view's selection: nothing is browsed here any more.
  view.clearBrowsed();
  QVERIFY(!view.cellButtons[1]->isChecked());
  QCOMPARE(view.positionLabel->text(), QString());
  view.nextButton->click();
  QCOMPARE(moves.size(), 2);
}

void TestStatistics::comparisonNeedsTwoDifferentModels() {
  const results::AnalysisSession s = Open(kPair);
  ModelComparisonView view;
  view.setTable(Shared(s.table()), {.resamples = 200});
  QTRY_VERIFY(!view.busy());
  view.secondModelBox->setCurrentIndex(0);
  QVERIFY(view.pValueLabel->text().contains("two different models"));
  for (QPushButton* b : view.cellButtons) QVERIFY(!b->isEnabled());

  results::PredictionTable named = s.table();
  named.modelNames = {"rf_pred", "svm_pred"};
  view.setTable(Shared(named));
  QCOMPARE(view.secondModelBox->itemText(1), QStringLiteral("Model 2 (svm_pred)"));
  QCOMPARE(view.firstModelBox->itemText(0), QStringLiteral("Model 1 (rf_pred)"));

  const results::AnalysisSession single = Open("#Classes 2\n1 0 0 0.9\n2 1 1 0.8\n");
  // A run on the earlier table ends after the table changed: its result is dropped.
  view.setTable(Shared(named), {.resamples = 2000});
  view.setTable(Shared(single.table()));
  QTRY_VERIFY(!view.busy());
  for (QPushButton* b : view.cellButtons) QVERIFY(!b->isEnabled());
  QCOMPARE(view.firstModelBox->count(), 1);
  QVERIFY(view.pValueLabel->text().contains("two or more models"));
  view.setTable(nullptr);
  QCOMPARE(view.firstModelBox->count(), 0);
}

void TestStatistics::mainWindowOpensTheStatisticsAndFollowsTheModel() {
  // Three models of six compounds (exp, models 1 2 3). Models 1 and 2: only model 1 right for
  // compound 1, only model 2 for 4 and 5, both right for 2, 3 and 6.
  QTemporaryDir dir;
  Write(dir.filePath("m.txt"),
        "#Classes 2\n#Predictions 3\n"
        "1 0 0 1 0 0.9 0.6 0.7\n2 0 0 0 1 0.8 0.7 0.6\n3 1 1 1 0 0.7 0.8 0.9\n"
        "4 1 0 1 1 0.6 0.9 0.8\n5 0 1 0 ? 0.5 0.5 0.5\n6 1 1 1 1 0.95 0.6 0.6\n");
  Write(dir.filePath("m.sdf"), SdFile(6));
  QStringList messages;
  setMessageHook([&](const QString& m) { messages << m; });
  OpenDialog::setExecHook([&](OpenDialog& d) {
    d.setFileName(dir.filePath("m.txt"));
    return true;
  });
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QTest::mouseClick(w.fileChooser().tableBrowseButton(), Qt::LeftButton);
  QTest::mouseClick(w.startButton(), Qt::LeftButton);
  QVERIFY2(messages.isEmpty(), qPrintable(messages.join('|')));
  QCOMPARE(w.statisticsWindow(), nullptr);

  QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
  StatisticsWindow* stats = w.statisticsWindow();
  QVERIFY(stats && stats->isVisible());
  QTableWidget* table = stats->statisticsPane->table;
  QTRY_VERIFY(!stats->busy() && !stats->comparisonView->busy());
  QCOMPARE(table->rowCount(), 9 + 2 * 9);  // 9 overall rows, 9 per class
  QCOMPARE(table->item(0, StatisticsPane::ModelColumn)->text(), QStringLiteral("1"));
  QCOMPARE(table->item(0, StatisticsPane::ValueColumn)->text(), QStringLiteral("0.6667"));  // 4/6

  // A model switch in the main window carries over.
  QTest::mouseClick(w.modelBar().nextButton(), Qt::LeftButton);
  QTRY_VERIFY(!stats->busy());
  QCOMPARE(table->item(0, StatisticsPane::ModelColumn)->text(), QStringLiteral("2"));
  QCOMPARE(table->item(0, StatisticsPane::ValueColumn)->text(), QStringLiteral("0.8333"));  // 5/6

  // An agreement cell is browsed with the main window's structure viewer.
  ModelComparisonView* compare = stats->comparisonView;
  QCOMPARE(compare->cellButtons[2]->text(), QStringLiteral("Only B right\n2"));
  QTest::mouseClick(compare->cellButtons[2], Qt::LeftButton);
  QCOMPARE(w.structureView()->file().molecule().atomCount(), 4);
  // The window follows the agreement cell as its selection: record line, browse keys, Cell pane.
  QCOMPARE(w.browseBar().recordLabel()->text(),
           QStringLiteral("Looking at Record: 4 ( 1 of 2 of Only B right ) Confidence: 0.9"));
  QCOMPARE(w.cellGridPane()->grid()->count(), 2);
  QCOMPARE(compare->positionLabel->text(), QStringLiteral("Only B right: 1 of 2 (compound 4)"));
  compare->nextButton->click();
  QCOMPARE(w.structureView()->file().molecule().atomCount(), 5);
  QCOMPARE(compare->positionLabel->text(), QStringLiteral("Only B right: 2 of 2 (compound 5)"));
  QTest::keyClick(&w, Qt::Key_Home);
  QCOMPARE(w.structureView()->file().molecule().atomCount(), 4);
  QCOMPARE(w.browseBar().recordLabel()->text(),
           QStringLiteral("Looking at Record: 4 ( 1 of 2 of Only B right ) Confidence: 0.9"));
  QCOMPARE(compare->positionLabel->text(), QStringLiteral("Only B right: 1 of 2 (compound 4)"));
  QVERIFY2(!compare->cellButtons[3]->isEnabled(), "no compound is wrong under both");
  // "Selection only": the grid counts the agreement cell under model 2, 5 in [0, 0] and 4 in
  // [1, 1], where the whole matrix has 2 and 5 in [0, 0].
  const MatrixGrid* counts = w.matrixPanel()->grid();
  QCOMPARE(counts->cellText(1, 1), QStringLiteral("2"));
  w.matrixPanel()->setSelectionOnly(true);
  const QStringList onlyB = {counts->cellText(1, 1), counts->cellText(2, 1), counts->cellText(1, 2),
                             counts->cellText(2, 2), counts->cellText(1, 3), counts->cellText(2, 3)};
  QCOMPARE(onlyB, (QStringList{"1", "0", "0", "1", "0", "0"}));
  // A matrix cell becomes the selection: the comparison browses nothing any more.
  MatrixGrid* g = w.matrixPanel()->grid();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 1)).center());
  QCOMPARE(compare->positionLabel->text(), QString());
  QVERIFY(!compare->cellButtons[2]->isChecked());
  QVERIFY(w.browseBar().recordLabel()->text().contains("of Cell[0, 0]"));
  QCOMPARE(counts->cellText(1, 1), QStringLiteral("2"));  // a matrix cell is no list
  setMessageHook({});
  OpenDialog::setExecHook({});
}

QTEST_MAIN(TestStatistics)
#include "statistics_test.moc"
