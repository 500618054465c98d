// The Map pane on a small table of two chemical series: the map is made in the background, one
// point per compound, the two series apart; the colours follow the model, a rubber band selects,
// a matrix cell's compounds stand out, and a new table clears the map. Pointing at a point shows
// its structure and id; a free-hand lasso selects the points inside its outline.
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "map_pane.h"
#include "map_plot.h"
#include "qpainter_canvas.h"
#include "session_controller.h"
#include "table_chemistry.h"
#include "window_fixtures.h"

namespace {

const char* const Table = TwoSeriesTable;

}  // namespace

class TestMapPane : public QObject {
  Q_OBJECT

  QTemporaryDir Dir;
  std::unique_ptr<app::SessionController> C;
  std::unique_ptr<app::TableChemistry> Chem;
  std::unique_ptr<app::MapPane> Pane;

  bool Start(const char* text) { return StartCsv(*C, Dir, QString::fromUtf8(text)); }

  bool MapShown() {
    QSignalSpy ready(Pane.get(), &app::MapPane::mapReady);
    Pane->resize(400, 300);
    Pane->show();
    return Pane->hasMap() || ready.wait(60000);
  }

  // A pixel of the view that names compound i when pointed at, if there is one.
  std::optional<QPoint> PixelOf(std::size_t i) {
    app::MapView* v = Pane->view();
    const QPoint at = v->toPixel(Pane->xs()[i], Pane->ys()[i]).toPoint();
    if (!v->rect().contains(at) || v->pointAt(at) != i) return std::nullopt;
    return at;
  }

  // A pixel of the view with no point near it.
  QPoint EmptyPixel() {
    app::MapView* v = Pane->view();
    for (int y = 2; y < v->height(); y += 7)
      for (int x = 2; x < v->width(); x += 7)
        if (!v->pointAt(QPoint(x, y))) return {x, y};
    return {-1, -1};
  }

  // The pointer moved over the view with no button down (QTest's moves without a button do not
  // reach an offscreen widget).
  static void Point(QWidget* v, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, v->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v, &move);
  }

  // Twelve points on a 4 x 3 grid: compound i at (i % 4, i / 4).
  void GridMap() {
    std::vector<float> x, y;
    for (int i = 0; i < 12; ++i) x.push_back(float(i % 4)), y.push_back(float(i / 4));
    Pane->setMap(std::move(x), std::move(y));
  }

  std::vector<std::int32_t> Selected() {
    const auto& c = C->selection().compounds();
    return {c.begin(), c.end()};
  }

