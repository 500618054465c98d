// The main window driven as a user would: dialogs answered by a hook, message boxes collected.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <memory>

#include "browse_bar.h"
#include "cell_grid_pane.h"
#include "column_choice.h"
#include "column_dialog.h"
#include "curves_pane.h"
#include "file_chooser.h"
#include "glyphs.h"
#include "main_window.h"
#include "matrix_grid.h"
#include "matrix_panel.h"
#include "memo_panel.h"
#include "model_bar.h"
#include "model_comparison_view.h"
#include "model_list.h"
#include "quillmark_app.h"
#include "session_controller.h"
#include "statistics_pane.h"
#include "statistics_window.h"
#include "structure_file.h"
#include "structure_grid.h"
#include "table_structures.h"
#include "structure_view.h"
#include "window_fixtures.h"
#include "window_reports.h"

using app::bannerLines;
using app::BrowseBar;
using app::CellGridPane;
using app::ColumnDialog;
using app::Glyph;
using app::glyphPixmap;
using app::MainWindow;
using app::MatrixGrid;
using app::MatrixPanel;
using app::ModelBar;
using app::ModelComparisonView;
using app::ModelList;
using app::OpenDialog;
using app::QuillmarkApp;
using app::runHandler;
using app::setMessageHook;
using app::writeBanner;

namespace {

// The two-class example: class 0 predicted 0 / 1 / nothing for 50 / 5 / 2 compounds, class 1
// predicted 0 / 1 for 3 / 42. Record 1 has a negative confidence and is the first of cell
// [0][0]; cell [0][1] holds 51..55, least confident first: 52, 54, 53, 55, 51.
QString TwoClassTable() {
  QString s = QStringLiteral("#Classes 2\n#Predictions 1\n");
  auto line = [&s](int id, int exp, const QString& pred, const QString& conf) {
    s += QStringLiteral("%1 %2 %3 %4\n").arg(id).arg(exp).arg(pred, conf);
  };
  line(1, 0, "0", "-0.25");
  for (int id = 2; id <= 50; ++id) line(id, 0, "0", "0.9");
  const char* c01[] = {"0.9", "0.5", "0.7", "0.6", "0.8"};
  for (int i = 0; i < 5; ++i) line(51 + i, 0, "1", c01[i]);
  line(56, 0, "?", "0.4");
  line(57, 0, "?", "0.4");
  for (int id = 58; id <= 60; ++id) line(id, 1, "0", "0.6");
  line(61, 1, "1", "0.8532");
  for (int id = 62; id <= 102; ++id) line(id, 1, "1", "0.95");
  return s;
}

// Three models of six compounds; sorted on model 1 the list reads 2, 1, 5, 4, 3, 6.
const char* ThreeModelTable =
    "#Classes 2\n#Predictions 3\n#Weights 1 1 0.5\n"
    "1 0 0 1 0 0.9 0.6 0.7\n"
    "2 0 0 0 1 0.8 0.7 0.6\n"
    "3 1 1 1 0 0.7 0.8 0.9\n"
    "4 1 0 1 1 0.6 0.9 0.8\n"
    "5 0 1 0 ? 0.5 0.5 0.5\n"
    "6 1 1 1 1 0.95 0.6 0.6\n";

const char* OneModelTable = "#Classes 2\n1 0 0\n2 1 1\n3 1 0\n";

// Text labels; sorted on confidence, cell [inactive, inactive] holds baz (0.8), then quux (0.95).
const char* LabelledCsv =
    "name,label,pred,proba\n"
    "foo,active,active,0.9\n"
    "bar,inactive,active,0.6\n"
    "baz,inactive,inactive,0.8\n"
    "qux,active,inactive,0.7\n"
    "quux,inactive,inactive,0.95\n";

// No column has a name detection knows.
const char* UnnamedCsv = "cmpd,truth,m1,m1_p\nc1,x,x,0.9\nc2,y,x,0.4\nc3,y,y,0.7\n";

// Selects 0-based column k of the header in a column box; -1 = none.
void Pick(QComboBox* box, int k) {
  QVERIFY(box);
  box->setCurrentIndex(k + 1);
}
int Picked(const QComboBox* box) { return box ? box->currentIndex() - 1 : -2; }

}  // namespace

class TestWindow : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> Dir;
  std::unique_ptr<MainWindow> Frm;
  QStringList Messages;
  QStringList Answers;  // next file names the dialogs return; "" = cancelled
  // Looks at and fills the column dialog, then OK when Accept and no check failed; unset = Cancel.
  std::function<void(ColumnDialog&)> Columns;
  bool Accept = false;
  int ColumnDialogs = 0;

  QString Path(const QString& name) const { return Dir->filePath(name); }

  QStringList Memo() const { return Frm->memoPanel().memo()->toPlainText().split(QLatin1Char('\n')); }

  void Choose(const QString& file) {
    Answers << file;
    QTest::mouseClick(Frm->fileChooser().tableBrowseButton(), Qt::LeftButton);
  }
  void ChooseSdf(const QString& file) {
    Answers << file;
    QTest::mouseClick(Frm->fileChooser().structureBrowseButton(), Qt::LeftButton);
  }
  void Start() { QTest::mouseClick(Frm->startButton(), Qt::LeftButton); }
  void ChooseAndStart(const QString& file) {
    Choose(file);
    QVERIFY2(Frm->startButton()->isVisible(), qPrintable(Messages.join('|')));
    Start();
  }

  QRect CellRect(int col, int row) const {
    MatrixGrid* g = Frm->matrixPanel()->grid();
    return g->visualRect(g->model()->index(row, col));
  }
  void ClickCell(int col, int row, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(Frm->matrixPanel()->grid()->viewport(), b, {}, CellRect(col, row).center());
  }
  QStringList GridRows() const { return CellTexts(*Frm->matrixPanel()->grid()); }
  // Whether some pixel of the cell is close to the colour (text is antialiased).
  bool CellHas(int col, int row, const QColor& want) const {
    const QImage img = Frm->matrixPanel()->grid()->viewport()->grab().toImage();
    const QRect r = CellRect(col, row).adjusted(1, 1, -1, -1);
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor c = img.pixelColor(x, y);
        if (std::abs(c.red() - want.red()) < 40 && std::abs(c.green() - want.green()) < 40 &&
            std::abs(c.blue() - want.blue()) < 40)
          return true;
      }
    return false;
  }
  // The count cells drawn red, as (column, row).
  QList<QPoint> RedCells() const {
    QList<QPoint> red;
    const MatrixGrid* g = Frm->matrixPanel()->grid();
    for (int c = 1; c < g->columnCount() - 1; ++c)
      for (int r = 1; r < g->rowCount() - 1; ++r)
        if (CellHas(c, r, QColor(255, 0, 0))) red << QPoint(c, r);
    return red;
  }
  void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

