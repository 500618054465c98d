// The Slices pane on the example table: its rows are the tool's rows (`quillmark-report --slices`,
// run here) for every kind, model and min. size; a click on a bar selects exactly the slice's
// predicted compounds; the domain kind waits for a training set; the cliffs are the tool's
// `--cliffs` and a click selects the pair; a suspect click makes it current.
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "number_text.h"
#include "session_controller.h"
#include "slices.h"
#include "slices_pane.h"
#include "table_chemistry.h"
#include "window_fixtures.h"

namespace {

const QString Examples = QStringLiteral(QM_EXAMPLES_DIR);
const QString Demo = Examples + QStringLiteral("/demo.csv");
const QString Train = Examples + QStringLiteral("/demo-train.csv");

// The tool's output lines, header first; fails the test when it does not run.
QStringList Tool(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(QM_REPORT), args);
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    qWarning("%s %s: %s", QM_REPORT, qPrintable(args.join(' ')), p.readAllStandardError().constData());
    return {QStringLiteral("<the tool failed>")};
  }
  QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  return lines;
}

struct Row {
  const char* name;
  std::int64_t n, correct;
};

}  // namespace

class TestSlicesPane : public QObject {
  Q_OBJECT

  QTemporaryDir Dir;
  std::unique_ptr<app::SessionController> C;
  std::unique_ptr<app::TableChemistry> Chem;
  std::unique_ptr<app::SlicesPane> Pane;

  bool Start(const QString& path) {
    return C->start([&](results::AnalysisSession& s) {
      std::vector<std::string> lines;
      results::StringsSink sink(lines);
      return s.start(QFile::encodeName(path).toStdString(), results::TableFormat::Csv, std::nullopt, sink);
    });
  }
  bool StartText(const char* text) {
    const QString path = Dir.filePath(QStringLiteral("t.csv"));
    WriteText(path, QString::fromUtf8(text));
    return Start(path);
  }

  // Runs act, then waits until the slices are shown.
  bool SlicesAfter(const std::function<void()>& act) {
    QSignalSpy shown(Pane.get(), &app::SlicesPane::slicesShown);
    act();
    return Pane->slicesReady() || shown.wait(60000);
  }
  bool CliffsAfter(const std::function<void()>& act) {
    QSignalSpy shown(Pane.get(), &app::SlicesPane::cliffsShown);
    act();
    return Pane->cliffsReady() || shown.wait(60000);
  }

