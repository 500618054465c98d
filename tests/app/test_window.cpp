// The main window driven as a user would: dialogs answered by a hook, message boxes collected.
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <memory>

#include "quillmarkapp.h"
#include "unitclstbl.h"
#include "unitconfmafrm.h"
#include "unitglyphs.h"
#include "unitprocconfmaform.h"
#include "unitstringgrid.h"
#include "unitviewer.h"

namespace {

void WriteText(const QString& path, const QString& text) {
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  f.write(text.toUtf8());
}

QString ReadText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
  return QString::fromUtf8(f.readAll());
}

// n records; record k holds k carbon atoms in a row, so the viewer's atom count names the record.
QString SdFile(int n) {
  QString s;
  for (int k = 1; k <= n; ++k) {
    s += QStringLiteral("rec %1\n  test\n\n").arg(k);
    s += QStringLiteral("%1  0  0  0  0  0  0  0  0  0999 V2000\n").arg(k, 3);
    for (int a = 0; a < k; ++a)
      s += QStringLiteral("%1    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n").arg(a * 1.5, 10, 'f', 4);
    s += QStringLiteral("M  END\n$$$$\n");
  }
  return s;
}

// The record the viewer shows, 0 for none.
int Shown(const molview::StructureView* v) {
  return v->hasStructure() ? v->file().molecule().atomCount() : 0;
}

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

}  // namespace