private slots:
  void init() {
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
    Messages.clear();
    Answers.clear();
    setMessageHook([this](const QString& m) { Messages << m; });
    OpenDialog::setExecHook([this](OpenDialog& d) {
      if (Answers.isEmpty()) return false;
      const QString a = Answers.takeFirst();
      if (a.isEmpty()) return false;
      d.setFileName(a);
      return true;
    });
    Columns = {};
    Accept = false;
    ColumnDialogs = 0;
    ColumnDialog::setExecHook([this](ColumnDialog& d) {
      ++ColumnDialogs;
      if (!Columns) return false;
      Columns(d);
      return Accept && !QTest::currentTestFailed();
    });
    Frm = std::make_unique<MainWindow>();
    Frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(Frm.get()));
  }
  void cleanup() {
    Frm.reset();
    setMessageHook({});
    OpenDialog::setExecHook({});
    ColumnDialog::setExecHook({});
    Dir.reset();
  }

  void startUp() {
    QCOMPARE(Frm->windowTitle(), QStringLiteral("Orvex/Quillmark"));
    QCOMPARE(Memo(), bannerLines());
    QCOMPARE(Memo().size(), 8);
    QCOMPARE(Memo()[1], QStringLiteral("Quillmark"));

    const QList<QWidget*> shown = {Frm->fileChooser().tableEdit(),
                                   Frm->fileChooser().tableBrowseButton(),
                                   Frm->fileChooser().structureEdit(),
                                   Frm->fileChooser().structureBrowseButton(),
                                   Frm->memoPanel().memo(),
                                   Frm->quitButton(),
                                   Frm->memoPanel().clearButton(),
                                   Frm->structureView()};
    for (QWidget* w : shown)
      QVERIFY2(w->isVisible() && w->isEnabled(), qPrintable(w->metaObject()->className()));
    const QList<QWidget*> hidden = {Frm->matrixPanel(),
                                    Frm->startButton(),
                                    Frm->modelBar().list(),
                                    Frm->modelBar().previousButton(),
                                    Frm->modelBar().nextButton(),
                                    Frm->modelBar().voteButton(),
                                    Frm->browseBar().recordLabel(),
                                    Frm->browseBar().goToEdit(),
                                    Frm->browseBar().firstButton(),
                                    Frm->browseBar().previousButton(),
                                    Frm->browseBar().goToButton(),
                                    Frm->browseBar().nextButton(),
                                    Frm->browseBar().lastButton()};
    for (QWidget* w : hidden) QVERIFY(!w->isVisible());
    QVERIFY(!Frm->matrixPanel()->grid()->isEnabled());
    QVERIFY(Frm->startButton()->isEnabled());  // hidden but enabled
    QCOMPARE(Frm->matrixPanel()->grid()->cellText(0, 0), QStringLiteral("v pred\\exp >"));

    // The viewer lies exactly over structurePanel, as its sibling.
    QCOMPARE(Frm->structureView()->parentWidget(), Frm.get());
    QCOMPARE(Frm->structurePanel()->geometry(), Frm->structureView()->geometry());
    QCOMPARE(Frm->structureView()->bondSpacing(), 3);
    QCOMPARE(Frm->structureView()->wedgeWidth(), 2);
    QCOMPARE(Shown(Frm->structureView()), 0);

    // The reports align numbers in columns.
    QVERIFY(QFontInfo(Frm->memoPanel().memo()->font()).fixedPitch());
    // The named fonts, or their Liberation twins where the system lacks them.
    struct {
      QWidget* W;
      QStringList Families;
      int Pixels;
      bool Bold;
    } fonts[] = {
        {Frm->memoPanel().memo(), {"Courier New", "Liberation Mono"}, 11, false},
        {Frm->matrixPanel()->grid(), {"MS Sans Serif", "Liberation Sans"}, 11, false},
        {Frm->matrixPanel()->titleLabel(), {"MS Sans Serif", "Liberation Sans"}, 16, true},
        {Frm->browseBar().recordLabel(), {"Arial", "Liberation Sans"}, 12, false},
        {Frm->startButton(), {"Liberation Sans"}, 13, true},
        {Frm->quitButton(), {"Liberation Sans"}, 13, true},
    };
    for (const auto& f : fonts) {
      const QFontInfo info(f.W->font());
      QVERIFY2(f.Families.contains(info.family()), qPrintable(info.family()));
      QCOMPARE(info.pixelSize(), f.Pixels);
      QCOMPARE(info.bold(), f.Bold);
    }
    QCOMPARE(Frm->focusWidget(), Frm->fileChooser().tableEdit());

    for (const OpenDialog* d : {&Frm->fileChooser().tableDialog(), &Frm->fileChooser().structureDialog()}) {
      QCOMPARE(d->title(), QStringLiteral("Select TXT or SDF file"));
      QCOMPARE(d->defaultSuffix(), QStringLiteral(".txt"));
      QCOMPARE(d->fileName(), QString());
    }
    QCOMPARE(Frm->fileChooser().tableDialog().nameFilters(),
             (QStringList{"txt Files (*.txt *.TXT)", "Weka output (*.out *.OUT)",
                          "CSV/TSV tables (*.csv *.tsv *.tab)", "All (*)"}));
    QCOMPARE(Frm->fileChooser().structureDialog().nameFilters(),
             (QStringList{"SDF Files (*.sdf *.SDF)", "All (*)"}));

    // Return with startButton hidden does nothing.
    QTest::keyClick(Frm->fileChooser().tableEdit(), Qt::Key_Return);
    QCOMPARE(Memo(), bannerLines());
    QVERIFY(Messages.isEmpty());

    Click(Frm->quitButton());
    QVERIFY(!Frm->isVisible());
  }

  // With every control on screen: each lies inside the window, no two overlap, the memo and
  // its button stand right of the rest, and Tab visits the controls in their order.
  void layout() {
    WriteText(Path("m.txt"), ThreeModelTable);
    WriteText(Path("m.sdf"), SdFile(6));
    ChooseAndStart(Path("m.txt"));
    Choose(Path("m.txt"));  // Start shows again
    const QList<QWidget*> controls = {Frm->fileChooser().tableEdit(),
                                      Frm->fileChooser().tableBrowseButton(),
                                      Frm->fileChooser().structureEdit(),
                                      Frm->fileChooser().structureBrowseButton(),
                                      Frm->matrixPanel(),
                                      Frm->modelBar().previousButton(),
                                      Frm->modelBar().list(),
                                      Frm->modelBar().nextButton(),
                                      Frm->modelBar().voteButton(),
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
                                      Frm->memoPanel().clearButton()};
    for (QWidget* w : controls) {
      QVERIFY2(w->isVisible() && w->parentWidget() == Frm.get(), qPrintable(w->objectName()));
      QVERIFY2(Frm->rect().contains(w->geometry()), qPrintable(w->objectName()));
    }
    // Neighbours may share a one-pixel edge.
    for (qsizetype i = 0; i < controls.size(); ++i)
      for (qsizetype j = i + 1; j < controls.size(); ++j) {
        const QRect both = controls[i]->geometry() & controls[j]->geometry();
        QVERIFY2(both.isEmpty() || both.width() <= 1 || both.height() <= 1,
                 qPrintable(controls[i]->objectName() + " / " + controls[j]->objectName()));
      }
    // The viewer covers its panel exactly; the grid and its titles lie inside theirs.
    QCOMPARE(Frm->structureView()->geometry(), Frm->structurePanel()->geometry());
    for (QWidget* w :
         QList<QWidget*>{Frm->matrixPanel()->grid(), Frm->matrixPanel()->titleLabel(),
                         Frm->matrixPanel()->experimentalLabel(), Frm->matrixPanel()->predictedLabel()})
      QVERIFY2(Frm->matrixPanel()->rect().contains(w->geometry()), qPrintable(w->objectName()));
    // The panel's own controls overlap nothing of it, at the default size and larger.
    const MatrixPanel* panel = Frm->matrixPanel();
    const QList<QWidget*> inPanel = {
        panel->grid(),           panel->titleLabel(),  panel->experimentalLabel(),
        panel->predictedLabel(), panel->gridViewBox(), panel->selectionOnlyBox()};
    for (const QSize size : {MainWindow::kDefaultSize, QSize(1280, 800), QSize(1920, 1080)}) {
      Frm->resize(size);
      for (qsizetype i = 0; i < inPanel.size(); ++i) {
        QVERIFY2(panel->rect().contains(inPanel[i]->geometry()), qPrintable(inPanel[i]->objectName()));
        for (qsizetype j = i + 1; j < inPanel.size(); ++j)
          QVERIFY2(!inPanel[i]->geometry().intersects(inPanel[j]->geometry()),
                   qPrintable(inPanel[i]->objectName() + " / " + inPanel[j]->objectName()));
      }
    }
    Frm->resize(MainWindow::kDefaultSize);
    const QRect memo = Frm->memoPanel().memo()->geometry();
    const QRect clear = Frm->memoPanel().clearButton()->geometry();
    for (QWidget* w : controls)
      if (w != Frm->memoPanel().memo() && w != Frm->memoPanel().clearButton())
        QVERIFY2(w->geometry().right() < memo.left(), qPrintable(w->objectName()));
    QVERIFY(clear.top() > memo.bottom() && clear.left() >= memo.left() && clear.right() <= memo.right());

    const QList<QWidget*> order = {Frm->matrixPanel()->grid(),
                                   Frm->startButton(),
                                   Frm->browseBar().firstButton(),
                                   Frm->browseBar().previousButton(),
                                   Frm->browseBar().goToButton(),
                                   Frm->browseBar().nextButton(),
                                   Frm->browseBar().lastButton(),
                                   Frm->memoPanel().memo(),
                                   Frm->browseBar().goToEdit(),
                                   Frm->fileChooser().tableEdit(),
                                   Frm->fileChooser().tableBrowseButton(),
                                   Frm->quitButton(),
                                   Frm->memoPanel().clearButton(),
                                   Frm->fileChooser().structureEdit(),
                                   Frm->fileChooser().structureBrowseButton(),
                                   Frm->modelBar().list(),
                                   Frm->modelBar().previousButton(),
                                   Frm->modelBar().nextButton(),
                                   Frm->modelBar().voteButton()};
    const QString memoText = Frm->memoPanel().memo()->toPlainText();
    Frm->matrixPanel()->grid()->setFocus();
    QList<QWidget*> visited = {QApplication::focusWidget()};
    for (qsizetype k = 1; k < order.size(); ++k) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget();
    }
    QCOMPARE(visited, order);
    QCOMPARE(Frm->memoPanel().memo()->toPlainText(), memoText);  // passing through the list switches nothing
  }

  void gridShape_data() {
    QTest::addColumn<QStringList>("tables");  // read one after the other
    QTest::addColumn<QStringList>("grid");
    QTest::newRow("one class") << QStringList{"#Classes 1\n1 0 0\n2 0 ?\n"}
                               << QStringList{"v pred\\exp >|0|pred. TOTAL", "0|1|1", "No Pred|1|",
                                              "exp. TOTAL|1|"};
    // No cell of the larger grid survives.
    QTest::newRow("three classes, then two")
        << QStringList{"#Classes 3\n1 0 0\n2 1 2\n3 2 1\n", "#Classes 2\n1 0 1\n2 1 1\n"}
        << QStringList{"v pred\\exp >|0|1|pred. TOTAL", "0|0|0|0", "1|1|1|2", "No Pred|0|0|",
                       "exp. TOTAL|1|1|"};
  }
  void gridShape() {
    QFETCH(QStringList, tables);
    QFETCH(QStringList, grid);
    for (int i = 0; i < tables.size(); ++i) {
      const QString name = Path(QStringLiteral("t%1.txt").arg(i));
      WriteText(name, tables[i]);
      ChooseAndStart(name);
    }
    QVERIFY(Messages.isEmpty());
    QCOMPARE(GridRows(), grid);
    const MatrixGrid* g = Frm->matrixPanel()->grid();
    // The labels of the label column and the counts fit their cells, bold totals included;
    // each row is a line of text high at least.
    const QFontMetrics plain(g->font());
    QFont boldFont = g->font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    for (int r = 0; r < g->rowCount(); ++r) {
      QVERIFY(g->rowHeight(r) >= plain.height());
      for (int c = 0; c < g->columnCount(); ++c)
        if (c == 0 || r > 0)
          QVERIFY2(bold.horizontalAdvance(g->cellText(c, r)) + 4 <= g->columnWidth(c),
                   qPrintable(g->cellText(c, r)));
    }
  }

  void glyphs() {
    QList<QImage> seen;
    for (Glyph g : {Glyph::First, Glyph::Previous, Glyph::GoTo, Glyph::Next, Glyph::Last}) {
      const QImage img = glyphPixmap(g).toImage();
      QCOMPARE(img.size(), QSize(16, 16));
      int black = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          const QColor c = img.pixelColor(x, y);
          if (c.alpha() > 128) {
            QVERIFY(c.red() < 64 && c.green() < 64 && c.blue() < 64);
            ++black;
          }
        }
      QVERIFY(black > 10 && black < 200);  // a shape on a transparent ground
      QVERIFY(!seen.contains(img));
      seen << img;
    }
  }

  void welcomePadsLines() {
    QPlainTextEdit memo;
    writeBanner(&memo);
    const QStringList lines = memo.toPlainText().split(QLatin1Char('\n'));
    const QList<int> lengths = {25, 25, 25, 25, 17, 25, 24, 25};
    QCOMPARE(lines.size(), 8);
    for (int i = 0; i < 8; ++i) {
      QCOMPARE(lines[i].size(), lengths[i]);
      QCOMPARE(lines[i].trimmed(), bannerLines()[i]);
    }
  }

  void fileCheck_data() {
    QTest::addColumn<QStringList>("files");    // created in the folder
    QTest::addColumn<QStringList>("answers");  // dialog answers, one per click
    QTest::addColumn<bool>("launchShown");
    QTest::addColumn<QStringList>("messages");
    const QString err = QStringLiteral("ERROR: File %1 does not exist or is not of type TXT.");
    QTest::newRow("txt") << QStringList{"a.txt"} << QStringList{"a.txt"} << true << QStringList{};
    QTest::newRow("OUT") << QStringList{"a.OUT"} << QStringList{"a.OUT"} << true << QStringList{};
    QTest::newRow("missing") << QStringList{} << QStringList{"a.txt"} << false
                             << QStringList{err.arg("@a.txt")};
    QTest::newRow("no reader for .Txt")
        << QStringList{"a.Txt"} << QStringList{"a.Txt"} << false << QStringList{err.arg("@a.Txt")};
    QTest::newRow("folder") << QStringList{} << QStringList{"d.txt/"} << false
                            << QStringList{err.arg("@d.txt")};
    QTest::newRow("cancel before any choice")
        << QStringList{} << QStringList{""} << false << QStringList{err.arg("")};
    // A rejected second choice keeps the button the first one showed.
    QTest::newRow("good then bad") << QStringList{"a.txt", "b.dat"} << QStringList{"a.txt", "b.dat"} << true
                                   << QStringList{err.arg("@b.dat")};
    // CSV/TSV tables pass the check in any case.
    QTest::newRow("csv and tsv") << QStringList{"a.CSV", "b.tsv"} << QStringList{"a.CSV", "b.tsv"} << true
                                 << QStringList{};
    // An SD file chosen as the table says where it belongs.
    QTest::newRow("structure file")
        << QStringList{"a.sdf"} << QStringList{"a.sdf"} << false
        << QStringList{"ERROR: File @a.sdf: this is a structure file: choose it in the structure box."};
    // Cancelling checks the last file chosen again.
    QTest::newRow("good then cancel")
        << QStringList{"a.txt"} << QStringList{"a.txt", ""} << true << QStringList{};
  }
  void fileCheck() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, answers);
    QFETCH(bool, launchShown);
    QFETCH(QStringList, messages);
    for (const QString& f : files) WriteText(Path(f), "#Classes 2\n1 0 0\n");
    QDir(Dir->path()).mkdir("d.txt");
    auto abs = [this](QString s) { return s.isEmpty() ? s : Path(s.endsWith('/') ? s.chopped(1) : s); };
    for (const QString& a : answers) Choose(abs(a));
    for (QString& m : messages) m.replace(QStringLiteral("@"), Dir->path() + QLatin1Char('/'));
    QCOMPARE(Messages, messages);
    QCOMPARE(Frm->startButton()->isVisible(), launchShown);
    if (launchShown) QVERIFY(Frm->startButton()->isEnabled());
    if (!answers.last().isEmpty()) QCOMPARE(Frm->fileChooser().tableEdit()->text(), abs(answers.last()));
  }

  void sdfCheck() {
    ChooseSdf(QString());
    QCOMPARE(Messages, QStringList{"Warning: File  does not exist."});
    ChooseSdf(Path("none.sdf"));
    QCOMPARE(Messages.last(), QStringLiteral("Warning: File %1 does not exist.").arg(Path("none.sdf")));
    QCOMPARE(Frm->fileChooser().structureEdit()->text(), Path("none.sdf"));
    WriteText(Path("s.sdf"), SdFile(1));
    ChooseSdf(Path("s.sdf"));
    QCOMPARE(Messages.size(), 2);
  }

  void startWithStructures() {
    WriteText(Path("set.TXT"), TwoClassTable());
    WriteText(Path("set.sdf"), SdFile(102));
    ChooseAndStart(Path("set.TXT"));
    QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('|')));

    // Before the matrix, what it leaves out: two compounds without a prediction.
    const QString notice = "Compounds without a prediction (model 1): 2 of 102";
    const QStringList expected = bannerLines() + QStringList{QString(47, '_'),
                                                             "File: " + Path("set.TXT"),
                                                             notice,
                                                             "------",
                                                             "      CONFUSION MATRIX",
                                                             "       |      0      1",
                                                             "-------+--------------",
                                                             "      0|     50      3",
                                                             "      1|      5     42",
                                                             QString(26, '-'),
                                                             "Accuracy: 0.92",
                                                             "Balanced Accuracy: 0.921212121212121"};
    QCOMPARE(Memo(), expected);
    QCOMPARE(GridRows(), (QStringList{"v pred\\exp >|0|1|pred. TOTAL", "0|50|3|53", "1|5|42|47",
                                      "No Pred|2|0|", "exp. TOTAL|55|45|"}));
    QCOMPARE(Frm->fileChooser().structureEdit()->text(), Path("set.sdf"));
    QCOMPARE(Frm->controller().structures()->sdFile()->recordCount(), 102);
    QCOMPARE(Shown(Frm->structureView()), 1);
    QCOMPARE(Frm->browseBar().recordLabel()->text(),
             QStringLiteral("Looking at Record: 1 ( 1 of 50 of Cell[0, 0] )"));
    QCOMPARE(Frm->browseBar().goToEdit()->text(), QStringLiteral("1"));
    for (QWidget* w : QList<QWidget*>{
             Frm->matrixPanel(), Frm->matrixPanel()->grid(), Frm->browseBar().recordLabel(),
             Frm->browseBar().goToEdit(), Frm->browseBar().firstButton(), Frm->browseBar().previousButton(),
             Frm->browseBar().goToButton(), Frm->browseBar().nextButton(), Frm->browseBar().lastButton()})
      QVERIFY(w->isVisible() && w->isEnabled());
    QVERIFY(!Frm->startButton()->isVisible());
    // One model: the list shows its ticked, selected row but stays disabled.
    QVERIFY(Frm->modelBar().list()->isVisible() && !Frm->modelBar().list()->isEnabled());
    QVERIFY(!Frm->modelBar().previousButton()->isVisible() && !Frm->modelBar().nextButton()->isVisible() &&
            !Frm->modelBar().voteButton()->isVisible());
    // Totals are blue with white text; the label cells stay yellow.
    QVERIFY(CellHas(1, 4, QColor(0, 0, 255)));
    QVERIFY(CellHas(3, 2, QColor(0, 0, 255)));
    QVERIFY(!CellHas(0, 4, QColor(0, 0, 255)));
    QVERIFY(CellHas(0, 4, QColor(255, 255, 0)));

    // After the run Return does nothing.
    const QStringList before = Memo();
    QTest::keyClick(Frm->fileChooser().tableEdit(), Qt::Key_Return);
    QCOMPARE(Memo(), before);

    // Clear Memo empties it, banner included; the next run starts at its first line.
    Click(Frm->memoPanel().clearButton());
    QCOMPARE(Frm->memoPanel().memo()->toPlainText(), QString());
    ChooseAndStart(Path("set.TXT"));
    QCOMPARE(Memo(), expected.mid(8));
  }

  void unreadableStructure() {
    // The viewer's own message reaches the window's message box; the run completes.
    WriteText(Path("u.txt"), "#Classes 1\n1 0 0\n");
    WriteText(Path("u.sdf"), "rec\n  test\n\n  a  0  0  0  0  0  0  0  0  0999 V2000\nM  END\n$$$$\n");
    ChooseAndStart(Path("u.txt"));
    QCOMPARE(Messages.size(), 1);
    QVERIFY2(Messages[0].endsWith(QLatin1Char('1')), qPrintable(Messages[0]));
    QCOMPARE(Shown(Frm->structureView()), 0);
    QVERIFY(Frm->matrixPanel()->isVisible() && !Frm->startButton()->isVisible());
  }

  void startWithoutStructures_data() {
    QTest::addColumn<QString>("sdfBox");  // typed into structureEdit; empty = left at its placeholder
    QTest::newRow("no SD file") << QString();
    QTest::newRow("typed name of no file") << QStringLiteral("typed.sdf");
    QTest::newRow("typed empty name") << QStringLiteral("<empty>");
  }
  void startWithoutStructures() {
    QFETCH(QString, sdfBox);
    WriteText(Path("set.txt"), TwoClassTable());
    if (sdfBox == "<empty>")
      Frm->fileChooser().structureEdit()->clear();
    else if (!sdfBox.isEmpty())
      Frm->fileChooser().structureEdit()->setText(Path(sdfBox));
    Choose(Path("set.txt"));
    // Return starts the run, except in the memo, which takes it as a line break.
    QTest::keyClick(Frm->memoPanel().memo(), Qt::Key_Return);
    QVERIFY(Frm->startButton()->isVisible());
    QTest::keyClick(Frm->fileChooser().structureEdit(), Qt::Key_Return);
    QVERIFY(!Frm->startButton()->isVisible());
    QVERIFY(Messages.isEmpty());
    QCOMPARE(Frm->fileChooser().structureEdit()->text(), sdfBox.isEmpty()
                                                             ? QStringLiteral("Select an SDF file...")
                                                         : sdfBox == "<empty>" ? QString()
                                                                               : Path(sdfBox));
    QCOMPARE(QString::fromStdString(Frm->session().structureFile()),
             sdfBox.isEmpty() || sdfBox == "<empty>" ? QString() : Path(sdfBox));
    QCOMPARE(Memo().last(), QStringLiteral("Balanced Accuracy: 0.921212121212121"));
    QCOMPARE(Frm->browseBar().recordLabel()->text(),
             QStringLiteral("Looking at Record: 1 ( 1 of 50 of Cell[0, 0] )"));
    QCOMPARE(GridRows()[1], QStringLiteral("0|50|3|53"));
    for (QWidget* w :
         QList<QWidget*>{Frm->matrixPanel(), Frm->browseBar().recordLabel(), Frm->browseBar().goToEdit(),
                         Frm->browseBar().firstButton(), Frm->browseBar().goToButton(),
                         Frm->browseBar().lastButton(), Frm->startButton()})
      QVERIFY(!w->isVisible());
    QCOMPARE(Shown(Frm->structureView()), 0);
    QVERIFY(!Frm->controller().structures());
    QVERIFY(Frm->modelBar().list()->isVisible());
  }

  void returnOnAFocusedButton() {
    // A focused button takes Return itself; Start runs only for controls that let Return through.
    WriteText(Path("set.txt"), TwoClassTable());
    WriteText(Path("set.sdf"), SdFile(102));
    ChooseAndStart(Path("set.txt"));
    ClickCell(1, 2);
    Frm->browseBar().nextButton()->setFocus();
    QTest::keyClick(Frm->browseBar().nextButton(), Qt::Key_Return);
    QCOMPARE(Frm->browseBar().recordLabel()->text(),
             QStringLiteral("Looking at Record: 54 ( 2 of 5 of Cell[0, 1] ) Confidence: 0.6"));

    Choose(Path("set.txt"));  // Start is shown again
    const int memoLines = Memo().size();
    Frm->browseBar().lastButton()->setFocus();
    QTest::keyClick(Frm->browseBar().lastButton(), Qt::Key_Enter);
    QCOMPARE(Frm->browseBar().recordLabel()->text(),
             QStringLiteral("Looking at Record: 51 ( 5 of 5 of Cell[0, 1] ) Confidence: 0.9"));
    QCOMPARE(Memo().size(), memoLines);
    QVERIFY(Frm->startButton()->isVisible());
    Frm->memoPanel().clearButton()->setFocus();
    QTest::keyClick(Frm->memoPanel().clearButton(), Qt::Key_Return);
    QCOMPARE(Frm->memoPanel().memo()->toPlainText(), QString());
    QVERIFY(Frm->startButton()->isVisible());
    // The repeats of a held Return neither click the focused button again nor fall through
    // to Start (a Return closing a file dialog keeps repeating at its button).
    Frm->browseBar().firstButton()->setFocus();
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), /*autorep=*/true);
    QApplication::sendEvent(Frm->browseBar().firstButton(), &repeat);
    QCOMPARE(Frm->browseBar().recordLabel()->text(),
             QStringLiteral("Looking at Record: 51 ( 5 of 5 of Cell[0, 1] ) Confidence: 0.9"));
    QVERIFY(Frm->startButton()->isVisible());
    // Start itself, focused, still runs.
    Frm->startButton()->setFocus();
    QTest::keyClick(Frm->startButton(), Qt::Key_Return);
    QVERIFY(!Frm->startButton()->isVisible());
    QCOMPARE(Memo().first(), QString(47, '_'));
    QVERIFY(Messages.isEmpty());
  }

  void tabLeavesTheGridAndTheMemo() {
    WriteText(Path("set.txt"), TwoClassTable());
    WriteText(Path("set.sdf"), SdFile(102));
    ChooseAndStart(Path("set.txt"));
    const QString memo = Frm->memoPanel().memo()->toPlainText();
    struct {
      QWidget* From;
      QWidget* Next;
    } steps[] = {
        {Frm->matrixPanel()->grid(), Frm->browseBar().firstButton()},  // Start is hidden after the run
        {Frm->memoPanel().memo(), Frm->browseBar().goToEdit()},
    };
    for (const auto& s : steps) {
      s.From->setFocus();
      QCOMPARE(QApplication::focusWidget(), s.From);
      QTest::keyClick(s.From, Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), s.Next);
    }
    QCOMPARE(Frm->memoPanel().memo()->toPlainText(), memo);
  }

  void modelList_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rows");
    QTest::newRow("one model") << QString(OneModelTable) << 1;
    QTest::newRow("three models") << QString(ThreeModelTable) << 3;
  }
  void modelList() {
    QFETCH(QString, table);
    QFETCH(int, rows);
    WriteText(Path("m.txt"), table);
    ChooseAndStart(Path("m.txt"));
    QCOMPARE(Frm->modelBar().list()->count(), rows);
    for (int i = 0; i < rows; ++i) {
      QCOMPARE(Frm->modelBar().list()->item(i)->text(), QStringLiteral("Model %1").arg(i + 1));
      QCOMPARE(Frm->modelBar().list()->item(i)->checkState(), Qt::Checked);
    }
    QCOMPARE(Frm->modelBar().list()->currentRow(), 0);
    QVERIFY(Frm->modelBar().list()->isVisible());
    const bool many = rows > 1;
    QCOMPARE(Frm->modelBar().list()->isEnabled(), many);
    for (QPushButton* b :
         {Frm->modelBar().previousButton(), Frm->modelBar().nextButton(), Frm->modelBar().voteButton()}) {
      QCOMPARE(b->isVisible(), many);
      QCOMPARE(b->isEnabled(), many);
    }
  }

  void readerError() {
    // A good run first, so that its controls are on screen when the next read fails.
    WriteText(Path("good.txt"), ThreeModelTable);
    WriteText(Path("good.sdf"), SdFile(6));
    ChooseAndStart(Path("good.txt"));
    WriteText(Path("bad.txt"), "#Classes 2\n1 0 0\n2 x 1\n");
    ChooseAndStart(Path("bad.txt"));
    // The error box names the file and the line, as the tool does.
    const QString bad = "File \"" + Path("bad.txt") + "\", line 3: \"x\" is an invalid integer";
    QCOMPARE(Messages, QStringList{bad});
    QCOMPARE(Memo().mid(Memo().size() - 2), (QStringList{QString(47, '_'), "File: " + Path("bad.txt")}));
    QCOMPARE(GridRows(), (QStringList{"v pred\\exp >|||", "|||", "|||", "|||"}));
    QCOMPARE(Frm->modelBar().list()->count(), 0);
    QCOMPARE(Frm->browseBar().recordLabel()->text(), QString());
    QVERIFY(Frm->startButton()->isVisible() && Frm->startButton()->isEnabled());

    // What the good run left on screen does nothing now.
    const QString memo = Frm->memoPanel().memo()->toPlainText();
    for (QPushButton* b :
         {Frm->browseBar().firstButton(), Frm->browseBar().nextButton(), Frm->browseBar().lastButton(),
          Frm->browseBar().goToButton(), Frm->modelBar().nextButton(), Frm->modelBar().previousButton(),
          Frm->modelBar().voteButton()})
      Click(b);
    ClickCell(1, 1);
    ClickCell(1, 0);
    QCOMPARE(Frm->memoPanel().memo()->toPlainText(), memo);
    QCOMPARE(Frm->browseBar().recordLabel()->text(), QString());
    QVERIFY(!QFile::exists(Path("Vote.txt")));
    QCOMPARE(Messages.size(), 1);

    Start();
    QCOMPARE(Messages, (QStringList{bad, bad}));
    QCOMPARE(Memo().mid(Memo().size() - 4), (QStringList{QString(47, '_'), "File: " + Path("bad.txt"),
                                                         QString(47, '_'), "File: " + Path("bad.txt")}));
  }

  // A Start that fails empties every view as the failed read empties the session, the
  // comparison browsed before included; only the chosen file's name stays in its box.
  void failedStartEmptiesEveryView() {
    WriteText(Path("good.txt"), ThreeModelTable);
    WriteText(Path("good.sdf"), SdFile(6));
    ChooseAndStart(Path("good.txt"));
    ClickCell(1, 0);  // the curves of class 0
    QCOMPARE(Frm->curvesPane()->shownClass(), 0);
    QTest::keyClick(Frm.get(), Qt::Key_T, Qt::ControlModifier);
    QVERIFY(Frm->statisticsWindow());
    ModelComparisonView* compare = Frm->statisticsWindow()->comparisonView;
    QTRY_VERIFY(compare->cellButtons[2]->isEnabled());
    Click(compare->cellButtons[2]);  // only model 2 right: compounds 4 and 5
    Click(compare->nextButton);
    QCOMPARE(Shown(Frm->structureView()), 5);

    WriteText(Path("bad.txt"), "#Classes 2\n1 0 0\n2 x 1\n");
    ChooseAndStart(Path("bad.txt"));
    QCOMPARE(Messages.size(), 1);
    QSignalSpy moves(compare, &ModelComparisonView::moveRequested);
    for (QPushButton* b :
         {compare->firstButton, compare->previousButton, compare->nextButton, compare->lastButton})
      Click(b);
    QCOMPARE(moves.count(), 0);
    for (QPushButton* b : compare->cellButtons) QVERIFY(!b->isEnabled());
    QCOMPARE(compare->positionLabel->text(), QString());
    QCOMPARE(Frm->statisticsWindow()->statisticsPane->table->rowCount(), 0);
    QCOMPARE(Shown(Frm->structureView()), 0);
    QCOMPARE(Frm->cellGridPane()->grid()->count(), 0);
    QCOMPARE(Frm->curvesPane()->shownClass(), -1);
    for (QWidget* w : QList<QWidget*>{Frm->matrixPanel(), Frm->browseBar().recordLabel(),
                                      Frm->browseBar().goToEdit(), Frm->browseBar().firstButton(),
                                      Frm->browseBar().previousButton(), Frm->browseBar().nextButton(),
                                      Frm->browseBar().lastButton(), Frm->browseBar().goToButton()})
      QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    QCOMPARE(Frm->fileChooser().tableEdit()->text(), Path("bad.txt"));
    QTest::keyClick(Frm->matrixPanel()->grid(), Qt::Key_Right);
    QCOMPARE(Shown(Frm->structureView()), 0);
    QCOMPARE(Messages.size(), 1);
  }

  // A table without structures after one with them: nothing of the earlier SD file is shown,
  // browsed or exported.
  void restartWithoutStructures() {
    WriteText(Path("a.txt"), ThreeModelTable);
    WriteText(Path("a.sdf"), SdFile(6));
    ChooseAndStart(Path("a.txt"));
    QVERIFY(Shown(Frm->structureView()) > 0);
    QVERIFY(Frm->browseBar().nextButton()->isVisible());
    Frm->fileChooser().structureEdit()->clear();  // typed empty: no SD file for the next table
    WriteText(Path("b.txt"), TwoClassTable());
    ChooseAndStart(Path("b.txt"));
    QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('|')));
    QCOMPARE(Frm->session().compoundCount(), 102);
    QCOMPARE(Shown(Frm->structureView()), 0);
    QVERIFY(!Frm->matrixPanel()->isVisible());
    for (QWidget* w : QList<QWidget*>{Frm->browseBar().recordLabel(), Frm->browseBar().goToEdit(),
                                      Frm->browseBar().firstButton(), Frm->browseBar().previousButton(),
                                      Frm->browseBar().nextButton(), Frm->browseBar().lastButton(),
                                      Frm->browseBar().goToButton()})
      QVERIFY2(!w->isVisible() && !w->isEnabled(), qPrintable(w->objectName()));
    QTest::keyClick(Frm->memoPanel().memo(), Qt::Key_Right);
    Click(Frm->browseBar().nextButton());
    QCOMPARE(Shown(Frm->structureView()), 0);
    // An SD export has no structures to take and says so.
    QVERIFY(!Frm->exportCompounds(CellGridPane::ExportChoice::Cell, Path("cell.sdf")));
    QVERIFY2(Messages.last().contains("no SD file is loaded"), qPrintable(Messages.join('|')));
    QVERIFY(!QFile::exists(Path("cell.sdf")));
  }

  // Tables and SD files changed or deleted while open: the loaded table and its records go on
  // serving until the next Start, which reads what is there then; never a structure of another
  // table, never a record past the file's end.
  void filesChangedWhileOpen() {
    WriteText(Path("a.txt"), ThreeModelTable);
    WriteText(Path("a.sdf"), SdFile(6));
    ChooseAndStart(Path("a.txt"));
    const int first = Shown(Frm->structureView());
    QVERIFY(first > 0);
    QVERIFY(QFile::remove(Path("a.sdf")));
    QVERIFY(QFile::remove(Path("a.txt")));
    Click(Frm->browseBar().lastButton());
    Click(Frm->browseBar().firstButton());
    QCOMPARE(Shown(Frm->structureView()), first);
    // The table gone: choosing it again is refused and the open one stays.
    Choose(Path("a.txt"));
    QCOMPARE(Messages.size(), 1);
    QCOMPARE(Frm->session().compoundCount(), 6);

    // Written again with its SD file cut to three records: compounds 4 to 6 show nothing.
    Messages.clear();
    WriteText(Path("a.txt"), ThreeModelTable);
    WriteText(Path("a.sdf"), SdFile(3));
    ChooseAndStart(Path("a.txt"));
    QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('|')));
    for (int id = 6; id >= 1; --id) {
      Frm->browseBar().goToEdit()->setText(QString::number(id));
      Click(Frm->browseBar().goToButton());
      QCOMPARE(Shown(Frm->structureView()), id <= 3 ? id : 0);
    }
    // The SD file deleted before a Start: the records read earlier do not serve the new run.
    QVERIFY(QFile::remove(Path("a.sdf")));
    ChooseAndStart(Path("a.txt"));
    QCOMPARE(Shown(Frm->structureView()), 0);
    QVERIFY(!Frm->browseBar().nextButton()->isVisible());
    // An SD export has no structures to take and says so.
    QVERIFY(!Frm->exportCompounds(CellGridPane::ExportChoice::Cell, Path("cell.sdf")));
    QVERIFY2(Messages.last().contains("no SD file is loaded"), qPrintable(Messages.join('|')));
    QVERIFY(!QFile::exists(Path("cell.sdf")));
  }

  // After the file dialog F5 starts from the table box, which has the focus again.
  void f5StartsFromTheTableBox() {
    WriteText(Path("a.txt"), ThreeModelTable);
    // The real file dialog, as Ctrl+O opens it.
    OpenDialog::setExecHook({});
    QTimer answer;
    int tries = 0;
    connect(&answer, &QTimer::timeout, this, [this, &tries] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // The dialog may still be reading the folder: the choice is made again until it closes.
      if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(Path("a.txt"));
      QMetaObject::invokeMethod(dialog, ++tries < 100 ? "accept" : "reject");
    });
    answer.start(20);
    QTest::keyClick(Frm.get(), Qt::Key_O, Qt::ControlModifier);
    answer.stop();
    QVERIFY(Frm->startButton()->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), Frm->fileChooser().tableEdit());
    QTest::keyClick(Frm->fileChooser().tableEdit(), Qt::Key_F5);
    QVERIFY2(Frm->session().isOpen(), qPrintable(Messages.join('|')));
  }

  // The table button's right-click menu lists the recent tables beside "Columns...".
  void recentTablesOnTheTableButton() {
    QStringList stored;
    for (int k = 0; k < 5; ++k) stored << Path(QStringLiteral("t%1.txt").arg(k));
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Quillmark", "quillmark")
        .setValue("recentTables", stored);
    for (QWidget* w :
         QList<QWidget*>{Frm->fileChooser().tableBrowseButton(), Frm->fileChooser().tableEdit()}) {
      QStringList shown;
      QTimer::singleShot(0, this, [&shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
          if (!a->isSeparator()) shown << a->text();
        menu->close();
      });
      QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
      QApplication::sendEvent(w, &click);
      QTRY_VERIFY2(!shown.isEmpty(), qPrintable(w->objectName()));
      QCOMPARE(shown, stored + QStringList{"Columns..."});
    }
  }

  void noReaderForAnEmptyTable() {
    WriteText(Path("a.txt"), OneModelTable);
    WriteText(Path("b.Txt"), OneModelTable);
    Choose(Path("a.txt"));
    Choose(Path("b.Txt"));
    Messages.clear();
    Start();  // still shown from the first choice; no reader takes b.Txt and the table is empty
    QCOMPARE(Messages,
             QStringList{"ERROR: File " + Path("b.Txt") + " does not exist or is not of type TXT."});
    QCOMPARE(Frm->modelBar().list()->count(), 0);
    QVERIFY(!Frm->modelBar().list()->isVisible());
  }

  void noReaderShowsTheEarlierTableAgain() {
    WriteText(Path("a.txt"), ThreeModelTable);
    WriteText(Path("b.Txt"), OneModelTable);
    WriteText(Path("a.sdf"), SdFile(6));
    ChooseAndStart(Path("a.txt"));
    Choose(Path("b.Txt"));
    Messages.clear();
    QVERIFY(!Frm->startButton()->isVisible());
    // Picking a good file again shows Start; then a rejected name is what Start works on.
    Choose(Path("a.txt"));
    Choose(Path("b.Txt"));
    Messages.clear();
    Click(Frm->modelBar().nextButton());
    Frm->browseBar().goToEdit()->setText("3");
    Click(Frm->browseBar().goToButton());  // browsing moved the cursor away from the first record
    QCOMPARE(Shown(Frm->structureView()), 3);
    Start();
    QVERIFY(Messages.isEmpty());
    QCOMPARE(Frm->modelBar().list()->count(), 3);
    QCOMPARE(Frm->modelBar().list()->currentRow(), 1);
    QCOMPARE(Frm->browseBar().recordLabel()->text(),
             QStringLiteral("Looking at Record: 5 ( 1 of 2 of Cell[0, 0] ) Confidence: 0.5"));
    QCOMPARE(Memo().mid(Memo().size() - 11, 2), (QStringList{QString(47, '_'), "File: " + Path("b.Txt")}));
  }

  void gridClicks() {
    WriteText(Path("set.txt"), TwoClassTable());
    WriteText(Path("set.sdf"), SdFile(102));
    ChooseAndStart(Path("set.txt"));
    const int memoLines = Memo().size();

    // A count cell: its least confident record, the jump box and the highlight.
    ClickCell(1, 2);
    QCOMPARE(Frm->browseBar().recordLabel()->text(),
             QStringLiteral("Looking at Record: 52 ( 1 of 5 of Cell[0, 1] ) Confidence: 0.5"));
    QCOMPARE(Frm->browseBar().goToEdit()->text(), QStringLiteral("52"));
    QCOMPARE(Shown(Frm->structureView()), 52);
    QCOMPARE(RedCells(), QList<QPoint>{QPoint(1, 2)});

    // An empty cell and a right click change nothing.
    ClickCell(2, 3);
    ClickCell(2, 2, Qt::RightButton);
    ClickCell(1, 4);  // the total row
    QCOMPARE(Frm->browseBar().recordLabel()->text(),
             QStringLiteral("Looking at Record: 52 ( 1 of 5 of Cell[0, 1] ) Confidence: 0.5"));
    QCOMPARE(Shown(Frm->structureView()), 52);
    QCOMPARE(RedCells(), QList<QPoint>{QPoint(1, 2)});
    QCOMPARE(Memo().size(), memoLines);

    // "No Pred": the predicted class reads n, the confidence 0.
    ClickCell(1, 3);
    const QString label = Frm->browseBar().recordLabel()->text();
    QVERIFY2(label == "Looking at Record: 56 ( 1 of 2 of Cell[0, 2] ) Confidence: 0" ||
                 label == "Looking at Record: 57 ( 1 of 2 of Cell[0, 2] ) Confidence: 0",
             qPrintable(label));

    // Header: the class report once, and its ROC file beside the SD file.
    ClickCell(1, 0);
    const QStringList report = Memo().mid(memoLines);
    QCOMPARE(report.size(), 7);
    QCOMPARE(report[0], QString(26, '-'));
    QCOMPARE(report[1], QStringLiteral("Recall(0)=0.909090909090909"));
    QCOMPARE(report[2], QStringLiteral("Precision(0)=0.943396226415094"));
    QCOMPARE(report[3], QStringLiteral("F-measure(0)=0.925925925925926"));
    QCOMPARE(report[4], QStringLiteral("MCC(0)=0.839714386613524"));
    QVERIFY(report[5].startsWith(QStringLiteral("ROC AUC(0)=")));
    QCOMPARE(report[6], "ROC Curve saved in file: " + Path("ROC0.csv"));
    const QStringList roc = ReadText(Path("ROC0.csv")).split('\n');
    QVERIFY(roc.size() > 3 && roc.last().isEmpty());  // every line ends with LF
    QVERIFY(roc[0].endsWith(QStringLiteral("\"Selectivity\";\"Threshold\"")));
    QVERIFY(roc[1].startsWith(QStringLiteral("0;0;")));
    ClickCell(1, 0);
    QCOMPARE(Memo().size(), memoLines + 7);
    // The cursor is still on the record the label shows.
    QCOMPARE(Frm->browseBar().recordLabel()->text(), label);
    ClickCell(2, 0);
    QCOMPARE(Memo().size(), memoLines + 14);
    QCOMPARE(Memo()[memoLines + 8], QStringLiteral("Recall(1)=0.933333333333333"));
    ClickCell(1, 0);
    QCOMPARE(Memo().size(), memoLines + 21);

    // A header click whose ROC file cannot be written leaves the cursor on its cell.
    QFile::remove(Path("ROC1.csv"));
    QDir(Dir->path()).mkdir("ROC1.csv");
    ClickCell(1, 2);
    ClickCell(2, 0);
    QCOMPARE(Messages.size(), 1);
    QVERIFY(Messages[0].contains(Path("ROC1.csv")));
    Click(Frm->browseBar().nextButton());
    QCOMPARE(Frm->browseBar().recordLabel()->text(),
             QStringLiteral("Looking at Record: 54 ( 2 of 5 of Cell[0, 1] ) Confidence: 0.6"));

    // Rows are resized by dragging their lower line in the label column.
    MatrixGrid* g = Frm->matrixPanel()->grid();
    const QPoint edge(CellRect(0, 1).center().x(), g->rowViewportPosition(1) + g->rowHeight(1));
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, edge);
    QTest::mouseMove(g->viewport(), edge + QPoint(0, 10));
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, edge + QPoint(0, 10));
    QCOMPARE(g->rowHeight(1), 28);
    QCOMPARE(g->rowHeight(2), 18);
  }

  void browsing() {
    WriteText(Path("set.txt"), TwoClassTable());
    WriteText(Path("set.sdf"), SdFile(102));
    ChooseAndStart(Path("set.txt"));
    const QString rec = QStringLiteral("Looking at Record: %1 ( %2 of 5 of Cell[0, 1] ) Confidence: %3");
    ClickCell(1, 2);
    Click(Frm->browseBar().previousButton());  // already the first
    QCOMPARE(Frm->browseBar().recordLabel()->text(), rec.arg(52).arg(1).arg(0.5));
    Click(Frm->browseBar().nextButton());
    QCOMPARE(Frm->browseBar().recordLabel()->text(), rec.arg(54).arg(2).arg(0.6));
    QCOMPARE(Frm->browseBar().goToEdit()->text(), QStringLiteral("54"));
    QCOMPARE(Shown(Frm->structureView()), 54);
    Click(Frm->browseBar().lastButton());
    QCOMPARE(Frm->browseBar().recordLabel()->text(), rec.arg(51).arg(5).arg(0.9));
    Click(Frm->browseBar().nextButton());  // the next list position is in the "No Pred" cell
    QCOMPARE(Frm->browseBar().recordLabel()->text(), rec.arg(51).arg(5).arg(0.9));
    Click(Frm->browseBar().firstButton());
    QCOMPARE(Frm->browseBar().recordLabel()->text(), rec.arg(52).arg(1).arg(0.5));

    // A jump into another cell, then a step back within that cell.
    ClickCell(2, 2);
    QCOMPARE(Frm->browseBar().recordLabel()->text(),
             QStringLiteral("Looking at Record: 61 ( 1 of 42 of Cell[1, 1] ) Confidence: 0.8532"));
    Frm->browseBar().goToEdit()->setText("53");
    Click(Frm->browseBar().goToButton());
    QCOMPARE(Frm->browseBar().recordLabel()->text(), rec.arg(53).arg(3).arg(0.7));
    QCOMPARE(Shown(Frm->structureView()), 53);
    QCOMPARE(RedCells(), QList<QPoint>{QPoint(1, 2)});
    Click(Frm->browseBar().previousButton());
    QCOMPARE(Frm->browseBar().recordLabel()->text(), rec.arg(54).arg(2).arg(0.6));

    // A number no record bears, and an empty box: nothing moves.
    for (const QString& typed : {QStringLiteral("999"), QString()}) {
      Frm->browseBar().goToEdit()->setText(typed);
      Click(Frm->browseBar().goToButton());
      QCOMPARE(Frm->browseBar().recordLabel()->text(), rec.arg(54).arg(2).arg(0.6));
      QCOMPARE(Shown(Frm->structureView()), 54);
      QCOMPARE(Frm->browseBar().goToEdit()->text(), typed);
      Click(Frm->browseBar().nextButton());
      QCOMPARE(Frm->browseBar().recordLabel()->text(), rec.arg(53).arg(3).arg(0.7));
      Click(Frm->browseBar().previousButton());
    }

    // A negative confidence leaves out the confidence part.
    Frm->browseBar().goToEdit()->setText("1");
    Click(Frm->browseBar().goToButton());
    QCOMPARE(Frm->browseBar().recordLabel()->text(),
             QStringLiteral("Looking at Record: 1 ( 1 of 50 of Cell[0, 0] )"));

    // The jump box takes six digits at most and nothing else.
    Frm->browseBar().goToEdit()->clear();
    QTest::keyClicks(Frm->browseBar().goToEdit(), "12a34567");
    QCOMPARE(Frm->browseBar().goToEdit()->text().trimmed(), QStringLiteral("123456"));
  }

  // The panels' own moves (what the keys call) act only while their controls are in use: the
  // browse bar is away without structures, the model row's buttons with one model.
  void panelsMoveOnlyWhileInUse_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("structures");
    QTest::addColumn<bool>("manyModels");
    // Under model 1 the first cell, [0, 0], holds compounds 2 then 1 in both tables.
    const QString oneModel = QStringLiteral("#Classes 2\n1 0 0 0.9\n2 0 0 0.8\n3 1 1 0.7\n");
    QTest::newRow("three models, structures") << QString(ThreeModelTable) << true << true;
    QTest::newRow("three models, no structures") << QString(ThreeModelTable) << false << true;
    QTest::newRow("one model, structures") << oneModel << true << false;
  }
  void panelsMoveOnlyWhileInUse() {
    QFETCH(QString, table);
    QFETCH(bool, structures);
    QFETCH(bool, manyModels);
    WriteText(Path("p.txt"), table);
    if (structures) WriteText(Path("p.sdf"), SdFile(6));
    ChooseAndStart(Path("p.txt"));
    BrowseBar& bar = Frm->browseBar();
    QCOMPARE(Frm->controller().currentId(), 2);
    QCOMPARE(bar.next(), structures);
    QCOMPARE(Frm->controller().currentId(), structures ? 1 : 2);
    QCOMPARE(Shown(Frm->structureView()), structures ? 1 : 0);
    QVERIFY(!bar.next());  // the cell's end, or no bar
    QCOMPARE(bar.first(), structures);
    QCOMPARE(Frm->controller().currentId(), 2);
    bar.goToEdit()->setText(QStringLiteral("3"));
    QCOMPARE(bar.goTo(), structures);
    QCOMPARE(Frm->controller().currentId(), structures ? 3 : 2);
    if (structures)
      QVERIFY2(bar.recordText().startsWith("Looking at Record: 3 ( "), qPrintable(bar.recordText()));

    ModelBar& models = Frm->modelBar();
    const QStringList memo = Frm->memoPanel().lines();
    QCOMPARE(models.next(), manyModels);
    QCOMPARE(Frm->session().currentModel(), manyModels ? 1 : 0);
    QCOMPARE(Frm->modelBar().list()->currentRow(), Frm->session().currentModel());
    // A switch starts the memo again with the banner and the new model's matrix.
    if (manyModels) {
      QStringList head = Frm->memoPanel().lines().mid(0, 9);
      for (QString& line : head) line = line.trimmed();
      QCOMPARE(head, bannerLines() + QStringList{"------"});
    } else {
      QCOMPARE(Frm->memoPanel().lines(), memo);
    }
    QCOMPARE(models.previous(), manyModels);
    QCOMPARE(Frm->session().currentModel(), 0);
    QVERIFY(!models.previous());  // before the first model
    QVERIFY(Messages.isEmpty());
  }

  void models() {
    WriteText(Path("m.txt"), ThreeModelTable);
    WriteText(Path("m.sdf"), SdFile(6));
    ChooseAndStart(Path("m.txt"));
    const QString stats = QString(26, '-');
    auto block = [&](const QString& r0, const QString& r1, const QString& acc, const QString& bacc) {
      return QStringList{
          "------", "      CONFUSION MATRIX", "       |      0      1",    "-------+--------------", r0, r1,
          stats,    "Accuracy: " + acc,       "Balanced Accuracy: " + bacc};
    };
    QPlainTextEdit padded;
    writeBanner(&padded);
    const QStringList banner = padded.toPlainText().split('\n');
    const QStringList model1 =
        block("      0|      2      1", "      1|      1      2", "0.666666666666667", "0.666666666666667");
    const QStringList model2 =
        block("      0|      2      0", "      1|      1      3", "0.833333333333333", "0.833333333333333");
    const QStringList model3 =
        block("      0|      1      1", "      1|      1      2", "0.6", "0.583333333333333");
    QCOMPARE(Memo().mid(Memo().size() - 9), model1);

    // Prev at the first model changes nothing, the memo included.
    const QString afterStart = Frm->memoPanel().memo()->toPlainText();
    Click(Frm->modelBar().previousButton());
    QCOMPARE(Frm->memoPanel().memo()->toPlainText(), afterStart);

    Click(Frm->modelBar().nextButton());
    QCOMPARE(Memo(), banner + model2);
    QCOMPARE(Frm->modelBar().list()->currentRow(), 1);
    // Sorted on model 2 the list starts with record 5 (class 0, predicted 0, 0.5).
    QCOMPARE(Frm->browseBar().recordLabel()->text(),
             QStringLiteral("Looking at Record: 5 ( 1 of 2 of Cell[0, 0] ) Confidence: 0.5"));
    QCOMPARE(Frm->browseBar().goToEdit()->text(), QStringLiteral("5"));
    QCOMPARE(Shown(Frm->structureView()), 5);
    QCOMPARE(GridRows()[1], QStringLiteral("0|2|0|2"));

    // The class report prints again after a switch, once.
    ClickCell(1, 0);
    ClickCell(1, 0);
    QCOMPARE(Memo().size(), banner.size() + model2.size() + 7);
    Click(Frm->modelBar().nextButton());
    QCOMPARE(Memo(), banner + model3);
    QCOMPARE(GridRows()[3], QStringLiteral("No Pred|1|0|"));
    Click(Frm->modelBar().nextButton());  // already the last
    QCOMPARE(Memo(), banner + model3);
    QCOMPARE(Frm->modelBar().list()->currentRow(), 2);
    ClickCell(1, 0);
    QCOMPARE(Memo().size(), banner.size() + model3.size() + 7);

    // A click on a row shows that model.
    QListWidget* list = Frm->modelBar().list();
    list->scrollToItem(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(Memo(), banner + model1);
    // Steps walk the cell of the new first record: record 2, then 1 in cell [0][0].
    Click(Frm->browseBar().nextButton());
    QCOMPARE(Frm->browseBar().recordLabel()->text(),
             QStringLiteral("Looking at Record: 1 ( 2 of 2 of Cell[0, 0] ) Confidence: 0.9"));

    // Keys in the list: down and up each switch to the row selected at that moment.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(Memo(), banner + model2);

    Click(Frm->memoPanel().clearButton());
    QCOMPARE(Frm->memoPanel().memo()->toPlainText(), QString());
  }

  // One action on the model list switches the model once: the memo is cleared and written once
  // (a tick by mouse once cleared it twice, a tick by Space three times).
  void modelListSwitchesOncePerAction_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("row");      // selected after the action
    QTest::addColumn<bool>("ticked");  // the tick of row 1 after the action
    QTest::newRow("click on a row") << "click" << 1 << true;
    QTest::newRow("click on a tick box") << "tick" << 1 << false;
    QTest::newRow("space on a row") << "space" << 1 << false;
    QTest::newRow("down key") << "down" << 2 << true;
    QTest::newRow("tick set by the program") << "program" << 1 << false;
  }
  void modelListSwitchesOncePerAction() {
    QFETCH(QString, action);
    QFETCH(int, row);
    QFETCH(bool, ticked);
    WriteText(Path("m.txt"), ThreeModelTable);
    WriteText(Path("m.sdf"), SdFile(6));
    ChooseAndStart(Path("m.txt"));
    Click(Frm->modelBar().nextButton());
    // The cursor leaves the first compound and a cell is highlighted; a switch undoes both.
    ClickCell(2, 2);
    Click(Frm->browseBar().nextButton());
    QCOMPARE(Frm->session().positionInCell(), 2);
    QCOMPARE(RedCells(), QList<QPoint>{QPoint(2, 2)});
    ModelList* list = Frm->modelBar().list();
    QListWidgetItem* item = list->item(1);
    const QRect r = list->visualItemRect(item);
    int clears = 0;
    connect(Frm->memoPanel().memo(), &QPlainTextEdit::textChanged, this,
            [&] { clears += Frm->memoPanel().memo()->toPlainText().isEmpty(); });
    QSignalSpy chosen(list, &ModelList::modelChosen);

    list->setFocus();
    if (action == "click") QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    if (action == "tick")
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
    if (action == "space") QTest::keyClick(list, Qt::Key_Space);
    if (action == "down") QTest::keyClick(list, Qt::Key_Down);
    if (action == "program") item->setCheckState(Qt::Unchecked);

    QCOMPARE(list->currentRow(), row);
    QCOMPARE(item->checkState() == Qt::Checked, ticked);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(clears, 1);
    const QString accuracy[] = {"0.666666666666667", "0.833333333333333", "0.583333333333333"};
    QCOMPARE(Memo().size(), 8 + 9);
    QCOMPARE(Memo().last(), "Balanced Accuracy: " + accuracy[row]);
    QCOMPARE(Frm->session().currentModel(), row);
    QCOMPARE(Frm->session().positionInCell(), 1);
    QVERIFY(RedCells().isEmpty());
  }

  void vote() {
    WriteText(Path("m.txt"), ThreeModelTable);
    WriteText(Path("m.sdf"), SdFile(6));
    ChooseAndStart(Path("m.txt"));
    // Only the second model votes; unticking refreshes the model of the selected row.
    Frm->modelBar().list()->item(0)->setCheckState(Qt::Unchecked);
    Frm->modelBar().list()->item(2)->setCheckState(Qt::Unchecked);
    QCOMPARE(Frm->modelBar().list()->currentRow(), 0);
    Click(Frm->modelBar().voteButton());
    QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('|')));
    QCOMPARE(Memo().mid(Memo().size() - 2),
             (QStringList{"*********Vote!*********",
                          "Please check the results, opening the file: " + Path("Vote.txt")}));
    QCOMPARE(ReadText(Path("Vote.txt")), "#SDF " + Path("m.sdf") +
                                             "\n#Classes 2\n#Predictions 1\n#Weights 1\n"
                                             "2 0 0 1\n1 0 1 1\n5 0 0 1\n4 1 1 1\n3 1 1 1\n6 1 1 1\n");
    // The vote changes no model, tick or cursor.
    QCOMPARE(Frm->session().currentModel(), 0);
    QCOMPARE(Frm->modelBar().list()->item(1)->checkState(), Qt::Checked);
    QCOMPARE(Frm->modelBar().list()->item(0)->checkState(), Qt::Unchecked);
  }

  void voteAfterAOneModelRun() {
    // The buttons stay from a three-model run; a one-model table without a weight line follows.
    WriteText(Path("m.txt"), ThreeModelTable);
    WriteText(Path("one.txt"), OneModelTable);
    WriteText(Path("one.sdf"), SdFile(3));
    ChooseAndStart(Path("m.txt"));
    ChooseAndStart(Path("one.txt"));
    QVERIFY(Frm->modelBar().voteButton()->isVisible());
    QCOMPARE(Frm->modelBar().list()->count(), 1);
    Click(Frm->modelBar().voteButton());
    QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('|')));
    QCOMPARE(
        ReadText(Path("Vote.txt")),
        "#SDF " + Path("one.sdf") + "\n#Classes 2\n#Predictions 1\n#Weights 1\n1 0 0 1\n3 1 0 1\n2 1 1 1\n");
  }

  // Text labels stand in the grid's headers, the record line and the memo; GoTo takes an id text,
  // else a row number.
  void csvLabelsAndGoToByIdText() {
    WriteText(Path("t.csv"), LabelledCsv);
    WriteText(Path("t.sdf"), SdFile(5));
    ChooseAndStart(Path("t.csv"));
    // The records are titled "rec k", named by no id: as many as the rows, they pair by position.
    QCOMPARE(Messages, QStringList{"No id of the table names a record of the SD file (by its title or a data "
                                   "item name): rows matched by position"});
    Messages.clear();
    QCOMPARE(ColumnDialogs, 0);
    QCOMPARE(GridRows(), (QStringList{"v pred\\exp >|active|inactive|pred. TOTAL", "active|1|1|2",
                                      "inactive|1|2|3", "No Pred|0|0|", "exp. TOTAL|2|3|"}));
    // W = 1 + 8 ("inactive"); the pairing's warning after the report.
    QVERIFY(Memo().last().endsWith("rows matched by position"));
    QCOMPARE(Memo().mid(Memo().size() - 8, 4),
             (QStringList{"         |   active inactive", "---------+------------------",
                          "   active|        1        1", " inactive|        1        2"}));
    QCOMPARE(Frm->browseBar().recordLabel()->text(),
             QStringLiteral("Looking at Record: foo ( 1 of 1 of Cell[active, active] ) Confidence: 0.9"));
    QCOMPARE(Frm->browseBar().goToEdit()->text(), QStringLiteral("foo"));
    QCOMPARE(Shown(Frm->structureView()), 1);
    // A CSV table's model carries its prediction column's name.
    QCOMPARE(Frm->modelBar().list()->item(0)->text(), QStringLiteral("Model 1: pred"));

    const struct {
      QString Typed;
      QString Record;
      int Row;
      QPoint Cell;  // highlighted (column, row) of the grid
    } cases[] = {
        {"baz", "Looking at Record: baz ( 1 of 2 of Cell[inactive, inactive] ) Confidence: 0.8", 3, {2, 2}},
        {"qux", "Looking at Record: qux ( 1 of 1 of Cell[active, inactive] ) Confidence: 0.7", 4, {1, 2}},
        // No id text "5": the fifth data row.
        {"5", "Looking at Record: quux ( 2 of 2 of Cell[inactive, inactive] ) Confidence: 0.95", 5, {2, 2}},
        // Neither an id text nor a row: nothing moves.
        {"nobody",
         "Looking at Record: quux ( 2 of 2 of Cell[inactive, inactive] ) Confidence: 0.95",
         5,
         {2, 2}},
    };
    for (const auto& c : cases) {
      Frm->browseBar().goToEdit()->setText(c.Typed);
      QCOMPARE(Frm->browseBar().goToEdit()->text(), c.Typed);  // no digits-only mask for id texts
      Click(Frm->browseBar().goToButton());
      QCOMPARE(Frm->browseBar().recordLabel()->text(), c.Record);
      QCOMPARE(Shown(Frm->structureView()), c.Row);
      QCOMPARE(RedCells(), QList<QPoint>{c.Cell});
    }
    Click(Frm->browseBar().previousButton());
    QCOMPARE(Frm->browseBar().recordLabel()->text(),
             QStringLiteral("Looking at Record: baz ( 1 of 2 of Cell[inactive, inactive] ) Confidence: 0.8"));
    QCOMPARE(Frm->browseBar().goToEdit()->text(), QStringLiteral("baz"));
  }

  // Rows take the records their ids name (title lines "rec k"), exactly or ignoring case; an id
  // the file lacks leaves its row alone without a structure; ids that name no record at all
  // pair nothing when the counts differ. Each warning goes to the memo and to a box.
  void csvRowsPairWithRecordsById() {
    WriteText(Path("p.sdf"), SdFile(4));
    WriteText(Path("p.csv"), "name,label,pred\nrec 3,a,a\nrec 1,a,b\nrec 2,b,b\n");
    ChooseAndStart(Path("p.csv"));
    QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('|')));
    QCOMPARE(Shown(Frm->structureView()), 3);
    Frm->browseBar().goToEdit()->setText(QStringLiteral("rec 1"));
    Click(Frm->browseBar().goToButton());
    QCOMPARE(Shown(Frm->structureView()), 1);
    QVERIFY(!Memo().join('\n').contains("Warning"));

    WriteText(Path("r.sdf"), SdFile(4));
    WriteText(Path("r.csv"), "name,label,pred\nREC 3,a,a\nnobody,a,b\nrec 2,b,b\n");
    ChooseAndStart(Path("r.csv"));
    const QString caseOnly = QStringLiteral("1 id matches a record only when case is ignored: REC 3 (rec 3)");
    const QString missing =
        QStringLiteral("1 of 3 rows has no record in the SD file by its id, so no structure: nobody");
    QCOMPARE(Messages, QStringList{caseOnly + '\n' + missing});
    QCOMPARE(Memo().mid(Memo().size() - 2), (QStringList{"Warning: " + caseOnly, "Warning: " + missing}));
    QCOMPARE(Shown(Frm->structureView()), 3);
    Frm->browseBar().goToEdit()->setText(QStringLiteral("nobody"));
    Click(Frm->browseBar().goToButton());
    QCOMPARE(Shown(Frm->structureView()), 0);  // never another compound's record
    Messages.clear();

    WriteText(Path("q.sdf"), SdFile(4));
    WriteText(Path("q.csv"), "name,label,pred\nx,a,a\ny,a,b\nz,b,b\n");
    ChooseAndStart(Path("q.csv"));
    const QString none = QStringLiteral(
        "No id of the table names a record of the SD file (by its title or a data item name) and the counts "
        "differ (3 rows, 4 records): the compounds have no structures");
    QCOMPARE(Messages, QStringList{none});
    QCOMPARE(Memo().last(), "Warning: " + none);
    QCOMPARE(Shown(Frm->structureView()), 0);
    Messages.clear();
  }

  // The SD box goes with the table it was filled for: another table starts from its own.
  void anotherTableDoesNotTakeTheLastSdFile() {
    WriteText(Path("s.sdf"), SdFile(3));
    WriteText(Path("s.txt"), "#Classes 2\n#Predictions 1\n1\t0\t0\t0.9\n2\t1\t1\t0.8\n3\t0\t1\t0.7\n");
    ChooseAndStart(Path("s.txt"));
    QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('|')));
    QVERIFY(Frm->fileChooser().structureEdit()->text().endsWith(QStringLiteral("s.sdf")));
    QCOMPARE(Shown(Frm->structureView()), 1);
    // A CSV table without SMILES, beside no SD file of its name.
    WriteText(Path("plain.csv"), "label,pred\na,a\nb,a\na,b\n");
    Choose(Path("plain.csv"));
    QCOMPARE(Frm->fileChooser().structureEdit()->text(), QStringLiteral("Select an SDF file..."));
    Start();
    QVERIFY(!Frm->controller().structures());
    QCOMPARE(Shown(Frm->structureView()), 0);
    // Chosen for it, an SD file is the new table's, also when the table is chosen again.
    ChooseSdf(Path("s.sdf"));
    ChooseAndStart(Path("plain.csv"));
    QVERIFY(Frm->controller().structures());
    QCOMPARE(Shown(Frm->structureView()), 1);
    Messages.clear();
  }

  // A header detection cannot map: the dialog opens on Start with nothing chosen, OK waits for
  // an experimental and a prediction column, and the run uses the columns chosen by hand.
  void columnDialogOnAHeaderWithoutRoles() {
    WriteText(Path("u.csv"), UnnamedCsv);
    WriteText(Path("u.sdf"), SdFile(3));
    QString message;
    Columns = [&](ColumnDialog& d) {
      message = d.messageLabel->text();
      for (QComboBox* b : {d.idBox, d.experimentalBox, d.smilesBox}) QCOMPARE(Picked(b), -1);
      [&] {
        QCOMPARE(d.modelRows(), 1);  // one blank row to fill in
        QCOMPARE(Picked(d.predictionBox(0)), -1);
        QCOMPARE(Picked(d.confidenceBox(0)), -1);
        QCOMPARE(d.predictionBox(0)->itemText(3), QStringLiteral("3: m1"));
      }();
      QVERIFY(!d.okButton()->isEnabled());
      Pick(d.experimentalBox, 1);
      QVERIFY2(!d.okButton()->isEnabled(), "no prediction column yet");
      Pick(d.predictionBox(0), 2);
      QVERIFY(d.okButton()->isEnabled());
      Pick(d.experimentalBox, -1);
      QVERIFY2(!d.okButton()->isEnabled(), "no experimental column");
      Pick(d.experimentalBox, 1);
      d.removeModelRow(0);
      QVERIFY2(d.okButton()->isEnabled(), "no model row: the probabilities give the models");
      d.probabilityEdit->setText(QStringLiteral("m1_p"));
      QVERIFY2(!d.okButton()->isEnabled(), "a probability name without {class}");
      d.probabilityEdit->clear();
      Click(d.addButton);
      QVERIFY(!d.okButton()->isEnabled());
      Pick(d.predictionBox(0), 2);
      Pick(d.confidenceBox(0), 3);
      Pick(d.idBox, 0);
      QVERIFY(d.okButton()->isEnabled());
    };
    Accept = true;
    ChooseAndStart(Path("u.csv"));
    QCOMPARE(ColumnDialogs, 1);
    QVERIFY2(message.contains("no experimental class column") && message.contains("cmpd,truth,m1,m1_p"),
             qPrintable(message));
    QCOMPARE(Messages, QStringList{"No id of the table names a record of the SD file (by its title or a data "
                                   "item cmpd): rows matched by position"});
    Messages.clear();
    const QStringList matrix = {"------",
                                "      CONFUSION MATRIX",
                                "       |      x      y",
                                "-------+--------------",
                                "      x|      1      1",
                                "      y|      0      1",
                                QString(26, '-'),
                                "Accuracy: 0.666666666666667",
                                "Balanced Accuracy: 0.75"};
    // The report, then the pairing's warning.
    QVERIFY(Memo().last().endsWith("rows matched by position"));
    QCOMPARE(Memo().mid(Memo().size() - 1 - matrix.size(), matrix.size()), matrix);
    QCOMPARE(Memo().mid(Memo().size() - 1 - matrix.size() - 2, 2),
             (QStringList{QString(47, '_'), "File: " + Path("u.csv")}));
    QCOMPARE(Frm->browseBar().recordLabel()->text(),
             QStringLiteral("Looking at Record: c1 ( 1 of 1 of Cell[x, x] ) Confidence: 0.9"));
    QCOMPARE(GridRows()[0], QStringLiteral("v pred\\exp >|x|y|pred. TOTAL"));
    QCOMPARE(Shown(Frm->structureView()), 1);
    QVERIFY(!Frm->startButton()->isVisible());

    // Start again on the same table keeps the choice without asking.
    ChooseAndStart(Path("u.csv"));
    QCOMPARE(ColumnDialogs, 1);
    QCOMPARE(Memo().mid(Memo().size() - 1 - matrix.size(), matrix.size()), matrix);
    Messages.clear();
    QCOMPARE(Frm->session().table().modelNames, std::vector<std::string>{"m1"});

    // On demand, the dialog offers the choice made before; Cancel changes nothing.
    Columns = [&](ColumnDialog& d) {
      QCOMPARE(Picked(d.idBox), 0);
      QCOMPARE(Picked(d.experimentalBox), 1);
      QCOMPARE(Picked(d.smilesBox), -1);
      [&] {
        QCOMPARE(d.modelRows(), 1);
        QCOMPARE(Picked(d.predictionBox(0)), 2);
        QCOMPARE(Picked(d.confidenceBox(0)), 3);
      }();
      QVERIFY(d.messageLabel->isHidden());
    };
    Accept = false;
    const QString memo = Frm->memoPanel().memo()->toPlainText();
    Frm->findChild<QAction*>("columnsAction")->trigger();
    QCOMPARE(ColumnDialogs, 2);
    QCOMPARE(Frm->memoPanel().memo()->toPlainText(), memo);
    QVERIFY(Messages.isEmpty());
  }

  // Probabilities in the dialog: names typed with {class}; or no prediction row at all, where a
  // binary table's one probability column is P(positive) and the window asks which class that is.
  void probabilitiesChosenInTheDialog() {
    WriteText(Path("s.csv"), "truth,guess,s_a,s_b\na,a,0.8,0.2\nb,a,0.6,0.4\nb,b,0.3,0.7\n");
    Columns = [this](ColumnDialog& d) {
      Pick(d.experimentalBox, 0);
      Pick(d.predictionBox(0), 1);
      d.probabilityEdit->setText(QStringLiteral("s_{class}"));
    };
    Accept = true;
    ChooseAndStart(Path("s.csv"));
    QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('|')));
    QVERIFY(Frm->session().table().hasProbabilities(0));
    QCOMPARE(Frm->session().table().probability(1, 0, 1), 0.4);
    QCOMPARE(Frm->session().table().compounds[1].confidence[0], 0.6);  // P(a), its prediction

    WriteText(Path("c.csv"), "smiles,truth,score\nC,x,0.9\nCC,z,0.2\nCCC,z,0.6\n");
    Columns = [this](ColumnDialog& d) {
      Pick(d.experimentalBox, 1);
      d.removeModelRow(0);
    };
    QStringList asked;
    app::ColumnChoice::setPositiveHook([&](const QStringList& labels) {
      asked = labels;
      return std::optional<std::string>("z");
    });
    ChooseAndStart(Path("c.csv"));
    QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('|')));
    QCOMPARE(asked, (QStringList{"x", "z"}));
    const results::AnalysisSession& s = Frm->session();
    QCOMPARE(s.table().positiveClass, 1);
    QCOMPARE(s.table().modelNames, std::vector<std::string>{"score"});
    // P(z) >= 0.5 predicts z.
    QCOMPARE(s.cellCount(0, 1), 1);
    QCOMPARE(s.cellCount(1, 0), 1);
    QCOMPARE(s.cellCount(1, 1), 1);
    // Started again, the table keeps its positive class without asking; Cancel leaves the
    // reader's message.
    asked.clear();
    ChooseAndStart(Path("c.csv"));
    QVERIFY(asked.isEmpty());
    WriteText(Path("d.csv"), "smiles,truth,score\nC,x,0.9\nCC,z,0.2\n");
    app::ColumnChoice::setPositiveHook([&](const QStringList&) { return std::optional<std::string>(); });
    ChooseAndStart(Path("d.csv"));
    app::ColumnChoice::setPositiveHook({});
    QCOMPARE(Messages.size(), 1);
    QVERIFY2(Messages[0].contains("--positive"), qPrintable(Messages[0]));
    QVERIFY(!Frm->session().isOpen());
  }

  // Cancel after a header without roles: the reader's message, and the window as after any
  // reader error. Another table with the same header is asked about afresh.
  void columnDialogCancelled() {
    WriteText(Path("good.txt"), ThreeModelTable);
    WriteText(Path("good.sdf"), SdFile(6));
    ChooseAndStart(Path("good.txt"));
    WriteText(Path("u.csv"), UnnamedCsv);
    WriteText(Path("v.csv"), UnnamedCsv);
    Columns = [this](ColumnDialog& d) {
      Pick(d.experimentalBox, 1);
      Pick(d.predictionBox(0), 2);
    };
    Accept = true;
    ChooseAndStart(Path("u.csv"));
    QCOMPARE(ColumnDialogs, 1);
    Columns = {};
    ChooseAndStart(Path("v.csv"));
    QCOMPARE(ColumnDialogs, 2);
    const QString error =
        "File \"" + Path("v.csv") +
        "\", line 1: no experimental class column (expected one named y_true, experimental, exp, "
        "actual, observed, true, label, class or target, or one chosen) in the header "
        "\"cmpd,truth,m1,m1_p\": choose it with --exp COL, or in the window's column dialog";
    QCOMPARE(Messages, QStringList{error});
    QCOMPARE(Memo().mid(Memo().size() - 2), (QStringList{QString(47, '_'), "File: " + Path("v.csv")}));
    QCOMPARE(GridRows(), (QStringList{"v pred\\exp >|||", "|||", "|||", "|||"}));
    QCOMPARE(Frm->modelBar().list()->count(), 0);
    QCOMPARE(Frm->browseBar().recordLabel()->text(), QString());
    QVERIFY(Frm->startButton()->isVisible() && Frm->startButton()->isEnabled());
    QVERIFY(!Frm->session().isOpen());
  }

  // On demand: the dialog starts from what detection finds; OK runs Start with the rows in
  // their new order. A file that is not a CSV/TSV table gets a message instead.
  void columnDialogOnDemand() {
    WriteText(Path("a.txt"), OneModelTable);
    Choose(Path("a.txt"));
    QAction* columns = Frm->findChild<QAction*>("columnsAction");
    QVERIFY(columns);  // in the table button's menu: recentTablesOnTheTableButton
    columns->trigger();
    QCOMPARE(ColumnDialogs, 0);
    QCOMPARE(Messages.size(), 1);
    Messages.clear();

    WriteText(Path("d.csv"),
              "Compound,SMILES,y_true,rf_pred,rf_proba,svm_pred\n"
              "k1,C,a,a,0.9,b\n"
              "k2,CC,b,a,0.8,b\n"
              "k3,CCC,b,b,0.7,a\n");
    Choose(Path("d.csv"));
    Columns = [this](ColumnDialog& d) {
      QCOMPARE(Picked(d.idBox), 0);
      QCOMPARE(Picked(d.smilesBox), 1);
      QCOMPARE(Picked(d.experimentalBox), 2);
      [&] {
        QCOMPARE(d.modelRows(), 2);
        QCOMPARE(Picked(d.predictionBox(0)), 3);
        QCOMPARE(Picked(d.confidenceBox(0)), 4);
        QCOMPARE(Picked(d.predictionBox(1)), 5);
        QCOMPARE(Picked(d.confidenceBox(1)), -1);
      }();
      QVERIFY(d.okButton()->isEnabled());
      d.modelTable->setCurrentCell(1, 0);
      QVERIFY(!d.downButton->isEnabled());
      Click(d.upButton);
      QCOMPARE(d.modelTable->currentRow(), 0);
      Pick(d.idBox, -1);
    };
    Accept = true;
    columns->trigger();
    QCOMPARE(ColumnDialogs, 1);
    QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('|')));
    const results::PredictionTable& t = Frm->session().table();
    QCOMPARE(t.modelNames, (std::vector<std::string>{"svm_pred", "rf_pred"}));
    QVERIFY2(t.ids.empty(), "no id column: the row numbers");
    QCOMPARE(t.compounds[0].confidence, (std::vector<double>{1.0, 0.9}));
    QCOMPARE(Frm->modelBar().list()->count(), 2);
    QCOMPARE(Memo().mid(Memo().size() - 9, 1), QStringList{"------"});
    QCOMPARE(Memo()[Memo().size() - 10], "File: " + Path("d.csv"));
  }

  void errorDisplayKeepsChanges() {
    // The window's handlers are fenced: the message is shown, the loop goes on, and what the
    // handler did before the error stays.
    int steps = 0;
    runHandler([&] {
      ++steps;
      throw std::runtime_error("boom");
    });
    QCOMPARE(steps, 1);
    QCOMPARE(Messages, QStringList{"boom"});
  }
};

int main(int argc, char** argv) {
  QuillmarkApp app(argc, argv);
  // The window's settings (recent tables, its place) go to a folder of the test's own, never
  // to the user's.
  QTemporaryDir settings;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  TestWindow tc;
  return QTest::qExec(&tc, argc, argv);
}

#include "window_test.moc"
