// The window grown and driven by keys, files and drops: the layout at the default size and
// larger, the proportion views, the curves pane, the keys, the command line, drops, recent
// tables and exports. Offscreen, with the settings in a folder of the test's own.
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QShortcut>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "browse_bar.h"
#include "cell_grid_pane.h"
#include "curve_view.h"
#include "curves_pane.h"
#include "file_chooser.h"
#include "help_overlay.h"
#include "main_window.h"
#include "matrix_grid.h"
#include "matrix_panel.h"
#include "memo_panel.h"
#include "model_bar.h"
#include "model_list.h"
#include "quillmark_app.h"
#include "structure_grid.h"
#include "structure_view.h"
#include "window_fixtures.h"

using app::HelpOverlay;
using app::MainWindow;
using app::MatrixGrid;
using app::OpenDialog;
using app::QuillmarkApp;
using app::setMessageHook;

namespace {

// Class 0: predicted 0 / 1 / nothing for 50 / 5 / 2 compounds; class 1: predicted 0 / 1 for
// 3 / 42. Cell [0][1] holds 51..55, least confident first: 52, 54, 53, 55, 51.
QString TwoClassTable() {
  QString s = QStringLiteral("#Classes 2\n#Predictions 2\n");
  auto line = [&s](int id, int exp, const QString& pred, const QString& conf) {
    s += QStringLiteral("%1 %2 %3 %3 %4 %4\n").arg(id).arg(exp).arg(pred, conf);
  };
  for (int id = 1; id <= 50; ++id) line(id, 0, "0", "0.9");
  const char* c01[] = {"0.9", "0.5", "0.7", "0.6", "0.8"};
  for (int i = 0; i < 5; ++i) line(51 + i, 0, "1", c01[i]);
  line(56, 0, "?", "0.4");
  line(57, 0, "?", "0.4");
  for (int id = 58; id <= 60; ++id) line(id, 1, "0", "0.6");
  for (int id = 61; id <= 102; ++id) line(id, 1, "1", "0.95");
  return s;
}

// Six classes, compound counts up to five digits so the columns need their room: each class
// has 10000 + k compounds predicted right and one taken for the next class.
QString SixClassTable() {
  QString s = QStringLiteral("#Classes 6\n");
  int id = 1;
  for (int k = 0; k < 6; ++k) {
    for (int i = 0; i < 10000 + k; ++i) s += QStringLiteral("%1 %2 %2\n").arg(id++).arg(k);
    s += QStringLiteral("%1 %2 %3\n").arg(id++).arg(k).arg((k + 1) % 6);
  }
  return s;
}

}  // namespace

class TestWindowGrowth : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> Dir;
  std::unique_ptr<MainWindow> Frm;
  QStringList Messages;
  QStringList Answers;

  QString Path(const QString& name) const { return Dir->filePath(name); }
  QRect CellRect(int col, int row) const {
    MatrixGrid* g = Frm->matrixPanel()->grid();
    return g->visualRect(g->model()->index(row, col));
  }
  void ClickCell(int col, int row) {
    QTest::mouseClick(Frm->matrixPanel()->grid()->viewport(), Qt::LeftButton, {},
                      CellRect(col, row).center());
  }
  void OpenTwoClasses() {
    WriteText(Path("set.txt"), TwoClassTable());
    WriteText(Path("set.sdf"), SdFile(102));
    QVERIFY(Frm->fileChooser().chooseTable(Path("set.txt")));
    QTest::mouseClick(Frm->startButton(), Qt::LeftButton);
    QVERIFY2(Frm->session().isOpen(), qPrintable(Messages.join('|')));
  }
  QList<QWidget*> Controls() const {
    return {Frm->fileChooser().tableEdit(),
            Frm->fileChooser().tableBrowseButton(),
            Frm->fileChooser().structureEdit(),
            Frm->fileChooser().structureBrowseButton(),
            Frm->matrixPanel(),
            Frm->matrixPanel()->grid(),
            Frm->matrixPanel()->gridViewBox(),
            Frm->modelBar().previousButton(),
            Frm->modelBar().list(),
            Frm->modelBar().nextButton(),
            Frm->modelBar().voteButton(),
            Frm->structurePanel(),
            Frm->structureView(),
            Frm->browseBar().recordLabel(),
            Frm->browseBar().goToEdit(),
            Frm->browseBar().firstButton(),
            Frm->browseBar().previousButton(),
            Frm->browseBar().goToButton(),
            Frm->browseBar().nextButton(),
            Frm->browseBar().lastButton(),
            Frm->quitButton(),
            Frm->startButton(),
            Frm->memoPanel().memo(),
            Frm->memoPanel().clearButton(),
            Frm->paneTabs(),
            Frm->curvesPane()};
  }
  QString Record() const { return Frm->browseBar().recordLabel()->text(); }

