// The Neighbours pane on a small table of two chemical series: the current compound's nearest
// compounds with RDKit's similarities (ties in table order), a click making one current among
// its neighbours, a training set's nearest compounds and the domain, and what the pane says when
// it cannot help.
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "neighbours_pane.h"
#include "session_controller.h"
#include "structure_grid.h"
#include "table_chemistry.h"
#include "window_fixtures.h"

namespace {

const char* const Table = TwoSeriesTable;

struct Expected {
  std::size_t index;
  double similarity;  // RDKit's BulkTanimotoSimilarity on GetMorganFingerprintAsBitVect(m, 2, 2048)
};

}  // namespace

class TestNeighboursPane : public QObject {
  Q_OBJECT

  QTemporaryDir Dir;
  std::unique_ptr<app::SessionController> C;
  std::unique_ptr<app::TableChemistry> Chem;
  std::unique_ptr<app::NeighboursPane> Pane;

  // Shows the pane and waits for the fingerprints.
  bool Fingerprinted() {
    QSignalSpy ready(Chem.get(), &app::TableChemistry::ready);
    Pane->resize(420, 300);
    Pane->show();
    return Chem->hasFingerprints() || ready.wait(60000);
  }

  bool Trained(const QString& text, const QString& labelColumn = {}) {
    const QString path = Dir.filePath(QStringLiteral("train.csv"));
    WriteText(path, text);
    QSignalSpy ready(Chem.get(), &app::TableChemistry::trainingReady);
    Pane->loadTraining(path, labelColumn);
    return ready.wait(60000);
  }

private slots:
  void init() {
    C = std::make_unique<app::SessionController>();
    Chem = std::make_unique<app::TableChemistry>(*C);
    Pane = std::make_unique<app::NeighboursPane>(*C, *Chem);
  }
  void cleanup() {
    Pane.reset();
    Chem.reset();
    C.reset();
  }

