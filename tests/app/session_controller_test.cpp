// The window's controller without the window: what it tells the views, in which order, and what
// it holds after a Start that fails.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "session_controller.h"
#include "structure_file.h"
#include "table_structures.h"
#include "window_fixtures.h"

namespace {

// Three models of six compounds (exp, models 1 2 3).
const char* ThreeModels =
    "#Classes 2\n#Predictions 3\n"
    "1 0 0 1 0 0.9 0.6 0.7\n2 0 0 0 1 0.8 0.7 0.6\n3 1 1 1 0 0.7 0.8 0.9\n"
    "4 1 0 1 1 0.6 0.9 0.8\n5 0 1 0 ? 0.5 0.5 0.5\n6 1 1 1 1 0.95 0.6 0.6\n";

}  // namespace

class TestSessionController : public QObject {
  Q_OBJECT

  QTemporaryDir Dir;
  QStringList Events;
  std::unique_ptr<app::SessionController> C;

  QString Path(const QString& name) const { return Dir.filePath(name); }

  bool Start(const QString& table) {
    return C->start([&](results::AnalysisSession& s) {
      std::vector<std::string> lines;
      results::StringsSink sink(lines);
      return s.start(QFile::encodeName(table).toStdString(), results::TableFormat::Tagged, std::nullopt,
                     sink);
    });
  }

private slots:
  void init() {
    Events.clear();
    C = std::make_unique<app::SessionController>();
    const std::pair<void (app::SessionController::*)(), const char*> signals_[] = {
        {&app::SessionController::tableOpened, "opened"},
        {&app::SessionController::tableClosed, "closed"},
        {&app::SessionController::modelChanged, "model"},
        {&app::SessionController::selectionChanged, "selection"},
        {&app::SessionController::currentCompoundChanged, "compound"},
    };
    for (const auto& [signal, name] : signals_)
      connect(C.get(), signal, this, [this, name = QString::fromLatin1(name)] { Events << name; });
  }

  // A Start closes before it reads; the views hear of the new table, then of its first cell.
  void startTellsTheViewsInOrder() {
    WriteText(Path("m.txt"), ThreeModels);
    WriteText(Path("m.sdf"), SdFile(6));
    QVERIFY(Start(Path("m.txt")));
    QCOMPARE(Events, (QStringList{"closed", "opened", "selection", "compound"}));
    QVERIFY(C->structures() && C->structures()->sdFile());
    QCOMPARE(C->structures()->sdFile()->recordCount(), 6);
    QCOMPARE(C->origin(), app::SessionController::Origin::MatrixCell);
    QCOMPARE(C->currentId(), C->session().current().id);

    Events.clear();
    QVERIFY(C->selectModel(2));
    QCOMPARE(Events, (QStringList{"model", "selection", "compound"}));
    QVERIFY(!C->selectModel(3));
  }

  // A Start that fails: closed, then nothing; no table, no structures, no selection. A view
  // that kept the shared table of before still holds a whole one.
  void failedStartLeavesNothing() {
    WriteText(Path("m.txt"), ThreeModels);
    WriteText(Path("m.sdf"), SdFile(6));
    QVERIFY(Start(Path("m.txt")));
    const std::shared_ptr<const results::PredictionTable> kept = C->sharedTable();
    const std::weak_ptr<const tools::TableStructures> structures = C->structures();
    QVERIFY(C->selectCompounds("some", {0, 5}));
    WriteText(Path("bad.txt"), "#Classes 2\n1 0 0\n2 x 1\n");
    Events.clear();
    QVERIFY_THROWS_EXCEPTION(results::Error, Start(Path("bad.txt")));
    QCOMPARE(Events, QStringList{"closed"});
    QVERIFY(!C->session().isOpen());
    QVERIFY(structures.expired());
    QVERIFY(!C->sharedTable());
    QCOMPARE(C->currentCompound(), -1);
    QCOMPARE(C->origin(), app::SessionController::Origin::None);
    QVERIFY(!C->next() && !C->selectCell(0, 0) && !C->goToCompound("1"));
    QCOMPARE(kept->compounds.size(), 6u);
  }

  // Any set of compounds is browsed like a cell; a matrix cell keeps the session's cursor in step.
  void selectionsAreBrowsedAlike() {
    WriteText(Path("bare.txt"), ThreeModels);
    QVERIFY(Start(Path("bare.txt")));
    QVERIFY(!C->structures());  // no SD file beside the table
    Events.clear();
    QVERIFY(C->selectCompounds("Only B right", {3, 4}));
    QCOMPARE(Events, (QStringList{"selection", "compound"}));
    QCOMPARE(C->origin(), app::SessionController::Origin::List);
    QCOMPARE(C->selectionName(), QStringLiteral("Only B right"));
    QVERIFY(!C->selectedCell().valid());
    QCOMPARE(C->currentId(), 4);
    QVERIFY(C->next());
    QCOMPARE(C->currentId(), 5);
    QVERIFY(!C->next());
    QVERIFY(!C->selectCompounds("out of range", {2, 6}));
    QVERIFY(!C->selectCompounds("empty", {}));

    // Cell [1, 1] of model 1 holds compounds 3 and 6.
    QVERIFY(C->selectCell(1, 1));
    QCOMPARE(C->origin(), app::SessionController::Origin::MatrixCell);
    QCOMPARE(C->selection().size(), 2);
    QVERIFY(C->last());
    QCOMPARE(C->currentId(), C->session().current().id);
    QCOMPARE(C->session().positionInCell(), 2);
    QVERIFY(C->goToCompound("1"));
    QCOMPARE(C->currentId(), 1);
    QCOMPARE(C->selection().position() + 1, C->session().positionInCell());
  }
};

QTEST_MAIN(TestSessionController)
#include "session_controller_test.moc"