class TestWindow : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> Dir;
  std::unique_ptr<TConfMaFrm> Frm;
  QStringList Messages;
  QStringList Answers;  // next file names the dialogs return; "" = cancelled

  QString Path(const QString& name) const { return Dir->filePath(name); }

  QStringList Memo() const { return Frm->MemoC->toPlainText().split(QLatin1Char('\n')); }

  void Choose(const QString& file) {
    Answers << file;
    QTest::mouseClick(Frm->BtSDFSel, Qt::LeftButton);
  }
  void ChooseSdf(const QString& file) {
    Answers << file;
    QTest::mouseClick(Frm->BtSDFSel1, Qt::LeftButton);
  }
  void Start() { QTest::mouseClick(Frm->BtnLaunch, Qt::LeftButton); }
  void ChooseAndStart(const QString& file) {
    Choose(file);
    QVERIFY2(Frm->BtnLaunch->isVisible(), qPrintable(Messages.join('|')));
    Start();
  }

  QRect CellRect(int col, int row) const {
    TStringGrid* g = Frm->StringGridFragCmp;
    return g->visualRect(g->model()->index(row, col));
  }
  void ClickCell(int col, int row, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(Frm->StringGridFragCmp->viewport(), b, {}, CellRect(col, row).center());
  }
  QStringList GridRows() const {
    QStringList rows;
    const TStringGrid* g = Frm->StringGridFragCmp;
    for (int r = 0; r < g->RowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < g->ColCount(); ++c) cells << g->Cell(c, r);
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
  // Whether some pixel of the cell is close to the colour (text is antialiased).
  bool CellHas(int col, int row, const QColor& want) const {
    const QImage img = Frm->StringGridFragCmp->viewport()->grab().toImage();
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
  void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

private slots:
  void init() {
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
    Messages.clear();
    Answers.clear();
    SetMessageHook([this](const QString& m) { Messages << m; });
    TOpenDialog::ExecuteHook = [this](TOpenDialog& d) {
      if (Answers.isEmpty()) return false;
      const QString a = Answers.takeFirst();
      if (a.isEmpty()) return false;
      d.FileName = a;
      return true;
    };
    Frm = std::make_unique<TConfMaFrm>();
    Frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(Frm.get()));
  }
  void cleanup() {
    Frm.reset();
    QCOMPARE(ClsTbl, nullptr);  // the window frees its table
    SetMessageHook({});
    TOpenDialog::ExecuteHook = {};
    Dir.reset();
  }

  void startUp() {
    QCOMPARE(Frm->windowTitle(), QStringLiteral("Orvex/Quillmark"));
    QCOMPARE(Frm->geometry(), QRect(285, 52, 866, 720));
    QCOMPARE(Memo(), BannerLines());
    QCOMPARE(Memo().size(), 8);
    QCOMPARE(Memo()[1], QStringLiteral("Quillmark"));

    const QList<QWidget*> shown = {Frm->EdtSDF, Frm->BtSDFSel, Frm->EdtSDF1, Frm->BtSDFSel1,
                                   Frm->MemoC,  Frm->BtQuit,   Frm->BtMClear, Frm->Mol2DViewC};
    for (QWidget* w : shown) QVERIFY2(w->isVisible() && w->isEnabled(), qPrintable(w->metaObject()->className()));
    const QList<QWidget*> hidden = {Frm->PanelMatrix, Frm->BtnLaunch,   Frm->CLBMdls,    Frm->BtPrevMod,
                                    Frm->BtNextMod,   Frm->BtVote,      Frm->LabelCell,  Frm->MaskEditGoto,
                                    Frm->BitBtnFirst, Frm->BitBtnLeft,  Frm->BitBtnGoTo, Frm->BitBtnRight,
                                    Frm->BitBtnLast};
    for (QWidget* w : hidden) QVERIFY(!w->isVisible());
    QVERIFY(!Frm->StringGridFragCmp->isEnabled());
    QVERIFY(Frm->BtnLaunch->isEnabled());  // hidden but enabled
    QCOMPARE(Frm->StringGridFragCmp->Cell(0, 0), QStringLiteral("v pred\\exp >"));

    // The viewer lies exactly over PanelMOL, as its sibling.
    QCOMPARE(Frm->Mol2DViewC->parentWidget(), Frm.get());
    QCOMPARE(Frm->Mol2DViewC->geometry(), QRect(8, 293, 422, 288));
    QCOMPARE(Frm->PanelMOL->geometry(), Frm->Mol2DViewC->geometry());
    QCOMPARE(Frm->Mol2DViewC->bondSpacing(), 3);
    QCOMPARE(Frm->Mol2DViewC->wedgeWidth(), 2);
    QCOMPARE(Shown(Frm->Mol2DViewC), 0);

    // The reports align numbers in columns.
    QVERIFY(QFontInfo(Frm->MemoC->font()).fixedPitch());
    // The named fonts, or their Liberation twins where the system lacks them.
    struct {
      QWidget* W;
      QStringList Families;
      int Pixels;
      bool Bold;
    } fonts[] = {
        {Frm->MemoC, {"Courier New", "Liberation Mono"}, 11, false},
        {Frm->StringGridFragCmp, {"MS Sans Serif", "Liberation Sans"}, 11, false},
        {Frm->LabelTitleM, {"MS Sans Serif", "Liberation Sans"}, 16, true},
        {Frm->LabelCell, {"Arial", "Liberation Sans"}, 12, false},
        {Frm->BtnLaunch, {"Liberation Sans"}, 13, true},
        {Frm->BtQuit, {"Liberation Sans"}, 13, true},
    };
    for (const auto& f : fonts) {
      const QFontInfo info(f.W->font());
      QVERIFY2(f.Families.contains(info.family()), qPrintable(info.family()));
      QCOMPARE(info.pixelSize(), f.Pixels);
      QCOMPARE(info.bold(), f.Bold);
    }
    QCOMPARE(Frm->focusWidget(), Frm->EdtSDF);

    for (const TOpenDialog* d : {&Frm->OpenDialogSDF, &Frm->OpenDialogSDF1}) {
      QCOMPARE(d->Title, QStringLiteral("Select TXT or SDF file"));
      QCOMPARE(d->DefaultExt, QStringLiteral(".txt"));
      QCOMPARE(d->FileName, QString());
    }
    QCOMPARE(Frm->OpenDialogSDF.NameFilters(),
             (QStringList{"txt Files (*.txt *.TXT)", "Weka output (*.out *.OUT)", "All (*)"}));
    QCOMPARE(Frm->OpenDialogSDF1.NameFilters(), (QStringList{"SDF Files (*.sdf *.SDF)", "All (*)"}));

    // Return with BtnLaunch hidden does nothing.
    QTest::keyClick(Frm->EdtSDF, Qt::Key_Return);
    QCOMPARE(Memo(), BannerLines());
    QVERIFY(Messages.isEmpty());

    // Tab order, read along the focus chain.
    const QList<QWidget*> order = {
        Frm->StringGridFragCmp, Frm->BtnLaunch, Frm->BitBtnFirst, Frm->BitBtnLeft, Frm->BitBtnGoTo,
        Frm->BitBtnRight, Frm->BitBtnLast, Frm->MemoC, Frm->MaskEditGoto, Frm->EdtSDF, Frm->BtSDFSel,
        Frm->BtQuit, Frm->BtMClear, Frm->EdtSDF1, Frm->BtSDFSel1, Frm->CLBMdls, Frm->BtPrevMod,
        Frm->BtNextMod, Frm->BtVote};
    QList<QWidget*> chain;
    QWidget* w = Frm->StringGridFragCmp;
    do {
      if (order.contains(w) && !chain.contains(w)) chain << w;
      w = w->nextInFocusChain();
    } while (w != Frm->StringGridFragCmp && chain.size() < order.size());
    QCOMPARE(chain, order);

    Click(Frm->BtQuit);
    QVERIFY(!Frm->isVisible());
  }

  void gridShape_data() {
    QTest::addColumn<QStringList>("tables");  // read one after the other
    QTest::addColumn<QStringList>("grid");
    QTest::newRow("one class") << QStringList{"#Classes 1\n1 0 0\n2 0 ?\n"}
                               << QStringList{"v pred\\exp >|0|pred. TOTAL", "0|1|1", "No Pred|1|", "exp. TOTAL|1|"};
    // No cell of the larger grid survives.
    QTest::newRow("three classes, then two")
        << QStringList{"#Classes 3\n1 0 0\n2 1 2\n3 2 1\n", "#Classes 2\n1 0 1\n2 1 1\n"}
        << QStringList{"v pred\\exp >|0|1|pred. TOTAL", "0|0|0|0", "1|1|1|2", "No Pred|0|0|", "exp. TOTAL|1|1|"};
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
    const TStringGrid* g = Frm->StringGridFragCmp;
    for (int c = 0; c < g->ColCount(); ++c) QCOMPARE(g->columnWidth(c), c == 0 ? 96 : 64);
    for (int r = 0; r < g->RowCount(); ++r) QCOMPARE(g->rowHeight(r), 18);
  }

  void glyphs() {
    QList<QImage> seen;
    for (TGlyph g : {TGlyph::First, TGlyph::Left, TGlyph::GoTo, TGlyph::Right, TGlyph::Last}) {
      const QImage img = GlyphPixmap(g).toImage();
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
    Welcome(&memo);
    const QStringList lines = memo.toPlainText().split(QLatin1Char('\n'));
    const QList<int> lengths = {25, 25, 25, 25, 17, 25, 24, 25};
    QCOMPARE(lines.size(), 8);
    for (int i = 0; i < 8; ++i) {
      QCOMPARE(lines[i].size(), lengths[i]);
      QCOMPARE(lines[i].trimmed(), BannerLines()[i]);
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
    QTest::newRow("missing") << QStringList{} << QStringList{"a.txt"} << false << QStringList{err.arg("@a.txt")};
    QTest::newRow("no reader for .Txt") << QStringList{"a.Txt"} << QStringList{"a.Txt"} << false
                                        << QStringList{err.arg("@a.Txt")};
    QTest::newRow("folder") << QStringList{} << QStringList{"d.txt/"} << false << QStringList{err.arg("@d.txt")};
    QTest::newRow("cancel before any choice") << QStringList{} << QStringList{""} << false
                                              << QStringList{err.arg("")};
    // A rejected second choice keeps the button the first one showed.
    QTest::newRow("good then bad") << QStringList{"a.txt", "b.csv"} << QStringList{"a.txt", "b.csv"} << true
                                   << QStringList{err.arg("@b.csv")};
    // Cancelling checks the last file chosen again.
    QTest::newRow("good then cancel") << QStringList{"a.txt"} << QStringList{"a.txt", ""} << true << QStringList{};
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
    QCOMPARE(Frm->BtnLaunch->isVisible(), launchShown);
    if (launchShown) QVERIFY(Frm->BtnLaunch->isEnabled());
    if (!answers.last().isEmpty()) QCOMPARE(Frm->EdtSDF->text(), abs(answers.last()));
  }

  void sdfCheck() {
    ChooseSdf(QString());
    QCOMPARE(Messages, QStringList{"Warning: File  does not exist."});
    ChooseSdf(Path("none.sdf"));
    QCOMPARE(Messages.last(), QStringLiteral("Warning: File %1 does not exist.").arg(Path("none.sdf")));
    QCOMPARE(Frm->EdtSDF1->text(), Path("none.sdf"));
    WriteText(Path("s.sdf"), SdFile(1));
    ChooseSdf(Path("s.sdf"));
    QCOMPARE(Messages.size(), 2);
  }

  void startWithStructures() {
    WriteText(Path("set.TXT"), TwoClassTable());
    WriteText(Path("set.sdf"), SdFile(102));
    ChooseAndStart(Path("set.TXT"));
    QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('|')));

    const QStringList expected = BannerLines() + QStringList{
        QString(47, '_'), "File: " + Path("set.TXT"),
        "------", "      CONFUSION MATRIX", "       |      0      1", "-------+--------------",
        "      0|     50      3", "      1|      5     42",
        QString(26, '-'), "Accuracy: 0.92", "Balanced Accuracy: 0.921212121212121"};
    QCOMPARE(Memo(), expected);
    QCOMPARE(GridRows(), (QStringList{"v pred\\exp >|0|1|pred. TOTAL", "0|50|3|53", "1|5|42|47",
                                      "No Pred|2|0|", "exp. TOTAL|55|45|"}));
    QCOMPARE(Frm->EdtSDF1->text(), Path("set.sdf"));
    QCOMPARE(Frm->Mol2DViewC->recordCount(), 102);
    QCOMPARE(Shown(Frm->Mol2DViewC), 1);
    QCOMPARE(Frm->LabelCell->text(), QStringLiteral("Looking at Record: 1 ( 1 of 50 of Cell[0, 0] )"));
    QCOMPARE(Frm->MaskEditGoto->text(), QStringLiteral("1"));
    for (QWidget* w : QList<QWidget*>{Frm->PanelMatrix, Frm->StringGridFragCmp, Frm->LabelCell, Frm->MaskEditGoto,
                                      Frm->BitBtnFirst, Frm->BitBtnLeft, Frm->BitBtnGoTo, Frm->BitBtnRight,
                                      Frm->BitBtnLast})
      QVERIFY(w->isVisible() && w->isEnabled());
    QVERIFY(!Frm->BtnLaunch->isVisible());
    // One model: the list shows its ticked, selected row but stays disabled.
    QVERIFY(Frm->CLBMdls->isVisible() && !Frm->CLBMdls->isEnabled());
    QVERIFY(!Frm->BtPrevMod->isVisible() && !Frm->BtNextMod->isVisible() && !Frm->BtVote->isVisible());
    // Totals are blue with white text; the label cells stay yellow.
    QVERIFY(CellHas(1, 4, QColor(0, 0, 255)));
    QVERIFY(CellHas(3, 2, QColor(0, 0, 255)));
    QVERIFY(!CellHas(0, 4, QColor(0, 0, 255)));
    QVERIFY(CellHas(0, 4, QColor(255, 255, 0)));

    // After the run Return does nothing.
    const QStringList before = Memo();
    QTest::keyClick(Frm->EdtSDF, Qt::Key_Return);
    QCOMPARE(Memo(), before);

    // Clear Memo empties it, banner included; the next run starts at its first line.
    Click(Frm->BtMClear);
    QCOMPARE(Frm->MemoC->toPlainText(), QString());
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
    QCOMPARE(Shown(Frm->Mol2DViewC), 0);
    QVERIFY(Frm->PanelMatrix->isVisible() && !Frm->BtnLaunch->isVisible());
  }

  void startWithoutStructures_data() {
    QTest::addColumn<QString>("sdfBox");  // typed into EdtSDF1; empty = left at its placeholder
    QTest::newRow("no SD file") << QString();
    QTest::newRow("typed name of no file") << QStringLiteral("typed.sdf");
    QTest::newRow("typed empty name") << QStringLiteral("<empty>");
  }
  void startWithoutStructures() {
    QFETCH(QString, sdfBox);
    WriteText(Path("set.txt"), TwoClassTable());
    if (sdfBox == "<empty>")
      Frm->EdtSDF1->clear();
    else if (!sdfBox.isEmpty())
      Frm->EdtSDF1->setText(Path(sdfBox));
    Choose(Path("set.txt"));
    // Return starts the run, except in the memo, which takes it as a line break.
    QTest::keyClick(Frm->MemoC, Qt::Key_Return);
    QVERIFY(Frm->BtnLaunch->isVisible());
    QTest::keyClick(Frm->EdtSDF1, Qt::Key_Return);
    QVERIFY(!Frm->BtnLaunch->isVisible());
    QVERIFY(Messages.isEmpty());
    QCOMPARE(Frm->EdtSDF1->text(), sdfBox.isEmpty() ? QStringLiteral("Select an SDF file...")
                                   : sdfBox == "<empty>" ? QString() : Path(sdfBox));
    QCOMPARE(QString::fromStdString(ClsTbl->FSDFFlenme), sdfBox.isEmpty() || sdfBox == "<empty>" ? QString() : Path(sdfBox));
    QCOMPARE(Memo().last(), QStringLiteral("Balanced Accuracy: 0.921212121212121"));
    QCOMPARE(Frm->LabelCell->text(), QStringLiteral("Looking at Record: 1 ( 1 of 50 of Cell[0, 0] )"));
    QCOMPARE(GridRows()[1], QStringLiteral("0|50|3|53"));
    for (QWidget* w : QList<QWidget*>{Frm->PanelMatrix, Frm->LabelCell, Frm->MaskEditGoto, Frm->BitBtnFirst,
                                      Frm->BitBtnGoTo, Frm->BitBtnLast, Frm->BtnLaunch})
      QVERIFY(!w->isVisible());
    QCOMPARE(Shown(Frm->Mol2DViewC), 0);
    QCOMPARE(Frm->Mol2DViewC->recordCount(), 0);
    QVERIFY(Frm->CLBMdls->isVisible());
  }

  void returnOnAFocusedButton() {
    // A focused button takes Return itself; Start runs only for controls that let Return through.
    WriteText(Path("set.txt"), TwoClassTable());
    WriteText(Path("set.sdf"), SdFile(102));
    ChooseAndStart(Path("set.txt"));
    ClickCell(1, 2);
    Frm->BitBtnRight->setFocus();
    QTest::keyClick(Frm->BitBtnRight, Qt::Key_Return);
    QCOMPARE(Frm->LabelCell->text(), QStringLiteral("Looking at Record: 54 ( 2 of 5 of Cell[0, 1] ) Confidence: 0.6"));

    Choose(Path("set.txt"));  // Start is shown again
    const int memoLines = Memo().size();
    Frm->BitBtnLast->setFocus();
    QTest::keyClick(Frm->BitBtnLast, Qt::Key_Enter);
    QCOMPARE(Frm->LabelCell->text(), QStringLiteral("Looking at Record: 51 ( 5 of 5 of Cell[0, 1] ) Confidence: 0.9"));
    QCOMPARE(Memo().size(), memoLines);
    QVERIFY(Frm->BtnLaunch->isVisible());
    Frm->BtMClear->setFocus();
    QTest::keyClick(Frm->BtMClear, Qt::Key_Return);
    QCOMPARE(Frm->MemoC->toPlainText(), QString());
    QVERIFY(Frm->BtnLaunch->isVisible());
    // The repeats of a held Return neither click the focused button again nor fall through
    // to Start (a Return closing a file dialog keeps repeating at its button).
    Frm->BitBtnFirst->setFocus();
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), /*autorep=*/true);
    QApplication::sendEvent(Frm->BitBtnFirst, &repeat);
    QCOMPARE(Frm->LabelCell->text(), QStringLiteral("Looking at Record: 51 ( 5 of 5 of Cell[0, 1] ) Confidence: 0.9"));
    QVERIFY(Frm->BtnLaunch->isVisible());
    // Start itself, focused, still runs.
    Frm->BtnLaunch->setFocus();
    QTest::keyClick(Frm->BtnLaunch, Qt::Key_Return);
    QVERIFY(!Frm->BtnLaunch->isVisible());
    QCOMPARE(Memo().first(), QString(47, '_'));
    QVERIFY(Messages.isEmpty());
  }

  void tabLeavesTheGridAndTheMemo() {
    WriteText(Path("set.txt"), TwoClassTable());
    WriteText(Path("set.sdf"), SdFile(102));
    ChooseAndStart(Path("set.txt"));
    const QString memo = Frm->MemoC->toPlainText();
    struct {
      QWidget* From;
      QWidget* Next;
    } steps[] = {
        {Frm->StringGridFragCmp, Frm->BitBtnFirst},  // Start is hidden after the run
        {Frm->MemoC, Frm->MaskEditGoto},
    };
    for (const auto& s : steps) {
      s.From->setFocus();
      QCOMPARE(QApplication::focusWidget(), s.From);
      QTest::keyClick(s.From, Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), s.Next);
    }
    QCOMPARE(Frm->MemoC->toPlainText(), memo);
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
    QCOMPARE(Frm->CLBMdls->count(), rows);
    for (int i = 0; i < rows; ++i) {
      QCOMPARE(Frm->CLBMdls->item(i)->text(), QStringLiteral("Model %1").arg(i + 1));
      QCOMPARE(Frm->CLBMdls->item(i)->checkState(), Qt::Checked);
    }
    QCOMPARE(Frm->CLBMdls->currentRow(), 0);
    QVERIFY(Frm->CLBMdls->isVisible());
    const bool many = rows > 1;
    QCOMPARE(Frm->CLBMdls->isEnabled(), many);
    for (QPushButton* b : {Frm->BtPrevMod, Frm->BtNextMod, Frm->BtVote}) {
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
    QCOMPARE(Messages, QStringList{"\"x\" is an invalid integer"});
    QCOMPARE(Memo().mid(Memo().size() - 2), (QStringList{QString(47, '_'), "File: " + Path("bad.txt")}));
    QCOMPARE(GridRows(), (QStringList{"v pred\\exp >|||", "|||", "|||", "|||"}));
    QCOMPARE(Frm->CLBMdls->count(), 0);
    QCOMPARE(Frm->LabelCell->text(), QString());
    QVERIFY(Frm->BtnLaunch->isVisible() && Frm->BtnLaunch->isEnabled());

    // What the good run left on screen does nothing now.
    const QString memo = Frm->MemoC->toPlainText();
    for (QPushButton* b : {Frm->BitBtnFirst, Frm->BitBtnRight, Frm->BitBtnLast, Frm->BitBtnGoTo, Frm->BtNextMod,
                           Frm->BtPrevMod, Frm->BtVote})
      Click(b);
    ClickCell(1, 1);
    ClickCell(1, 0);
    QCOMPARE(Frm->MemoC->toPlainText(), memo);
    QCOMPARE(Frm->LabelCell->text(), QString());
    QVERIFY(!QFile::exists(Path("Vote.txt")));
    QCOMPARE(Messages.size(), 1);

    Start();
    QCOMPARE(Messages, (QStringList{"\"x\" is an invalid integer", "\"x\" is an invalid integer"}));
    QCOMPARE(Memo().mid(Memo().size() - 4),
             (QStringList{QString(47, '_'), "File: " + Path("bad.txt"), QString(47, '_'), "File: " + Path("bad.txt")}));
  }

  void noReaderForAnEmptyTable() {
    WriteText(Path("a.txt"), OneModelTable);
    WriteText(Path("b.Txt"), OneModelTable);
    Choose(Path("a.txt"));
    Choose(Path("b.Txt"));
    Messages.clear();
    Start();  // still shown from the first choice; no reader takes b.Txt and the table is empty
    QCOMPARE(Messages, QStringList{"ERROR: File " + Path("b.Txt") + " does not exist or is not of type TXT."});
    QCOMPARE(Frm->CLBMdls->count(), 0);
    QVERIFY(!Frm->CLBMdls->isVisible());
  }

  void noReaderShowsTheEarlierTableAgain() {
    WriteText(Path("a.txt"), ThreeModelTable);
    WriteText(Path("b.Txt"), OneModelTable);
    WriteText(Path("a.sdf"), SdFile(6));
    ChooseAndStart(Path("a.txt"));
    Choose(Path("b.Txt"));
    Messages.clear();
    QVERIFY(!Frm->BtnLaunch->isVisible());
    // Picking a good file again shows Start; then a rejected name is what Start works on.
    Choose(Path("a.txt"));
    Choose(Path("b.Txt"));
    Messages.clear();
    Click(Frm->BtNextMod);
    Frm->MaskEditGoto->setText("3");
    Click(Frm->BitBtnGoTo);  // browsing moved the cursor away from the first record
    QCOMPARE(Shown(Frm->Mol2DViewC), 3);
    Start();
    QVERIFY(Messages.isEmpty());
    QCOMPARE(Frm->CLBMdls->count(), 3);
    QCOMPARE(Frm->CLBMdls->currentRow(), 1);
    QCOMPARE(Frm->LabelCell->text(), QStringLiteral("Looking at Record: 5 ( 1 of 2 of Cell[0, 0] ) Confidence: 0.5"));
    QCOMPARE(Memo().mid(Memo().size() - 11, 2), (QStringList{QString(47, '_'), "File: " + Path("b.Txt")}));
  }

  void gridClicks() {
    WriteText(Path("set.txt"), TwoClassTable());
    WriteText(Path("set.sdf"), SdFile(102));
    ChooseAndStart(Path("set.txt"));
    const int memoLines = Memo().size();

    // A count cell: its least confident record, the jump box and the highlight.
    ClickCell(1, 2);
    QCOMPARE(Frm->LabelCell->text(), QStringLiteral("Looking at Record: 52 ( 1 of 5 of Cell[0, 1] ) Confidence: 0.5"));
    QCOMPARE(Frm->MaskEditGoto->text(), QStringLiteral("52"));
    QCOMPARE(Shown(Frm->Mol2DViewC), 52);
    QCOMPARE(SelCol, 1);
    QCOMPARE(SelRow, 2);
    QVERIFY(CellHas(1, 2, QColor(255, 0, 0)));
    QVERIFY(!CellHas(2, 2, QColor(255, 0, 0)));

    // An empty cell and a right click change nothing.
    ClickCell(2, 3);
    ClickCell(2, 2, Qt::RightButton);
    ClickCell(1, 4);  // the total row
    QCOMPARE(Frm->LabelCell->text(), QStringLiteral("Looking at Record: 52 ( 1 of 5 of Cell[0, 1] ) Confidence: 0.5"));
    QCOMPARE(Shown(Frm->Mol2DViewC), 52);
    QCOMPARE(SelCol, 1);
    QCOMPARE(SelRow, 2);
    QCOMPARE(Memo().size(), memoLines);

    // "No Pred": the predicted class reads n, the confidence 0.
    ClickCell(1, 3);
    const QString label = Frm->LabelCell->text();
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
    QCOMPARE(Frm->LabelCell->text(), label);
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
    Click(Frm->BitBtnRight);
    QCOMPARE(Frm->LabelCell->text(), QStringLiteral("Looking at Record: 54 ( 2 of 5 of Cell[0, 1] ) Confidence: 0.6"));

    // Rows are resized by dragging their lower line in the label column.
    TStringGrid* g = Frm->StringGridFragCmp;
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
    Click(Frm->BitBtnLeft);  // already the first
    QCOMPARE(Frm->LabelCell->text(), rec.arg(52).arg(1).arg(0.5));
    Click(Frm->BitBtnRight);
    QCOMPARE(Frm->LabelCell->text(), rec.arg(54).arg(2).arg(0.6));
    QCOMPARE(Frm->MaskEditGoto->text(), QStringLiteral("54"));
    QCOMPARE(Shown(Frm->Mol2DViewC), 54);
    Click(Frm->BitBtnLast);
    QCOMPARE(Frm->LabelCell->text(), rec.arg(51).arg(5).arg(0.9));
    Click(Frm->BitBtnRight);  // the next list position is in the "No Pred" cell
    QCOMPARE(Frm->LabelCell->text(), rec.arg(51).arg(5).arg(0.9));
    Click(Frm->BitBtnFirst);
    QCOMPARE(Frm->LabelCell->text(), rec.arg(52).arg(1).arg(0.5));

    // A jump into another cell, then a step back within that cell.
    ClickCell(2, 2);
    QCOMPARE(Frm->LabelCell->text(),
             QStringLiteral("Looking at Record: 61 ( 1 of 42 of Cell[1, 1] ) Confidence: 0.8532"));
    Frm->MaskEditGoto->setText("53");
    Click(Frm->BitBtnGoTo);
    QCOMPARE(Frm->LabelCell->text(), rec.arg(53).arg(3).arg(0.7));
    QCOMPARE(Shown(Frm->Mol2DViewC), 53);
    QCOMPARE(SelCol, 1);
    QCOMPARE(SelRow, 2);
    Click(Frm->BitBtnLeft);
    QCOMPARE(Frm->LabelCell->text(), rec.arg(54).arg(2).arg(0.6));

    // A number no record bears, and an empty box: nothing moves.
    for (const QString& typed : {QStringLiteral("999"), QString()}) {
      Frm->MaskEditGoto->setText(typed);
      Click(Frm->BitBtnGoTo);
      QCOMPARE(Frm->LabelCell->text(), rec.arg(54).arg(2).arg(0.6));
      QCOMPARE(Shown(Frm->Mol2DViewC), 54);
      QCOMPARE(Frm->MaskEditGoto->text(), typed);
      Click(Frm->BitBtnRight);
      QCOMPARE(Frm->LabelCell->text(), rec.arg(53).arg(3).arg(0.7));
      Click(Frm->BitBtnLeft);
    }

    // A negative confidence leaves out the confidence part.
    Frm->MaskEditGoto->setText("1");
    Click(Frm->BitBtnGoTo);
    QCOMPARE(Frm->LabelCell->text(), QStringLiteral("Looking at Record: 1 ( 1 of 50 of Cell[0, 0] )"));

    // The jump box takes six digits at most and nothing else.
    Frm->MaskEditGoto->clear();
    QTest::keyClicks(Frm->MaskEditGoto, "12a34567");
    QCOMPARE(Frm->MaskEditGoto->text().trimmed(), QStringLiteral("123456"));
  }

  void models() {
    WriteText(Path("m.txt"), ThreeModelTable);
    WriteText(Path("m.sdf"), SdFile(6));
    ChooseAndStart(Path("m.txt"));
    const QString stats = QString(26, '-');
    auto block = [&](const QString& r0, const QString& r1, const QString& acc, const QString& bacc) {
      return QStringList{"------", "      CONFUSION MATRIX", "       |      0      1", "-------+--------------",
                         r0, r1, stats, "Accuracy: " + acc, "Balanced Accuracy: " + bacc};
    };
    QPlainTextEdit padded;
    Welcome(&padded);
    const QStringList banner = padded.toPlainText().split('\n');
    const QStringList model1 = block("      0|      2      1", "      1|      1      2", "0.666666666666667", "0.666666666666667");
    const QStringList model2 = block("      0|      2      0", "      1|      1      3", "0.833333333333333", "0.833333333333333");
    const QStringList model3 = block("      0|      1      1", "      1|      1      2", "0.6", "0.583333333333333");
    QCOMPARE(Memo().mid(Memo().size() - 9), model1);

    // Prev at the first model changes nothing, the memo included.
    const QString afterStart = Frm->MemoC->toPlainText();
    Click(Frm->BtPrevMod);
    QCOMPARE(Frm->MemoC->toPlainText(), afterStart);

    Click(Frm->BtNextMod);
    QCOMPARE(Memo(), banner + model2);
    QCOMPARE(Frm->CLBMdls->currentRow(), 1);
    // Sorted on model 2 the list starts with record 5 (class 0, predicted 0, 0.5).
    QCOMPARE(Frm->LabelCell->text(), QStringLiteral("Looking at Record: 5 ( 1 of 2 of Cell[0, 0] ) Confidence: 0.5"));
    QCOMPARE(Frm->MaskEditGoto->text(), QStringLiteral("5"));
    QCOMPARE(Shown(Frm->Mol2DViewC), 5);
    QCOMPARE(GridRows()[1], QStringLiteral("0|2|0|2"));

    // The class report prints again after a switch, once.
    ClickCell(1, 0);
    ClickCell(1, 0);
    QCOMPARE(Memo().size(), banner.size() + model2.size() + 7);
    Click(Frm->BtNextMod);
    QCOMPARE(Memo(), banner + model3);
    QCOMPARE(GridRows()[3], QStringLiteral("No Pred|1|0|"));
    Click(Frm->BtNextMod);  // already the last
    QCOMPARE(Memo(), banner + model3);
    QCOMPARE(Frm->CLBMdls->currentRow(), 2);
    ClickCell(1, 0);
    QCOMPARE(Memo().size(), banner.size() + model3.size() + 7);

    // A click on a row shows that model.
    QListWidget* list = Frm->CLBMdls;
    list->scrollToItem(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(Memo(), banner + model1);
    // Steps walk the cell of the new first record: record 2, then 1 in cell [0][0].
    Click(Frm->BitBtnRight);
    QCOMPARE(Frm->LabelCell->text(), QStringLiteral("Looking at Record: 1 ( 2 of 2 of Cell[0, 0] ) Confidence: 0.9"));

    // Keys in the list: down and up each switch to the row selected at that moment.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(Memo(), banner + model2);

    Click(Frm->BtMClear);
    QCOMPARE(Frm->MemoC->toPlainText(), QString());
  }

  void vote() {
    WriteText(Path("m.txt"), ThreeModelTable);
    WriteText(Path("m.sdf"), SdFile(6));
    ChooseAndStart(Path("m.txt"));
    // Only the second model votes; unticking refreshes the model of the selected row.
    Frm->CLBMdls->item(0)->setCheckState(Qt::Unchecked);
    Frm->CLBMdls->item(2)->setCheckState(Qt::Unchecked);
    QCOMPARE(Frm->CLBMdls->currentRow(), 0);
    Click(Frm->BtVote);
    QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('|')));
    QCOMPARE(Memo().mid(Memo().size() - 2),
             (QStringList{"*********Vote!*********", "Please check the results, opening the file: " + Path("Vote.txt")}));
    QCOMPARE(ReadText(Path("Vote.txt")),
             "#SDF " + Path("m.sdf") + "\n#Classes 2\n#Predictions 1\n#Weights 1\n"
             "2 0 0 1\n1 0 1 1\n5 0 0 1\n4 1 1 1\n3 1 1 1\n6 1 1 1\n");
    // The vote changes no model, tick or cursor.
    QCOMPARE(ClsTbl->PredID(), 0);
    QCOMPARE(Frm->CLBMdls->item(1)->checkState(), Qt::Checked);
    QCOMPARE(Frm->CLBMdls->item(0)->checkState(), Qt::Unchecked);
  }

  void voteAfterAOneModelRun() {
    // The buttons stay from a three-model run; a one-model table without a weight line follows.
    WriteText(Path("m.txt"), ThreeModelTable);
    WriteText(Path("one.txt"), OneModelTable);
    WriteText(Path("one.sdf"), SdFile(3));
    ChooseAndStart(Path("m.txt"));
    ChooseAndStart(Path("one.txt"));
    QVERIFY(Frm->BtVote->isVisible());
    QCOMPARE(Frm->CLBMdls->count(), 1);
    Click(Frm->BtVote);
    QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('|')));
    QCOMPARE(ReadText(Path("Vote.txt")),
             "#SDF " + Path("one.sdf") + "\n#Classes 2\n#Predictions 1\n#Weights 1\n1 0 0 1\n3 1 0 1\n2 1 1 1\n");
  }

  void errorDisplayKeepsChanges() {
    // The window's handlers are fenced: the message is shown, the loop goes on, and what the
    // handler did before the error stays.
    int steps = 0;
    RunHandler([&] {
      ++steps;
      throw std::runtime_error("boom");
    });
    QCOMPARE(steps, 1);
    QCOMPARE(Messages, QStringList{"boom"});
  }
};

int main(int argc, char** argv) {
  TQuillmarkApp app(argc, argv);
  TestWindow tc;
  return QTest::qExec(&tc, argc, argv);
}

#include "test_window.moc"
