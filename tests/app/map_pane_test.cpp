// The Map pane on a small table of two chemical series: the map is made in the background, one
// point per compound, the two series apart; the colours follow the model, a rubber band selects,
// a matrix cell's compounds stand out, and a new table clears the map.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "map_pane.h"
#include "session_controller.h"
#include "window_fixtures.h"

namespace {

// Alkanols and chlorobenzenes; the model gets every chlorobenzene wrong.
const char* Table =
    "id,smiles,y_true,pred\n"
    "a1,CCO,a,a\na2,CCCO,a,a\na3,CCCCO,a,a\na4,CCCCCO,a,a\na5,CC(C)CO,a,a\na6,CCC(C)O,a,a\n"
    "b1,Clc1ccccc1,b,a\nb2,Clc1ccc(Cl)cc1,b,a\nb3,Cc1ccc(Cl)cc1,b,a\nb4,Clc1cccc(Cl)c1,b,a\n"
    "b5,CCc1ccc(Cl)cc1,b,a\nb6,Clc1ccc(Br)cc1,b,b\n";

}  // namespace

class TestMapPane : public QObject {
  Q_OBJECT

  QTemporaryDir Dir;
  std::unique_ptr<app::SessionController> C;
  std::unique_ptr<app::MapPane> Pane;

  bool Start(const char* text) {
    const QString path = Dir.filePath(QStringLiteral("t.csv"));
    WriteText(path, text);
    return C->start([&](results::AnalysisSession& s) {
      std::vector<std::string> lines;
      results::StringsSink sink(lines);
      return s.start(QFile::encodeName(path).toStdString(), results::TableFormat::Csv, std::nullopt, sink);
    });
  }

  bool MapShown() {
    QSignalSpy ready(Pane.get(), &app::MapPane::mapReady);
    Pane->resize(400, 300);
    Pane->show();
    return Pane->hasMap() || ready.wait(60000);
  }

private slots:
  void init() {
    C = std::make_unique<app::SessionController>();
    Pane = std::make_unique<app::MapPane>(*C);
  }
  void cleanup() {
    Pane.reset();
    C.reset();
  }

  void mapsEveryCompoundWithTheSeriesApart() {
    QVERIFY(Start(Table));
    QVERIFY(!Pane->hasMap());  // not shown yet: nothing computed
    QVERIFY(MapShown());
    QCOMPARE(Pane->xs().size(), std::size_t{12});
    for (std::size_t i = 0; i < 12; ++i) QVERIFY(std::isfinite(Pane->xs()[i]) && std::isfinite(Pane->ys()[i]));
    // Each compound's nearest point on the map is of its own series.
    int same = 0;
    for (std::size_t i = 0; i < 12; ++i) {
      std::size_t nearest = i;
      double best = INFINITY;
      for (std::size_t j = 0; j < 12; ++j) {
        if (j == i) continue;
        const double d = std::hypot(Pane->xs()[i] - Pane->xs()[j], Pane->ys()[i] - Pane->ys()[j]);
        if (d < best) best = d, nearest = j;
      }
      same += (i < 6) == (nearest < 6);
    }
    QVERIFY2(same >= 11, qPrintable(QString::number(same)));
  }

  void coloursSelectionAndANewTable() {
    QVERIFY(Start(Table));
    QVERIFY(MapShown());
    // Right and wrong under the model: b1..b5 wrong.
    int wrong = 0;
    for (std::size_t i = 0; i < 12; ++i) wrong += Pane->colourOf(i) == QColor(214, 39, 40);
    QCOMPARE(wrong, 5);
    Pane->setColouring(app::MapPane::Colouring::Experimental);
    QVERIFY(Pane->colourOf(0) != Pane->colourOf(11));
    QCOMPARE(Pane->colourOf(0), Pane->colourOf(5));
    // By cell: a right, b wrong (b as a) and b right (b6) are three colours.
    Pane->setColouring(app::MapPane::Colouring::Cell);
    QCOMPARE(Pane->colourOf(0), Pane->colourOf(5));
    QCOMPARE(Pane->colourOf(6), Pane->colourOf(10));
    QVERIFY(Pane->colourOf(0) != Pane->colourOf(6) && Pane->colourOf(6) != Pane->colourOf(11) &&
            Pane->colourOf(0) != Pane->colourOf(11));

    // A matrix cell: experimental b predicted a, its five compounds stand out.
    QVERIFY(C->selectCell(1, 0));
    int lit = 0;
    for (std::size_t i = 0; i < 12; ++i) lit += Pane->highlighted()[i];
    QCOMPARE(lit, 5);
    QVERIFY(Pane->highlighted()[6] && !Pane->highlighted()[11]);
    // The cell's first compound is current, and ringed.
    QCOMPARE(Pane->ringed(), C->currentCompound());
    QVERIFY(C->next());
    QCOMPARE(Pane->ringed(), C->currentCompound());

    // A box around every point selects them all, in table order.
    QVERIFY(Pane->selectInRect(QRectF(-1e6, -1e6, 2e6, 2e6)));
    QCOMPARE(C->selectionName(), QStringLiteral("Map"));
    QCOMPARE(C->selection().size(), 12);
    QCOMPARE(C->currentCompound(), 0);
    // A box around a1's point alone.
    const QRectF around(Pane->xs()[0] - 1e-4, Pane->ys()[0] - 1e-4, 2e-4, 2e-4);
    QVERIFY(Pane->selectInRect(around));
    QCOMPARE(C->selection().compounds().front(), 0);
    QVERIFY(!Pane->selectInRect(QRectF(1e6, 1e6, 1, 1)));  // nothing there: the selection stays

    // A new table clears the map; shown, it is made again.
    QVERIFY(Start(Table));
    QVERIFY(Pane->hasMap() || Pane->computing() || Pane->xs().empty());
    QSignalSpy ready(Pane.get(), &app::MapPane::mapReady);
    QVERIFY(Pane->hasMap() || ready.wait(60000));
    QCOMPARE(Pane->xs().size(), std::size_t{12});
  }

  void aTableWithoutStructuresHasNoMap() {
    QVERIFY(Start("y_true,pred\na,a\nb,a\n"));
    Pane->show();
    QVERIFY(!Pane->computing());
    QVERIFY(!Pane->hasMap());
    QVERIFY2(Pane->statusText().contains(QStringLiteral("No structures")), qPrintable(Pane->statusText()));
  }
};

QTEST_MAIN(TestMapPane)
#include "map_pane_test.moc"