private slots:
  void init() {
    C = std::make_unique<app::SessionController>();
    Chem = std::make_unique<app::TableChemistry>(*C);
    Pane = std::make_unique<app::MapPane>(*C, *Chem);
  }
  void cleanup() {
    Pane.reset();
    Chem.reset();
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

  // The tool's --map-image draws with the same colours and frames the map the same way.
  void colouredAndFramedAsTheToolsPicture() {
    QVERIFY(Start(Table));
    QVERIFY(MapShown());
    const results::PredictionTable& t = C->session().table();
    for (std::size_t i = 0; i < 12; ++i) {
      const results::Compound& c = t.compounds[i];
      const molview::Color plotted =
          c.predicted[0] == c.experimental ? molview::kMapRightColor : molview::kMapWrongColor;
      QCOMPARE(Pane->colourOf(i), molview::toQColor(plotted));
    }
    QCOMPARE(molview::toQColor(molview::kMapRightColor), QColor(44, 160, 44));
    // A row of points and a far one: the view shows the plot's bounds centred, the tighter axis
    // filled but for the view's margin.
    std::vector<float> x, y;
    for (int i = 0; i < 11; ++i) x.push_back(float(i)), y.push_back(float(i % 3));
    x.push_back(1000), y.push_back(1000);
    Pane->setMap(x, y);
    const std::optional<molview::MapBounds> b = molview::mapBounds(x, y);
    QVERIFY(b.has_value());
    app::MapView* v = Pane->view();
    const QPointF lo = v->toPixel(b->lowX, b->lowY), hi = v->toPixel(b->highX, b->highY);
    const double margin = 8, e = 1e-6;
    QVERIFY(lo.x() >= margin - e && hi.x() <= v->width() - margin + e);
    QVERIFY(hi.y() >= margin - e && lo.y() <= v->height() - margin + e);
    QVERIFY(qAbs(lo.x() - margin) < e || qAbs(hi.y() - margin) < e);
    QCOMPARE(lo.x() + hi.x(), double(v->width()));
    QCOMPARE(lo.y() + hi.y(), double(v->height()));
  }

  // What the view paints: a plain point a small square of its colour, a selected one a disc of
  // its colour in a dark ring, the current one ringed wide, white between.
  void pointsArePaintedInTheirColours() {
    QVERIFY(Start(Table));
    QVERIFY(MapShown());
    GridMap();
    QVERIFY(C->selectCell(1, 0));  // b1..b5, predicted wrong: compounds 6 to 10
    QCOMPARE(C->currentCompound(), 6);
    app::MapView* v = Pane->view();
    const QImage image = v->grab().toImage().convertToFormat(QImage::Format_RGB32);
    auto at = [&](std::size_t i, int dx, int dy) {
      const QPointF p = v->toPixel(Pane->xs()[i], Pane->ys()[i]);
      return QColor(image.pixel(int(p.x()) + dx, int(p.y()) + dy));
    };
    const QColor green(44, 160, 44), red(214, 39, 40);
    for (int d : {-1, 0, 1}) QCOMPARE(at(0, d, -d), green);  // a1: right, not selected
    QCOMPARE(at(0, 2, 0), QColor(Qt::white));
    QCOMPARE(at(11, 0, 1), green);                               // b6: right
    for (std::size_t i : {7, 8}) {
      QCOMPARE(at(i, 0, 0), red);
      QVERIFY2(at(i, 2, 0).lightness() < 100, qPrintable(at(i, 2, 0).name()));  // the dark ring
      QVERIFY2(at(i, 0, -2).lightness() < 100, qPrintable(at(i, 0, -2).name()));
      QCOMPARE(at(i, 6, 0), QColor(Qt::white));
    }
    QVERIFY(at(6, 7, 0).lightness() < 120);  // the current compound's wide ring
    QCOMPARE(at(5, 0, 0), green);           // a6 beside it, not selected
  }

  // Pointing at a point shows its structure and id, from SMILES or from an SD file; pointing
  // away, or leaving the view, hides them.
  void hoverShowsStructureAndId_data() {
    QTest::addColumn<bool>("sd");
    QTest::newRow("smiles") << false;
    QTest::newRow("sd file") << true;
  }
  void hoverShowsStructureAndId() {
    QFETCH(bool, sd);
    QStringList ids;
    if (sd) {
      // Records of 1 to 8 carbons in a row; each row names its record.
      WriteText(Dir.filePath(QStringLiteral("h.sdf")), SdFile(8));
      QString rows = QStringLiteral("#Classes 2\n");
      for (int k = 1; k <= 8; ++k) rows += QStringLiteral("%1 %2 0\n").arg(k).arg(k % 2), ids << QString::number(k);
      const QString path = Dir.filePath(QStringLiteral("h.txt"));
      WriteText(path, rows);
      QVERIFY(C->start([&](results::AnalysisSession& s) {
        std::vector<std::string> lines;
        results::StringsSink sink(lines);
        return s.start(QFile::encodeName(path).toStdString(), results::TableFormat::Tagged, std::nullopt, sink);
      }));
    } else {
      QVERIFY(Start(Table));
      ids = {"a1", "a2", "a3", "a4", "a5", "a6", "b1", "b2", "b3", "b4", "b5", "b6"};
    }
    QVERIFY(MapShown());
    app::MapView* v = Pane->view();
    app::MapHover* hover = v->hover();
    QVERIFY(!hover->isVisible());
    int shown = 0;
    for (std::size_t i = 0; i < Pane->xs().size(); ++i) {
      const std::optional<QPoint> at = PixelOf(i);
      if (!at) continue;  // another point on the same pixel
      Point(v, *at);
      QTRY_VERIFY(hover->isVisible());
      QCOMPARE(v->hovered(), std::optional<std::size_t>(i));
      QCOMPARE(hover->idText(), ids[int(i)]);
      QCOMPARE(hover->findChild<QLabel*>(QStringLiteral("mapHoverId"))->text(), ids[int(i)]);
      // A drawing: not empty, and not all one colour.
      const QImage picture = hover->picture().convertToFormat(QImage::Format_RGB32);
      QVERIFY(!picture.isNull());
      int inked = 0;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) inked += picture.pixel(x, y) != picture.pixel(0, 0);
      QVERIFY2(inked > 20, qPrintable(QString::number(inked)));
      ++shown;
    }
    QVERIFY2(shown >= 4, qPrintable(QString::number(shown)));
    // Away from every point: hidden.
    const QPoint empty = EmptyPixel();
    QVERIFY(empty.x() >= 0);
    Point(v, empty);
    QTRY_VERIFY(!hover->isVisible());
    QVERIFY(!v->hovered());
    // Back on a point, then out of the view: hidden.
    std::optional<QPoint> at;
    for (std::size_t i = 0; !at && i < Pane->xs().size(); ++i) at = PixelOf(i);
    Point(v, *at);
    QTRY_VERIFY(hover->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(v, &leave);
    QVERIFY(!hover->isVisible());
  }

  // The lasso's outline, not its box, decides: a U around the grid's bottom row and its two end
  // columns leaves the middle points of the upper rows out.
  void lassoSelectsInsideTheOutline() {
    QVERIFY(Start(Table));
    QVERIFY(MapShown());
    GridMap();
    const QPolygonF u{{-0.5, -0.5}, {3.5, -0.5}, {3.5, 2.5}, {2.5, 2.5}, {2.5, 0.5},
                      {0.5, 0.5},   {0.5, 2.5},  {-0.5, 2.5}};
    QVERIFY(Pane->selectInPolygon(u));
    QCOMPARE(C->selectionName(), QStringLiteral("Map"));
    QCOMPARE(Selected(), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 7, 8, 11}));
    QCOMPARE(C->currentCompound(), 0);
    // A triangle over 5, 6 and 10 alone.
    QVERIFY(Pane->selectInPolygon(QPolygonF{{0.8, 0.8}, {2.8, 0.8}, {2.2, 2.3}}));
    QCOMPARE(Selected(), (std::vector<std::int32_t>{5, 6, 10}));
    // An outline with nothing inside, or too few corners to hold any: the selection stays.
    QVERIFY(!Pane->selectInPolygon(QPolygonF{{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}}));
    QVERIFY(!Pane->selectInPolygon(QPolygonF{{-1, -1}, {5, 5}}));
    QCOMPARE(Selected(), (std::vector<std::int32_t>{5, 6, 10}));
  }

  // The outline drawn with the mouse: Shift + drag, or a plain drag with the Lasso box on;
  // without either, a plain drag is a box from press to release.
  void lassoDrawnWithTheMouse_data() {
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("lassoBox");
    QTest::addColumn<QPolygonF>("path");
    QTest::addColumn<std::vector<std::int32_t>>("expected");
    // Inside the view: the fit leaves a tenth of the points' span and a few pixels around them.
    const QPolygonF u{{-0.25, -0.25}, {3.25, -0.25}, {3.25, 2.25}, {2.5, 2.25}, {2.5, 0.5}, {0.5, 0.5}, {0.5, 2.25}, {-0.2, 2.25}};
    const std::vector<std::int32_t> inU{0, 1, 2, 3, 4, 7, 8, 11};
    QTest::newRow("shift") << true << false << u << inU;
    QTest::newRow("lasso box") << false << true << u << inU;
    QTest::newRow("plain drag: a box") << false << false << QPolygonF{{-0.25, -0.25}, {2.2, 1.2}, {1.5, 1.4}}
                                       << std::vector<std::int32_t>{0, 1, 4, 5};
  }
  void lassoDrawnWithTheMouse() {
    QFETCH(bool, shift);
    QFETCH(bool, lassoBox);
    QFETCH(QPolygonF, path);
    QFETCH(std::vector<std::int32_t>, expected);
    QVERIFY(Start(Table));
    QVERIFY(MapShown());
    GridMap();
    QCOMPARE(Pane->findChild<QCheckBox*>(QStringLiteral("mapLasso"))->isChecked(), false);
    Pane->setLassoMode(lassoBox);
    app::MapView* v = Pane->view();
    QVERIFY(C->selectCell(0, 0));
    const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    // Corners, and steps between them, as a hand drags.
    QTest::mousePress(v, Qt::LeftButton, mods, v->toPixel(path[0].x(), path[0].y()).toPoint());
    for (int k = 1; k < path.size(); ++k)
      for (int s = 1; s <= 4; ++s) {
        const QPointF p = path[k - 1] + (path[k] - path[k - 1]) * (s / 4.0);
        QTest::mouseMove(v, v->toPixel(p.x(), p.y()).toPoint());
      }
    QTest::mouseRelease(v, Qt::LeftButton, mods, v->toPixel(path.back().x(), path.back().y()).toPoint());
    QCOMPARE(C->selectionName(), QStringLiteral("Map"));
    QCOMPARE(Selected(), expected);
    // A click is no lasso: the selection stays.
    QTest::mouseClick(v, Qt::LeftButton, Qt::ShiftModifier, v->toPixel(1, 1).toPoint());
    QCOMPARE(Selected(), expected);
  }

  void laysOutTheTablesOneSetOfFingerprints() {
    // The map asks the table's chemistry, so the other panes find the fingerprints made...
    QVERIFY(Start(Table));
    QSignalSpy made(Chem.get(), &app::TableChemistry::ready);
    QVERIFY(MapShown());
    QVERIFY(Chem->hasFingerprints());
    QCOMPARE(made.size(), 1);
    // ... and lays out those another pane had made, without a second pass over the structures.
    Pane->hide();
    QVERIFY(Start(Table));
    Chem->request();
    QVERIFY(made.wait(60000));
    made.clear();
    QVERIFY(MapShown());
    QCOMPARE(made.size(), 0);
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