private slots:
  void init() {
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Dir->filePath("settings"));
    Messages.clear();
    Answers.clear();
    setMessageHook([this](const QString& m) { Messages << m; });
    OpenDialog::setExecHook([this](OpenDialog& d) {
      if (Answers.isEmpty()) return false;
      d.setFileName(Answers.takeFirst());
      return true;
    });
    Frm = std::make_unique<MainWindow>();
    Frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(Frm.get()));
  }
  void cleanup() {
    Frm.reset();
    setMessageHook({});
    OpenDialog::setExecHook({});
    Dir.reset();
  }

  // At the default size the controls stand where they always have; a larger window gives its
  // room to the matrix panel, the panes and the memo and moves the rest along; back at the
  // default size everything is where it was.
  void growsAndShrinksBack() {
    OpenTwoClasses();
    QCOMPARE(Frm->size(), MainWindow::kDefaultSize);
    QCOMPARE(Frm->fileChooser().tableEdit()->geometry(), QRect(8, 8, 382, 25));
    QCOMPARE(Frm->matrixPanel()->geometry(), QRect(8, 80, 422, 168));
    QCOMPARE(Frm->matrixPanel()->grid()->geometry(), QRect(72, 43, 304, 114));
    QCOMPARE(Frm->structureView()->geometry(), QRect(8, 293, 422, 288));
    QCOMPARE(Frm->memoPanel().memo()->geometry(), QRect(446, 8, 373, 661));
    QCOMPARE(Frm->memoPanel().clearButton()->geometry(), QRect(657, 676, 162, 34));
    QHash<QWidget*, QRect> before;
    for (QWidget* w : Controls()) before[w] = w->geometry();

    // A pane added later shares the viewer's place and grows with it.
    auto* extra = new QWidget;
    const int tabsBefore = Frm->paneTabs()->count();
    Frm->addPane(QStringLiteral("Statistics"), extra);
    QCOMPARE(Frm->paneTabs()->count(), tabsBefore + 1);
    QCOMPARE(extra->geometry(), Frm->structureView()->geometry());
    QVERIFY(!extra->isVisible());

    Frm->resize(1280, 800);
    QCOMPARE(Frm->size(), QSize(1280, 800));
    QCOMPARE(extra->geometry(), Frm->structureView()->geometry());
    Frm->paneTabs()->setCurrentIndex(tabsBefore);
    QVERIFY(extra->isVisible() && !Frm->structureView()->isVisible() && !Frm->curvesPane()->isVisible());
    Frm->paneTabs()->setCurrentIndex(0);
    // Added to a window already enlarged, a pane takes the viewer's present place at once.
    auto* late = new QWidget;
    Frm->addPane(QStringLiteral("Comparison"), late);
    QCOMPARE(late->geometry(), Frm->structureView()->geometry());
    // Taller, the tabs take a normal size and stand on the viewer's top edge, at its left, wide
    // enough for all four.
    QCOMPARE(Frm->paneTabs()->geometry().bottom() + 1, Frm->structureView()->geometry().top());
    QCOMPARE(Frm->paneTabs()->geometry().left(), Frm->structureView()->geometry().left());
    QVERIFY(Frm->paneTabs()->height() >= 24 && Frm->paneTabs()->height() > before[Frm->paneTabs()].height());
    QVERIFY(Frm->paneTabs()->width() >= Frm->paneTabs()->sizeHint().width());
    QVERIFY(Frm->paneTabs()->geometry().top() > Frm->modelBar().list()->geometry().bottom());
    const QList<QWidget*> growing = {Frm->matrixPanel(), Frm->matrixPanel()->grid(), Frm->structureView(),
                                     Frm->curvesPane(), Frm->memoPanel().memo()};
    for (QWidget* w : growing) {
      QVERIFY2(w->width() > before[w].width() && w->height() > before[w].height(),
               qPrintable(w->objectName()));
    }
    QCOMPARE(Frm->structurePanel()->geometry(), Frm->structureView()->geometry());
    QCOMPARE(Frm->curvesPane()->geometry(), Frm->structureView()->geometry());
    // Buttons keep their size; nothing leaves the window or runs into the memo.
    for (QWidget* w : Controls()) {
      if (w->parentWidget() != Frm.get()) continue;
      QVERIFY2(Frm->rect().contains(w->geometry()), qPrintable(w->objectName()));
      if (qobject_cast<QPushButton*>(w)) QCOMPARE(w->size(), before[w].size());
      if (w != Frm->memoPanel().memo() && w != Frm->memoPanel().clearButton())
        QVERIFY2(w->geometry().right() < Frm->memoPanel().memo()->geometry().left(),
                 qPrintable(w->objectName()));
    }
    QVERIFY(Frm->memoPanel().clearButton()->geometry().top() > Frm->memoPanel().memo()->geometry().bottom());
    QCOMPARE(Frm->memoPanel().clearButton()->geometry().right(), Frm->memoPanel().memo()->geometry().right());

    Frm->resize(MainWindow::kDefaultSize);
    // The tab bar widened for the panes added above; it keeps its row and right edge.
    for (QWidget* w : Controls())
      if (w != Frm->browseBar().recordLabel() && w != Frm->paneTabs()) QCOMPARE(w->geometry(), before[w]);
    QCOMPARE(Frm->paneTabs()->geometry().bottomRight(), before[Frm->paneTabs()].bottomRight());
    // Never smaller than the form the controls are placed for.
    QCOMPARE(Frm->minimumSize(), MainWindow::kDefaultSize);
  }

  // A six-class grid with five-digit counts shows every row and column, both totals
  // included, in a window filling a 1280 x 800 screen (less a title bar, or without one).
  void sixClassesFitWhenLarge_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("1280x770") << QSize(1280, 770);
  }
  void sixClassesFitWhenLarge() {
    QFETCH(QSize, size);
    WriteText(Path("six.txt"), SixClassTable());
    WriteText(Path("six.sdf"), SdFile(3));  // the grid shows with a structure file
    QVERIFY(Frm->fileChooser().chooseTable(Path("six.txt")));
    QTest::mouseClick(Frm->startButton(), Qt::LeftButton);
    QVERIFY(Frm->session().isOpen());
    Frm->resize(size);
    MatrixGrid* g = Frm->matrixPanel()->grid();
    QCOMPARE(g->columnCount(), 8);
    QCOMPARE(g->rowCount(), 9);
    QCOMPARE(g->cellText(7, 0), QStringLiteral("pred. TOTAL"));
    QCOMPARE(g->cellText(0, 8), QStringLiteral("exp. TOTAL"));
    QCOMPARE(g->cellText(6, 8), QStringLiteral("10006"));
    // The scroll bars go once the view has laid itself out again.
    QTRY_VERIFY(!g->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(!g->verticalScrollBar()->isVisible());
    for (const QPoint cell : {QPoint(7, 6), QPoint(6, 8), QPoint(7, 8)})
      QVERIFY2(g->viewport()->rect().contains(CellRect(cell.x(), cell.y())),
               qPrintable(QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y())));
    // Every text fits its cell, the bold totals included.
    QFont boldFont = g->font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    for (int c = 0; c < g->columnCount(); ++c)
      for (int r = 0; r < g->rowCount(); ++r)
        QVERIFY2(bold.horizontalAdvance(g->cellText(c, r)) + 4 <= g->columnWidth(c),
                 qPrintable(g->cellText(c, r)));
    // The model list shows as many rows as its height allows: one model here, in full.
    QVERIFY(Frm->modelBar().list()->visualItemRect(Frm->modelBar().list()->item(0)).bottom() <
            Frm->modelBar().list()->viewport()->height());
  }

  // Enlarged, the grid's cells fill its room, the texts grow and stand centred, and the counts
  // are shaded by their share of the experimental class; back at the default size all is as it
  // was, the counts plain.
  void matrixScalesIntoItsRoom() {
    OpenTwoClasses();
    MatrixGrid* g = Frm->matrixPanel()->grid();
    const int pixels = g->font().pixelSize();
    auto widths = [g] {
      int sum = 0;
      for (int c = 0; c < g->columnCount(); ++c) sum += g->columnWidth(c);
      return sum;
    };
    auto heights = [g] {
      int sum = 0;
      for (int r = 0; r < g->rowCount(); ++r) sum += g->rowHeight(r);
      return sum;
    };
    auto shade = [&](int c, int r) {
      const QImage img = g->viewport()->grab().toImage();
      const QRect cell = CellRect(c, r);
      return img.pixelColor(cell.right() - 4, cell.top() + 4);
    };
    QVERIFY(!g->isScaled());
    QCOMPARE(g->columnWidth(0), MatrixGrid::LabelColumnWidth);
    QCOMPARE(g->rowHeight(1), MatrixGrid::DefaultRowHeight);
    QCOMPARE(shade(2, 1), QColor(Qt::white));

    Frm->resize(1600, 1000);
    QTRY_VERIFY(g->isScaled());
    QCOMPARE(widths(), g->viewport()->width());
    QCOMPARE(heights(), g->viewport()->height());
    QVERIFY2(g->font().pixelSize() > pixels && g->font().pixelSize() <= MatrixGrid::kMaxScaledPixels,
             qPrintable(QString::number(g->font().pixelSize())));
    QVERIFY(g->rowHeight(1) > 2 * MatrixGrid::DefaultRowHeight);
    const QColor diagonal = shade(1, 1), error = shade(2, 1);
    QVERIFY2(diagonal.blue() > diagonal.red() + 60, qPrintable(diagonal.name()));
    QVERIFY2(error.red() > error.blue() + 10, qPrintable(error.name()));
    // The counts stay counts; a click still picks the cell under the mouse.
    QCOMPARE(g->cellText(1, 2), QStringLiteral("5"));
    ClickCell(1, 2);
    QVERIFY(Record().contains("Cell[0, 1]"));

    Frm->resize(MainWindow::kDefaultSize);
    QTRY_VERIFY(!g->isScaled());
    QCOMPARE(g->font().pixelSize(), pixels);
    QCOMPARE(g->columnWidth(0), MatrixGrid::LabelColumnWidth);
    QCOMPARE(g->rowHeight(1), MatrixGrid::DefaultRowHeight);
  }

  // Enlarged, the Cell tab shows whole rows of thumbnails, as many as its height holds.
  void cellPaneShowsWholeRows() {
    OpenTwoClasses();
    ClickCell(1, 1);  // 50 compounds
    Frm->resize(1600, 1000);
    Frm->paneTabs()->setCurrentIndex(2);
    molview::StructureGrid* grid = Frm->cellGridPane()->grid();
    QTRY_VERIFY(grid->isVisible());
    const int height = grid->viewport()->height();
    const int row = grid->itemRect(0).height();
    const int rows = height / row;
    QVERIFY2(rows >= 2, qPrintable(QStringLiteral("%1 / %2").arg(height).arg(row)));
    QVERIFY2(height - rows * row < rows, qPrintable(QStringLiteral("%1 / %2").arg(height).arg(row)));
    // The columns share the width; the thumbnails keep about the size chosen.
    QVERIFY(grid->viewport()->width() - grid->columns() * grid->itemRect(0).width() < grid->columns());
    QVERIFY(grid->shownEdge() >= grid->thumbnailSize() * 7 / 10 &&
            grid->shownEdge() <= grid->thumbnailSize() * 5 / 4);

    // Thumbnails made smaller to fit take smaller type: the weight at the end of the formula
    // line ends inside the thumbnail, no maroon ink at its right edge.
    Frm->resize(1100, 860);
    QTRY_VERIFY(grid->shownEdge() < grid->thumbnailSize());
    const QImage img = grid->viewport()->grab().toImage();
    const int edge = grid->shownEdge();
    for (int item = 0; item < grid->columns(); ++item) {
      const QRect cell = grid->itemRect(item);
      const int right = cell.left() + (cell.width() - edge) / 2 + edge - 1;
      int ink = 0, inkNearRight = 0;
      for (int y = cell.top() + edge - 20; y < cell.top() + edge; ++y)
        for (int x = right - edge / 2; x <= right; ++x) {
          const QColor c = img.pixelColor(x, y);
          if (c.red() > 90 && c.green() < 90 && c.blue() < 90) (x >= right - 2 ? inkNearRight : ink) += 1;
        }
      QVERIFY2(ink > 0 && inkNearRight == 0,
               qPrintable(QStringLiteral("%1: %2 %3").arg(item).arg(ink).arg(inkNearRight)));
    }
  }

  // F1 lays every key the window binds and the right-click menus over the window; any key takes
  // the card away without doing what the key does elsewhere.
  void helpOverlayListsTheKeys() {
    OpenTwoClasses();
    ClickCell(1, 2);
    QTest::keyClick(Frm.get(), Qt::Key_F1);
    auto* overlay = Frm->findChild<HelpOverlay*>();
    QVERIFY(overlay && overlay->isVisible());
    QCOMPARE(overlay->geometry(), Frm->rect());
    QList<QKeySequence> listed;
    for (const HelpOverlay::KeyEntry& e : HelpOverlay::keyEntries()) listed << e.keys;
    const QList<QShortcut*> shortcuts = Frm->findChildren<QShortcut*>();
    QVERIFY(shortcuts.size() >= 10);
    for (const QShortcut* s : shortcuts) QVERIFY2(listed.contains(s->key()), qPrintable(s->key().toString()));
    for (const QString& text :
         {QStringLiteral("Ctrl+T"), QStringLiteral("Right-click menus"), QStringLiteral("Memo")})
      QVERIFY2(overlay->card()->text().contains(text), qPrintable(text));

    const QString record = Record();
    QTest::keyClick(overlay, Qt::Key_Right);
    QVERIFY(!overlay->isVisible());
    QCOMPARE(Record(), record);
    Frm->resize(1280, 800);
    QTest::keyClick(Frm.get(), Qt::Key_F1);
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->geometry(), Frm->rect());
    QTest::mouseClick(overlay, Qt::LeftButton);
    QVERIFY(!overlay->isVisible());
  }

  // Every view keeps the count; the shares are of the experimental class (57 compounds of
  // class 0) or of the predicted class (47 predicted as class 1). Clicking still browses.
  void proportionViews() {
    OpenTwoClasses();
    const struct {
      int Index;
      QString Cell01, Cell00, NoPred;
    } Views[] = {
        {0, "5", "50", "2"},
        {1, "5 (8.8 %)", "50 (87.7 %)", "2 (3.5 %)"},
        {2, "5 (10.6 %)", "50 (94.3 %)", "2 (100.0 %)"},
    };
    for (const auto& v : Views) {
      Frm->matrixPanel()->gridViewBox()->setCurrentIndex(v.Index);
      QCOMPARE(Frm->matrixPanel()->grid()->cellText(1, 2), v.Cell01);
      QCOMPARE(Frm->matrixPanel()->grid()->cellText(1, 1), v.Cell00);
      QCOMPARE(Frm->matrixPanel()->grid()->cellText(1, 3), v.NoPred);
      // Totals stay counts.
      QCOMPARE(Frm->matrixPanel()->grid()->cellText(1, 4), QStringLiteral("55"));
      ClickCell(1, 2);
      QCOMPARE(Record(), QStringLiteral("Looking at Record: 52 ( 1 of 5 of Cell[0, 1] ) Confidence: 0.5"));
      ClickCell(2, 2);
      QVERIFY(Record().contains("Cell[1, 1]"));
    }
    // In a share view the diagonal is shaded blue and an error cell orange.
    Frm->matrixPanel()->gridViewBox()->setCurrentIndex(1);
    const QImage img = Frm->matrixPanel()->grid()->viewport()->grab().toImage();
    // Sampled right of the text, inside the diagonal's frame.
    auto inside = [&](int c, int r) {
      const QRect cell = CellRect(c, r);
      return img.pixelColor(cell.right() - 4, cell.center().y());
    };
    const QColor diagonal = inside(1, 1), error = inside(2, 1);
    QVERIFY2(diagonal.blue() > diagonal.red() + 60, qPrintable(diagonal.name()));
    QVERIFY2(error.red() > error.blue() + 30, qPrintable(error.name()));
    // A model switch keeps the view.
    QTest::mouseClick(Frm->modelBar().nextButton(), Qt::LeftButton);
    QCOMPARE(Frm->matrixPanel()->grid()->cellText(1, 2), QStringLiteral("5 (8.8 %)"));
  }

  // The class whose header was clicked last, under the current model: both curves, the area
  // the memo reports, the readout under the mouse; the pane shares the viewer's place by tab.
  void curvesPane() {
    OpenTwoClasses();
    QCOMPARE(Frm->curvesPane()->shownClass(), -1);
    ClickCell(2, 0);
    QCOMPARE(Frm->curvesPane()->shownClass(), 1);
    const QString memo = Frm->memoPanel().memo()->toPlainText();
    QVERIFY(memo.contains("ROC AUC(1)="));
    molview::CurvePlotView* roc = Frm->curvesPane()->view(tools::CurveKind::Roc);
    molview::CurvePlotView* pr = Frm->curvesPane()->view(tools::CurveKind::PrecisionRecall);
    QVERIFY(QString::fromStdString(roc->data().title).startsWith("ROC class 1, Model 1 (area "));
    QVERIFY(QString::fromStdString(pr->data().title).startsWith("Precision-recall class 1, Model 1 (AP "));
    QCOMPARE(roc->data().points.size(), Frm->session().rocCurve(1).points.size());

    QVERIFY(!Frm->curvesPane()->isVisible());
    Frm->paneTabs()->setCurrentIndex(1);
    QVERIFY(Frm->curvesPane()->isVisible());
    QVERIFY(!Frm->structureView()->isVisible());
    QCOMPARE(Frm->curvesPane()->geometry(), QRect(8, 293, 422, 288));
    // The point under the mouse: the curve's first point sits at the plot's origin corner.
    const molview::CurvePlotPoint& first = roc->data().points.front();
    QTest::mouseMove(roc, QPoint(roc->width() / 2, roc->height() / 2));
    QVERIFY(roc->hoveredPoint().has_value());
    QVERIFY2(Frm->curvesPane()->readout()->text().startsWith("confidence "),
             qPrintable(Frm->curvesPane()->readout()->text()));
    QVERIFY(Frm->curvesPane()->readout()->text().contains("specificity"));
    Q_UNUSED(first);

    QTest::mouseClick(Frm->modelBar().nextButton(), Qt::LeftButton);
    QVERIFY(QString::fromStdString(roc->data().title).startsWith("ROC class 1, Model 2"));
    Frm->paneTabs()->setCurrentIndex(0);
    QVERIFY(Frm->structureView()->isVisible());
    QVERIFY(!Frm->curvesPane()->isVisible());
  }

  // The window title, the curves' titles and the readout name the table, the model and the
  // classes; the readout gives a point's confidence and the class predicted there, never a
  // negative score. A failed Start takes the title back to the program's alone.
  void namesTableModelAndClasses() {
    // Class a under rf: scores 0.9 and 0.4 of predictions of a; -0.7 and -0.8 of predictions of
    // b, -0.6 and -0.95 of c.
    WriteText(Path("three.csv"),
              "id,class,rf_pred,rf_proba,svm_pred,svm_proba\n"
              "1,a,a,0.9,a,0.8\n2,a,b,0.7,a,0.6\n3,b,b,0.8,c,0.7\n"
              "4,b,c,0.6,b,0.9\n5,c,c,0.95,c,0.5\n6,c,a,0.4,b,0.3\n");
    QVERIFY(Frm->fileChooser().chooseTable(Path("three.csv")));
    QTest::mouseClick(Frm->startButton(), Qt::LeftButton);
    QVERIFY2(Frm->session().isOpen(), qPrintable(Messages.join('|')));
    QCOMPARE(Frm->windowTitle(), QStringLiteral("three.csv \u2014 rf_pred \u2014 Quillmark"));
    ClickCell(1, 0);
    molview::CurvePlotView* roc = Frm->curvesPane()->view(tools::CurveKind::Roc);
    QVERIFY2(QString::fromStdString(roc->data().title).startsWith("ROC a, rf_pred (area "),
             roc->data().title.c_str());
    QVERIFY(QString::fromStdString(Frm->curvesPane()->view(tools::CurveKind::PrecisionRecall)->data().title)
                .startsWith("Precision-recall a, rf_pred (AP "));
    QCOMPARE(Frm->curvesPane()->readout()->text(),
             QStringLiteral("a, rf_pred: point at a curve for its values."));
    const QHash<QString, QString> predicted = {{"0.9", "a"}, {"0.4", "a"}, {"0.7", "b"},
                                               {"0.8", "b"}, {"0.6", "c"}, {"0.95", "c"}};
    QSet<QString> seen;
    for (const molview::CurvePlotPoint& p : roc->data().points) {
      const QString text = Frm->curvesPane()->pointText(p);
      const QString confidence =
          text.section(QLatin1Char(','), 0, 0).mid(QStringLiteral("confidence ").size());
      QVERIFY2(predicted.contains(confidence), qPrintable(text));
      QVERIFY2(text.startsWith("confidence " + confidence + ", predicted " + predicted[confidence] +
                               "   sensitivity "),
               qPrintable(text));
      seen << predicted[confidence];
    }
    QCOMPARE(seen, (QSet<QString>{"a", "b", "c"}));

    QTest::mouseClick(Frm->modelBar().nextButton(), Qt::LeftButton);
    QCOMPARE(Frm->windowTitle(), QStringLiteral("three.csv \u2014 svm_pred \u2014 Quillmark"));
    QVERIFY(QString::fromStdString(roc->data().title).startsWith("ROC a, svm_pred (area "));

    // A tagged table names its models as the model list does.
    OpenTwoClasses();
    QCOMPARE(Frm->windowTitle(), QStringLiteral("set.txt \u2014 Model 1 \u2014 Quillmark"));
    WriteText(Path("bad.txt"), "#Classes 2\n1 0 0\n2 x 1\n");
    QVERIFY(Frm->fileChooser().chooseTable(Path("bad.txt")));
    QTest::mouseClick(Frm->startButton(), Qt::LeftButton);
    QVERIFY(!Frm->session().isOpen());
    QCOMPARE(Frm->windowTitle(), QStringLiteral("Orvex/Quillmark"));
  }

  // Each key does what its button does; a key whose button is hidden does nothing.
  void keys() {
    OpenTwoClasses();
    ClickCell(1, 2);
    Frm->matrixPanel()->grid()->setFocus();
    const QString rec = QStringLiteral("Looking at Record: %1 ( %2 of 5 of Cell[0, 1] ) Confidence: %3");
    const struct {
      QKeyCombination Key;
      int Id, Position;
      const char* Confidence;
    } Steps[] = {
        {Qt::Key_Right, 54, 2, "0.6"}, {Qt::Key_Right, 53, 3, "0.7"}, {Qt::Key_Left, 54, 2, "0.6"},
        {Qt::Key_End, 51, 5, "0.9"},   {Qt::Key_Right, 51, 5, "0.9"}, {Qt::Key_Home, 52, 1, "0.5"},
    };
    for (const auto& s : Steps) {
      QTest::keyClick(Frm->matrixPanel()->grid(), s.Key.key(), s.Key.keyboardModifiers());
      QCOMPARE(Record(), rec.arg(s.Id).arg(s.Position).arg(s.Confidence));
      QCOMPARE(Shown(Frm->structureView()), s.Id);
    }
    QTest::keyClick(Frm->matrixPanel()->grid(), Qt::Key_PageDown);
    QCOMPARE(Frm->session().currentModel(), 1);
    QTest::keyClick(Frm->matrixPanel()->grid(), Qt::Key_PageUp);
    QCOMPARE(Frm->session().currentModel(), 0);
    QTest::keyClick(Frm->matrixPanel()->grid(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), Frm->browseBar().goToEdit());

    // Ctrl+O asks for a table; F5 starts once Start is there.
    WriteText(Path("other.txt"), "#Classes 2\n1 0 0\n2 1 1\n3 1 0\n");
    Answers << Path("other.txt");
    QTest::keyClick(Frm->matrixPanel()->grid(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(Answers.isEmpty());
    QCOMPARE(Frm->fileChooser().tableEdit()->text(), Path("other.txt"));
    QVERIFY(Frm->startButton()->isVisible());
    QTest::keyClick(Frm->matrixPanel()->grid(), Qt::Key_F5);
    QCOMPARE(Frm->session().compoundCount(), 3);
    QVERIFY(!Frm->startButton()->isVisible());
    // Start is gone now: F5 does nothing more.
    const QString memo = Frm->memoPanel().memo()->toPlainText();
    QTest::keyClick(Frm->matrixPanel()->grid(), Qt::Key_F5);
    QCOMPARE(Frm->memoPanel().memo()->toPlainText(), memo);
  }

  // quillmark TABLE SDFILE opens both and starts; a table that is not there is reported.
  void commandLine() {
    WriteText(Path("set.txt"), TwoClassTable());
    WriteText(Path("other.sdf"), SdFile(102));
    Frm->openFromCommandLine({Path("set.txt"), Path("other.sdf")});
    QVERIFY2(Frm->session().isOpen(), qPrintable(Messages.join('|')));
    QCOMPARE(Frm->fileChooser().structureEdit()->text(), Path("other.sdf"));
    QCOMPARE(Shown(Frm->structureView()), 1);
    QVERIFY(Frm->memoPanel().memo()->toPlainText().contains("File: " + Path("set.txt")));
    QVERIFY(Messages.isEmpty());

    MainWindow fresh;
    fresh.openFromCommandLine({Path("none.txt")});
    QVERIFY(!fresh.session().isOpen());
    QCOMPARE(Messages,
             QStringList{"ERROR: File " + Path("none.txt") + " does not exist or is not of type TXT."});
  }

  // A dropped table is chosen as in its dialog (Start appears), a dropped SD file likewise.
  void drop() {
    WriteText(Path("set.txt"), TwoClassTable());
    WriteText(Path("set.sdf"), SdFile(3));
    auto dropFiles = [this](const QStringList& files) {
      QMimeData data;
      QList<QUrl> urls;
      for (const QString& f : files) urls << QUrl::fromLocalFile(f);
      data.setUrls(urls);
      QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(Frm.get(), &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(Frm.get(), &drop);
    };
    dropFiles({Path("set.txt")});
    QCOMPARE(Frm->fileChooser().tableEdit()->text(), Path("set.txt"));
    QCOMPARE(Frm->fileChooser().tableDialog().fileName(), Path("set.txt"));
    QVERIFY(Frm->startButton()->isVisible());
    dropFiles({Path("set.sdf")});
    QCOMPARE(Frm->fileChooser().structureEdit()->text(), Path("set.sdf"));
    QCOMPARE(Frm->fileChooser().structureDialog().fileName(), Path("set.sdf"));
    QVERIFY(Messages.isEmpty());
    dropFiles({Path("gone.sdf")});
    QCOMPARE(Messages, QStringList{"Warning: File " + Path("gone.sdf") + " does not exist."});
  }

  // The last ten tables started, newest first, without repeats; the menu chooses one.
  void recentTables() {
    for (int k = 0; k < 12; ++k) {
      const QString name = Path(QStringLiteral("t%1.txt").arg(k));
      WriteText(name, "#Classes 2\n1 0 0\n2 1 1\n");
      QVERIFY(Frm->fileChooser().chooseTable(name));
      QTest::mouseClick(Frm->startButton(), Qt::LeftButton);
    }
    QVERIFY(Frm->fileChooser().chooseTable(Path("t5.txt")));
    QTest::mouseClick(Frm->startButton(), Qt::LeftButton);
    const QStringList recent = Frm->fileChooser().recentTables();
    QCOMPARE(recent.size(), 10);
    QCOMPARE(recent.first(), Path("t5.txt"));
    QCOMPARE(recent[1], Path("t11.txt"));
    QCOMPARE(recent.count(Path("t5.txt")), 1);
    QVERIFY(!recent.contains(Path("t0.txt")));
    // A new window reads them back; its menu lists them and picks one as the dialog would.
    MainWindow other;
    QCOMPARE(other.fileChooser().recentTables(), recent);
    QTest::mouseClick(Frm->fileChooser().tableBrowseButton(), Qt::RightButton);
    QMetaObject::invokeMethod(Frm->fileChooser().tableBrowseButton(), [this] {
      emit Frm->fileChooser().tableBrowseButton()->customContextMenuRequested(QPoint(1, 1));
    });
    QTRY_VERIFY(Frm->fileChooser().recentMenu() && Frm->fileChooser().recentMenu()->isVisible());
    const QList<QAction*> actions = Frm->fileChooser().recentMenu()->actions();
    QCOMPARE(actions.size(), 12);  // then a separator and "Columns..."
    QCOMPARE(actions.last()->text(), QStringLiteral("Columns..."));
    Frm->fileChooser().recentMenu()->hide();
    actions[1]->trigger();
    QCOMPARE(Frm->fileChooser().tableEdit()->text(), Path("t11.txt"));
    QVERIFY(Frm->startButton()->isVisible());
  }

  // Labels from a CSV table may hold the delimiter, quotes or a line break: the grid's CSV
  // quotes them, so each grid row stays one record.
  void gridCsvQuotesLabels() {
    WriteText(Path("labels.csv"), "y_true,y_pred\n\"a,b\",\"a,b\"\n\"x\ny\",\"a,b\"\n\"q\"\"\",\"x\ny\"\n");
    QVERIFY(Frm->fileChooser().chooseTable(Path("labels.csv")));
    QTest::mouseClick(Frm->startButton(), Qt::LeftButton);
    QVERIFY2(Frm->session().isOpen(), qPrintable(Messages.join('|')));
    QVERIFY(Frm->matrixPanel()->exportCsv(Path("grid.csv")));
    QCOMPARE(ReadText(Path("grid.csv")),
             QStringLiteral("v pred\\exp >,\"a,b\",\"q\"\"\",\"x\ny\",pred. TOTAL\n"
                            "\"a,b\",1,0,1,2\n"
                            "\"q\"\"\",0,0,0,0\n"
                            "\"x\ny\",0,1,0,1\n"
                            "No Pred,0,0,0,\n"
                            "exp. TOTAL,1,1,1,\n"));
  }

  // Grid as CSV and image, a curve as PNG and SVG, the memo as text: whole files, and a
  // failed write keeps an older file of the name.
  void exports() {
    OpenTwoClasses();
    Frm->matrixPanel()->gridViewBox()->setCurrentIndex(1);
    QVERIFY(Frm->matrixPanel()->exportCsv(Path("grid.csv")));
    QCOMPARE(ReadText(Path("grid.csv")), QStringLiteral("v pred\\exp >,0,1,pred. TOTAL\n"
                                                        "0,50 (87.7 %),3 (6.7 %),53\n"
                                                        "1,5 (8.8 %),42 (93.3 %),47\n"
                                                        "No Pred,2 (3.5 %),0 (0.0 %),\n"
                                                        "exp. TOTAL,55,45,\n"));
    QVERIFY(Frm->matrixPanel()->exportImage(Path("grid.png")));
    QCOMPARE(QImage(Path("grid.png")).size(), Frm->matrixPanel()->grid()->size());
    QVERIFY(Frm->matrixPanel()->exportImage(Path("grid.svg")));
    QVERIFY(ReadText(Path("grid.svg")).contains("<svg"));

    ClickCell(1, 0);
    QVERIFY(Frm->exportCurve(static_cast<int>(tools::CurveKind::Roc), Path("roc.svg")));
    QVERIFY(ReadText(Path("roc.svg")).contains("ROC class 0, Model 1"));
    QVERIFY(Frm->exportCurve(static_cast<int>(tools::CurveKind::PrecisionRecall), Path("pr.png")));
    QCOMPARE(QImage(Path("pr.png")).size(), QSize(422, 288));

    QVERIFY(Frm->memoPanel().save(Path("memo.txt")));
    QCOMPARE(ReadText(Path("memo.txt")), Frm->memoPanel().memo()->toPlainText() + "\n");

    WriteText(Path("old.txt"), "older");
    QDir(Dir->path()).mkdir("blocked");
    QVERIFY(!Frm->memoPanel().save(Path("blocked/sub/memo.txt")));
    QCOMPARE(Messages.size(), 1);
    QVERIFY(Messages[0].startsWith("Unable to create file"));
  }

  // The window comes back at the size and place it was closed with.
  void remembersItsPlace() {
    Frm->resize(1000, 760);
    Frm->close();
    MainWindow again;
    QCOMPARE(again.size(), MainWindow::kDefaultSize);
    again.restoreWindowState();
    QCOMPARE(again.size(), QSize(1000, 760));
  }
};

int main(int argc, char** argv) {
  QuillmarkApp app(argc, argv);
  TestWindowGrowth tc;
  return QTest::qExec(&tc, argc, argv);
}

#include "window_growth_test.moc"