  void nearestAsRdkitGivesThem() {
    QVERIFY(StartCsv(*C, Dir, Table));
    QVERIFY(Chem->hasStructures());
    QVERIFY(!Chem->hasFingerprints());  // nothing computed before the pane shows
    QVERIFY(Fingerprinted());
    const struct {
      const char* id;
      std::vector<Expected> nearest;
    } cases[] = {
        {"a1", {{1, 0.5556}, {2, 0.4167}, {3, 0.3846}, {4, 0.3636}, {5, 0.3333}}},
        // b3 and b6 tie: table order.
        {"b1", {{7, 0.5833}, {9, 0.5333}, {8, 0.4118}, {11, 0.4118}, {10, 0.35}}},
    };
    for (const auto& c : cases) {
      QVERIFY(C->goToCompound(c.id));
      const auto& got = Pane->neighbours();
      QCOMPARE(got.size(), c.nearest.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].index, c.nearest[i].index);
        QVERIFY2(std::abs(got[i].similarity - c.nearest[i].similarity) < 5e-5, c.id);
      }
      QCOMPARE(Pane->grid()->count(), 6);  // the compound itself first
      QVERIFY(Pane->statusText().contains(QString::fromUtf8(c.id)));
    }
    // The grid's captions name the compound, then each neighbour with its similarity, and their
    // classes under the model.
    QCOMPARE(Pane->grid()->source()->caption(0).value(0), QStringLiteral("b1  current"));
    const QStringList caption = Pane->grid()->source()->caption(1);
    QCOMPARE(caption.value(0), QStringLiteral("b2  0.5833"));
    QCOMPARE(caption.value(1), QStringLiteral("b / a"));
    Pane->setK(2);
    QCOMPARE(Pane->neighbours().size(), std::size_t{2});
  }

  void aClickMakesANeighbourCurrentAmongThem() {
    QVERIFY(StartCsv(*C, Dir, Table));
    QVERIFY(Fingerprinted());
    QVERIFY(C->goToCompound("b1"));
    QVERIFY(Pane->choose(2));  // b4, the second neighbour
    QCOMPARE(C->selectionName(), QStringLiteral("Neighbours of b1"));
    QCOMPARE(C->selection().compounds(), (std::vector<std::int32_t>{6, 7, 9, 8, 11, 10}));
    QCOMPARE(C->currentCompound(), 9);
    // The pane now shows the neighbours of the one chosen.
    QVERIFY(Pane->statusText().contains(QStringLiteral("b4")));
    QVERIFY(std::none_of(Pane->neighbours().begin(), Pane->neighbours().end(),
                         [](const molview::Neighbour& n) { return n.index == 9; }));
    QVERIFY(!Pane->choose(6));  // past the list: nothing changes
    QCOMPARE(C->currentCompound(), 9);
    // The compound itself: its neighbours become the selection, it stays current.
    QVERIFY(Pane->choose(0));
    QCOMPARE(C->selectionName(), QStringLiteral("Neighbours of b4"));
    QCOMPARE(C->currentCompound(), 9);
    QCOMPARE(C->selection().compounds().front(), 9);
  }

  void aTrainingSetGivesNeighboursAndTheDomain() {
    QVERIFY(StartCsv(*C, Dir, Table));
    QVERIFY(Fingerprinted());
    QVERIFY(Trained(QStringLiteral("name,smiles,label\nt1,OCCCO,a\nt2,c1ccccc1Br,b\nt3,CCN,a\n")));
    QVERIFY(C->goToCompound("a1"));
    // Largest similarity of CCO to the training set: CCN, 0.3333 as RDKit gives it.
    QVERIFY(std::abs(Pane->domainSimilarity() - 0.3333) < 5e-5);
    QCOMPARE(Pane->trainingNeighbours().size(), std::size_t{3});
    QCOMPARE(Pane->trainingNeighbours()[0].index, std::size_t{2});
    QCOMPARE(Pane->trainingNeighbours()[1].index, std::size_t{0});
    QCOMPARE(Pane->trainingGrid()->source()->caption(0),
             (QStringList{QStringLiteral("t3  0.3333"), QStringLiteral("a")}));
    QCOMPARE(Pane->domain(), QStringLiteral("in domain"));
    Pane->setDomainSimilarity(0.35);
    QCOMPARE(Pane->domain(), QStringLiteral("outside the training domain"));
    QVERIFY(Pane->statusText().contains(QStringLiteral("outside the training domain")));
    // The training set stays for the next table.
    QVERIFY(StartCsv(*C, Dir, Table));
    QVERIFY(Chem->hasTraining());
    // A label column not known by its name, named.
    QVERIFY(Trained(QStringLiteral("name,smiles,activity\nt1,CCO,x\n"), QStringLiteral("activity")));
    QVERIFY(C->goToCompound("a1"));
    QCOMPARE(Pane->domainSimilarity(), 1.0);
    QCOMPARE(Pane->trainingGrid()->source()->caption(0).value(1), QStringLiteral("x"));
  }

  void saysWhyItCannotHelp() {
    // A training file without a SMILES column is refused, and the pane says so.
    QVERIFY(StartCsv(*C, Dir, Table));
    QVERIFY(Fingerprinted());
    const QString bad = Dir.filePath(QStringLiteral("bad.csv"));
    WriteText(bad, QStringLiteral("name,activity\nt1,a\n"));
    QSignalSpy failed(Chem.get(), &app::TableChemistry::trainingFailed);
    Pane->loadTraining(bad);
    QVERIFY(failed.wait(30000));
    QVERIFY(!Chem->hasTraining());
    QVERIFY2(Pane->statusText().startsWith(QStringLiteral("The training set cannot be read")),
             qPrintable(Pane->statusText()));

    // A compound RDKit cannot read has no neighbours, and none lists it.
    QVERIFY(StartCsv(*C, Dir, QStringLiteral("id,smiles,y_true,pred\nx1,CCO,a,a\nx2,C1CC,a,a\nx3,CCCO,a,b\n")));
    QVERIFY(Fingerprinted());
    QVERIFY(C->goToCompound("x2"));
    QVERIFY(Pane->neighbours().empty());
    QVERIFY2(Pane->statusText().contains(QStringLiteral("RDKit cannot read")), qPrintable(Pane->statusText()));
    QVERIFY(C->goToCompound("x1"));
    QCOMPARE(Pane->neighbours().size(), std::size_t{1});

    // No structures at all.
    QVERIFY(StartCsv(*C, Dir, QStringLiteral("id,y_true,pred\n1,a,a\n2,b,a\n")));
    QVERIFY(!Chem->hasStructures());
    QVERIFY(Pane->statusText().startsWith(QStringLiteral("No structures")));
  }
};

QTEST_MAIN(TestNeighboursPane)
#include "neighbours_pane_test.moc"