  // The rows as the tool prints them.
  QStringList ShownLines() const {
    QStringList lines{QString::fromStdString(results::sliceHeader())};
    for (const results::SliceRow& r : Pane->rows())
      lines << QString::fromStdString(results::sliceLine(C->session().currentModel(), r));
    return lines;
  }
  QStringList CliffLines() const {
    QStringList lines{QStringLiteral("id_a\tid_b\tsimilarity\texperimental_a\texperimental_b\tpredicted_a\tpredicted_b")};
    const QAbstractItemModel* m = Pane->cliffsView()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < m->columnCount(); ++c) cells << m->data(m->index(r, c)).toString();
      lines << cells.join('\t');
    }
    return lines;
  }
  void CheckRows(const std::vector<Row>& expected) {
    QCOMPARE(Pane->rows().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      QCOMPARE(Pane->rows()[i].name, std::string(expected[i].name));
      QCOMPARE(Pane->rows()[i].n, expected[i].n);
      QCOMPARE(Pane->rows()[i].correct, expected[i].correct);
    }
  }
  void Click(QTableView* view, int row) {
    const QRect r = view->visualRect(view->model()->index(row, 0));
    QVERIFY(r.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
  }

private slots:
  void init() {
    C = std::make_unique<app::SessionController>();
    Chem = std::make_unique<app::TableChemistry>(*C);
    Pane = std::make_unique<app::SlicesPane>(*C, *Chem);
    Pane->resize(422, 288);
  }
  void cleanup() {
    Pane.reset();
    Chem.reset();
    C.reset();
  }

  void rowsAreTheToolsForEveryKindModelAndSize() {
    QVERIFY(Start(Demo));
    QVERIFY(!Chem->computing());  // hidden: nothing asked for
    Pane->show();
    QVERIFY2(Pane->slicesStatus().startsWith(QStringLiteral("Reading the structures")), qPrintable(Pane->slicesStatus()));
    // Worked by hand: rf is wrong on 7, 8, 12 and 17; the benzene ring holds 1, 3, 4, 8, 13, 15.
    QVERIFY(SlicesAfter([] {}));
    CheckRows({{"(none)", 9, 6}, {"c1ccccc1", 6, 5}, {"(other)", 3, 3}});
    // Every kind after another, each asking the chemistry for its own descriptors.
    const std::pair<tools::SliceKind, const char*> kinds[] = {
        {tools::SliceKind::Scaffold, "scaffold"}, {tools::SliceKind::GenericScaffold, "generic_scaffold"},
        {tools::SliceKind::Weight, "mw"},         {tools::SliceKind::LogP, "logp"},
        {tools::SliceKind::Tpsa, "tpsa"},         {tools::SliceKind::HeavyAtoms, "heavy_atoms"},
    };
    for (const auto& [kind, name] : kinds)
      for (int model : {1, 3})
        for (int minSize : {5, 1}) {
          QVERIFY(C->selectModel(model - 1));
          QVERIFY(SlicesAfter([&, kind = kind] {
            Pane->setMinSize(minSize);
            Pane->setKind(kind);
          }));
          const QStringList tool = Tool({Demo, QStringLiteral("--model"), QString::number(model),
                                         QStringLiteral("--slices"), QString::fromLatin1(name),
                                         QStringLiteral("--min-size"), QString::number(minSize)});
          QCOMPARE(ShownLines(), tool);
          QVERIFY(tool.size() >= 2);  // a row at least: an empty pane cannot pass
        }
    // Worked by hand: knn predicts no 2, 9 or 13 and is wrong on 6, 17 and 18; aspirin and
    // caffeine alone have 10 heavy atoms or more.
    QCOMPARE(C->session().currentModel(), 2);
    Pane->setMinSize(5);
    CheckRows({{"[0,10)", 13, 10}, {"(other)", 2, 2}});
  }

  void aClickSelectsTheSlicesPredictedCompounds() {
    QVERIFY(Start(Demo));
    Pane->show();
    QVERIFY(SlicesAfter([] {}));
    CheckRows({{"(none)", 9, 6}, {"c1ccccc1", 6, 5}, {"(other)", 3, 3}});
    app::SliceBars* bars = Pane->bars();
    QTest::mouseClick(bars, Qt::LeftButton, {}, bars->rowRect(1).center());
    QCOMPARE(C->selectionName(), QStringLiteral("Slice c1ccccc1"));
    QCOMPARE(C->selection().compounds(), (std::vector<std::int32_t>{0, 2, 3, 7, 12, 14}));
    QCOMPARE(C->currentCompound(), 0);
    QCOMPARE(Pane->selectedSlice(), 1);
    // The pooled slice: pyridine, cyclohexane and caffeine, each a scaffold of its own.
    QTest::mouseClick(bars, Qt::LeftButton, {}, bars->rowRect(2).center());
    QCOMPARE(C->selectionName(), QStringLiteral("Slice (other)"));
    QCOMPARE(C->selection().compounds(), (std::vector<std::int32_t>{1, 13, 15}));
    // Below the last bar: nothing changes.
    QTest::mouseClick(bars, Qt::LeftButton, {}, bars->rowRect(3).center());
    QCOMPARE(C->selectionName(), QStringLiteral("Slice (other)"));

    // Another model: new rows; phenylacetylene (13) is no longer predicted, so not selected.
    QVERIFY(C->selectModel(2));
    QCOMPARE(Pane->selectedSlice(), -1);  // the model switch selected a matrix cell
    QVERIFY(Pane->slicesReady());
    CheckRows({{"(none)", 8, 5}, {"c1ccccc1", 5, 5}, {"(other)", 2, 2}});
    QVERIFY(Pane->selectSlice(1));
    QCOMPARE(C->selection().compounds(), (std::vector<std::int32_t>{0, 2, 3, 7, 14}));
    // At min. size 9 every slice is pooled.
    Pane->setMinSize(9);
    CheckRows({{"(other)", 15, 12}});
    QVERIFY(Pane->selectSlice(0));
    QCOMPARE(C->selection().size(), 15);
  }

  // Up and Down move the framed row, Return or Space chooses it; the keys start from the slice
  // already chosen and stop at the ends.
  void theKeysMoveBetweenTheBarsAndChooseOne() {
    QVERIFY(Start(Demo));
    Pane->show();
    QVERIFY(SlicesAfter([] {}));
    CheckRows({{"(none)", 9, 6}, {"c1ccccc1", 6, 5}, {"(other)", 3, 3}});
    app::SliceBars* bars = Pane->bars();
    bars->setFocus();
    QTest::keyClick(bars, Qt::Key_Down);
    QCOMPARE(bars->focusRow(), 0);
    QCOMPARE(Pane->selectedSlice(), -1);  // moving alone chooses nothing
    QTest::keyClick(bars, Qt::Key_Down);
    QTest::keyClick(bars, Qt::Key_Return);
    QCOMPARE(C->selectionName(), QStringLiteral("Slice c1ccccc1"));
    QCOMPARE(Pane->selectedSlice(), 1);
    for (int i = 0; i < 4; ++i) QTest::keyClick(bars, Qt::Key_Down);
    QCOMPARE(bars->focusRow(), 2);
    for (int i = 0; i < 4; ++i) QTest::keyClick(bars, Qt::Key_Up);
    QTest::keyClick(bars, Qt::Key_Space);
    QCOMPARE(C->selectionName(), QStringLiteral("Slice (none)"));
    QCOMPARE(Pane->selectedSlice(), 0);
    // Fewer rows: a row the keys were on beyond the last is forgotten.
    for (int i = 0; i < 2; ++i) QTest::keyClick(bars, Qt::Key_Down);
    QCOMPARE(bars->focusRow(), 2);
    Pane->setMinSize(10);
    CheckRows({{"(other)", 18, 14}});
    QCOMPARE(bars->focusRow(), -1);
    QTest::keyClick(bars, Qt::Key_Return);
    QCOMPARE(C->selectionName(), QStringLiteral("Slice (other)"));
  }

  void theDomainKindNeedsATrainingSet() {
    QVERIFY(Start(Demo));
    Pane->show();
    Pane->setKind(tools::SliceKind::Domain);
    QVERIFY(!Pane->slicesReady());
    QVERIFY(Pane->rows().empty());
    QVERIFY2(Pane->slicesStatus().contains(QStringLiteral("Neighbours")), qPrintable(Pane->slicesStatus()));
    QSignalSpy trained(Chem.get(), &app::TableChemistry::trainingReady);
    QVERIFY(SlicesAfter([&] { Chem->loadTraining(Train); }));
    QCOMPARE(trained.size(), 1);
    // As docs/why-and-map.md shows it.
    CheckRows({{"outside the training domain", 6, 4}, {"in domain", 12, 10}});
    QCOMPARE(ShownLines(), Tool({Demo, QStringLiteral("--slices"), QStringLiteral("domain"), QStringLiteral("--train"),
                                 Train}));
    QVERIFY(Pane->selectSlice(0));
    QCOMPARE(C->selectionName(), QStringLiteral("Slice outside the training domain"));
    QCOMPARE(C->selection().size(), 6);
    // The knn model's slices, as the tool gives them.
    QVERIFY(C->selectModel(2));
    QCOMPARE(ShownLines(), Tool({Demo, QStringLiteral("--model"), QStringLiteral("3"), QStringLiteral("--slices"),
                                 QStringLiteral("domain"), QStringLiteral("--train"), Train}));
    // The domain threshold is the window's one (the Neighbours tab's box): the slices follow it.
    QVERIFY(SlicesAfter([&] { Chem->setDomainSimilarity(0.25); }));
    QCOMPARE(ShownLines(), Tool({Demo, QStringLiteral("--model"), QStringLiteral("3"), QStringLiteral("--slices"),
                                 QStringLiteral("domain"), QStringLiteral("--train"), Train,
                                 QStringLiteral("--domain-similarity"), QStringLiteral("0.25")}));
  }

  void cliffsAreTheToolsAndAClickSelectsThePair() {
    QVERIFY(Start(Demo));
    Pane->show();
    QVERIFY(CliffsAfter([&] { Pane->setMode(app::SlicesPane::Mode::Cliffs); }));
    // None of the example's pairs is 0.7 alike.
    QVERIFY(Pane->cliffs().empty());
    QCOMPARE(Pane->cliffsView()->model()->rowCount(), 0);
    QVERIFY(CliffsAfter([&] { Pane->setSimilarity(0.35); }));
    const QStringList tool = Tool({Demo, QStringLiteral("--cliffs"), QStringLiteral("--similarity"), QStringLiteral("0.35")});
    QCOMPARE(CliffLines(), tool);
    QCOMPARE(tool.value(1), QStringLiteral("7\t11\t0.5000\thigh\tmedium\tmedium\tmedium"));
    // The svm model's predictions in the same pairs.
    QVERIFY(C->selectModel(1));
    QCOMPARE(CliffLines(), Tool({Demo, QStringLiteral("--model"), QStringLiteral("2"), QStringLiteral("--cliffs"),
                                 QStringLiteral("--similarity"), QStringLiteral("0.35")}));
    Click(Pane->cliffsView(), 1);
    QCOMPARE(C->selectionName(), QStringLiteral("Cliff 1 3"));
    QCOMPARE(C->selection().compounds(), (std::vector<std::int32_t>{0, 2}));
    QCOMPARE(C->currentCompound(), 0);
    Click(Pane->cliffsView(), 0);
    QCOMPARE(C->selectionName(), QStringLiteral("Cliff 7 11"));
    QCOMPARE(C->currentCompound(), 6);
    // A new table drops the pairs and searches its own.
    QVERIFY(CliffsAfter([&] { QVERIFY(StartText("id,smiles,class,pred\nx,CCO,a,a\ny,c1ccccc1,b,a\n")); }));
    QVERIFY(Pane->cliffs().empty());
  }

  void aSuspectClickMakesItCurrent() {
    // s1 and s5 are predicted confidently as the other class by both models; s3 by one model
    // only at 0.9; the models disagree on s4.
    QVERIFY(StartText("id,smiles,class,a_pred,a_proba,b_pred,b_proba\n"
                      "s1,CCO,x,y,0.95,y,0.97\n"
                      "s2,CCCO,x,x,0.99,x,0.99\n"
                      "s3,CCCCO,y,x,0.92,x,0.8\n"
                      "s4,CCN,y,x,0.99,y,0.99\n"
                      "s5,CCCN,y,x,0.93,x,0.91\n"));
    Pane->setMode(app::SlicesPane::Mode::Suspects);
    Pane->show();
    QTableView* view = Pane->suspectsView();
    QCOMPARE(view->model()->rowCount(), 2);
    QCOMPARE(view->model()->data(view->model()->index(1, 0)).toString(), QStringLiteral("s5"));
    QCOMPARE(view->model()->data(view->model()->index(1, 3)).toString(), QStringLiteral("0.91"));
    Click(view, 1);
    QCOMPARE(C->selectionName(), QStringLiteral("Suspect labels"));
    QCOMPARE(C->selection().compounds(), (std::vector<std::int32_t>{0, 4}));
    QCOMPARE(C->currentCompound(), 4);
    Pane->setMinConfidence(0.8);
    QCOMPARE(view->model()->rowCount(), 3);
    QCOMPARE(view->model()->data(view->model()->index(1, 0)).toString(), QStringLiteral("s3"));
    QCOMPARE(view->model()->data(view->model()->index(1, 2)).toString(), QStringLiteral("x"));
    Click(view, 0);
    QCOMPARE(C->selection().size(), 3);
    QCOMPARE(C->currentCompound(), 0);

    // Without confidences the list says so.
    QVERIFY(StartText("id,smiles,class,pred\nx,CCO,a,b\ny,CCCO,b,a\n"));
    QCOMPARE(view->model()->rowCount(), 0);
    QVERIFY2(Pane->suspectsStatus().contains(QStringLiteral("no confidences")), qPrintable(Pane->suspectsStatus()));
  }

  void anUnreadableStructureIsInNoSlice() {
    // c3 is no molecule RDKit reads: it has no descriptors, not 0 heavy atoms.
    QVERIFY(StartText("id,smiles,class,pred\n"
                      "c1,CCO,a,a\nc2,CCCO,a,b\nc3,C1CC,a,a\nc4,CCCCO,b,b\nc5,CCN,b,b\nc6,c1ccccc1O,b,a\n"));
    Pane->show();
    QVERIFY(SlicesAfter([&] {
      Pane->setMinSize(1);
      Pane->setKind(tools::SliceKind::HeavyAtoms);
    }));
    CheckRows({{"[0,10)", 5, 3}});
    QVERIFY(Pane->selectSlice(0));
    QCOMPARE(C->selection().compounds(), (std::vector<std::int32_t>{0, 1, 3, 4, 5}));
    QVERIFY2(Pane->slicesStatus().contains(QStringLiteral("1 without a structure RDKit reads")),
             qPrintable(Pane->slicesStatus()));
  }

  void aTableWithoutStructuresHasNoSlices() {
    QVERIFY(StartText("y_true,pred\na,a\nb,a\n"));
    Pane->show();
    QVERIFY(!Chem->computing());
    QVERIFY(Pane->rows().empty());
    QVERIFY2(Pane->slicesStatus().contains(QStringLiteral("no structures")), qPrintable(Pane->slicesStatus()));
  }
};

QTEST_MAIN(TestSlicesPane)
#include "slices_pane_test.moc"
