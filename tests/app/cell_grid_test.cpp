// The Cell pane driven as a user would: thumbnails of the selected cell in browsing order,
// clicks and keys moving the current compound, the browse buttons moving the highlight, ticks,
// the cache bound on a large cell, and the find box.
#include <QAbstractItemView>
#include <QHash>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "browse_bar.h"
#include "chemistry.h"
#include "cell_grid_pane.h"
#include "file_chooser.h"
#include "main_window.h"
#include "matrix_grid.h"
#include "matrix_panel.h"
#include "memo_panel.h"
#include "model_bar.h"
#include "quillmark_app.h"
#include "session_controller.h"
#include "structure_file.h"
#include "structure_grid.h"
#include "table_structures.h"
#include "structure_view.h"
#include "window_fixtures.h"

using app::CellGridPane;
using app::MainWindow;
using app::MatrixGrid;
using app::OpenDialog;
using app::SessionController;
using app::setMessageHook;

namespace {

// Browsing order of the example table's cells under model 1, as (experimental, predicted).
const QStringList kCell00 = {"4", "1", "10", "5", "9", "14"};
const QStringList kCell11 = {"11", "18", "3", "13", "2"};

// n compounds all in cell [0][0]; record k is a chain of 2 + k % 5 carbons.
QString LargeTable(int n) {
  QString s = QStringLiteral("#Classes 2\n#Predictions 1\n");
  for (int k = 1; k <= n; ++k) s += QStringLiteral("%1\t0\t0\t0.5\n").arg(k);
  return s;
}
QString LargeSdFile(int n) {
  QString s;
  for (int k = 1; k <= n; ++k) {
    const int atoms = 2 + k % 5;
    s += QStringLiteral("rec %1\n  test\n\n%2%3  0  0  0  0  0  0  0  0999 V2000\n")
             .arg(k)
             .arg(atoms, 3)
             .arg(atoms - 1, 3);
    for (int a = 0; a < atoms; ++a)
      s += QStringLiteral("%1%2    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n")
               .arg(a * 1.3, 10, 'f', 4)
               .arg(a % 2 ? 0.75 : 0.0, 10, 'f', 4);
    for (int a = 1; a < atoms; ++a) s += QStringLiteral("%1%2  1  0  0  0  0\n").arg(a, 3).arg(a + 1, 3);
    s += QStringLiteral("M  END\n$$$$\n");
  }
  return s;
}

// Per record of an SD file: its first line and the value of its data item <name>.
QList<QPair<QString, QString>> TitlesAndItems(const QString& path, const QString& name) {
  molview::StructureFile file;
  file.loadSdFile(path.toStdString());
  QList<QPair<QString, QString>> out;
  for (int n = 1; n <= file.recordCount(); ++n) {
    const auto [first, end] = file.recordLines(n);
    QString value;
    for (int i = first; i + 1 < end; ++i)
      if (QString::fromUtf8(file.lines()[i]) == QStringLiteral(">  <%1>").arg(name))
        value = QString::fromUtf8(file.lines()[i + 1]);
    out.append({QString::fromUtf8(file.lines()[first]), value});
  }
  return out;
}

// Column 0 of each data row of a CSV export (its ids are plain).
QStringList CsvIds(const QString& path) {
  QStringList rows = ReadText(path).split('\n', Qt::SkipEmptyParts);
  if (!rows.isEmpty()) rows.removeFirst();
  QStringList ids;
  for (const QString& row : rows) ids << row.section(',', 0, 0);
  return ids;
}

}  // namespace

class TestCellGrid : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> Dir;
  std::unique_ptr<QTemporaryDir> Settings;
  std::unique_ptr<MainWindow> Frm;
  QStringList Messages;
  QString Table;

  CellGridPane* Pane() const { return Frm->cellGridPane(); }
  // The Cell tab's index: other panes stand beside it.
  int CellTab() const {
    for (int i = 0; i < Frm->paneTabs()->count(); ++i)
      if (Frm->paneTabs()->tabText(i) == QStringLiteral("Cell")) return i;
    return -1;
  }
  molview::StructureGrid* Grid() const { return Frm->cellGridPane()->grid(); }

  void Open(const QString& table) {
    Table = table;
    QTest::mouseClick(Frm->fileChooser().tableBrowseButton(), Qt::LeftButton);
    QVERIFY2(Frm->startButton()->isVisible(), qPrintable(Messages.join('|')));
    QTest::mouseClick(Frm->startButton(), Qt::LeftButton);
    Frm->paneTabs()->setCurrentIndex(CellTab());
    QVERIFY(Pane()->isVisible());
  }
  // The example table and SD file in the test's folder, the table naming the copy by its full path.
  void CopyExample() {
    QVERIFY(QFile::copy(QStringLiteral(QM_EXAMPLES_DIR "/demo.sdf"), Dir->filePath("demo.sdf")));
    QString table = ReadText(QStringLiteral(QM_EXAMPLES_DIR "/demo.txt"));
    QVERIFY(table.startsWith("#SDF examples/demo.sdf\n"));
    table.replace(0, table.indexOf('\n'), QStringLiteral("#SDF ") + Dir->filePath("demo.sdf"));
    WriteText(Dir->filePath("demo.txt"), table);
  }
  void OpenExample() {
    CopyExample();
    Open(Dir->filePath("demo.txt"));
  }
  void ClickCell(int experimental, int predicted) {
    MatrixGrid* g = Frm->matrixPanel()->grid();
    const QRect r = g->visualRect(g->model()->index(predicted + 1, experimental + 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
  }
  QStringList Ids() const {
    QStringList ids;
    for (int i = 0; i < Grid()->count(); ++i) ids << Grid()->source()->caption(i).value(0);
    return ids;
  }
  QString CurrentId() const { return QString::number(Frm->controller().currentId()); }
  QStringList GridRows() const { return CellTexts(*Frm->matrixPanel()->grid()); }
  void Find(const QString& text) {
    Pane()->findEdit()->setText(text);
    QTest::keyClick(Pane()->findEdit(), Qt::Key_Return);
  }
  bool IsList(const QString& name) const {
    return Frm->controller().origin() == SessionController::Origin::List &&
           Frm->controller().selectionName() == name;
  }
  void ClickThumbnail(int item) {
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->itemRect(item).center());
  }
  // A molecule's atoms by element, in order: enough to tell the example's records apart.
  static QStringList Symbols(const molview::Molecule& m) {
    QStringList out;
    for (const molview::Atom& a : m.atoms) out << QString::fromStdString(a.symbol);
    return out;
  }
  // The record line names the compound and its place in the selection; the viewer shows it.
  void ExpectCurrent(const QString& id, int place, int of) {
    QCOMPARE(CurrentId(), id);
    QVERIFY2(Frm->browseBar().recordLabel()->text().startsWith(
                 QStringLiteral("Looking at Record: %1 ( %2 of %3 ").arg(id).arg(place).arg(of)),
             qPrintable(Frm->browseBar().recordLabel()->text()));
    QCOMPARE(Frm->browseBar().goToEdit()->text().trimmed(), id);
    QCOMPARE(Grid()->current(), place - 1);
    if (Frm->controller().structures()) {
      const molview::GridStructure shown = Grid()->source()->structure(place - 1);
      QVERIFY(shown.molecule && Frm->structureView()->hasStructure());
      QCOMPARE(Symbols(Frm->structureView()->file().molecule()), Symbols(*shown.molecule));
    }
  }

private slots:
  void init() {
    Dir = std::make_unique<QTemporaryDir>();
    Settings = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Settings->path());
    Messages.clear();
    setMessageHook([this](const QString& m) { Messages << m; });
    OpenDialog::setExecHook([this](OpenDialog& d) {
      d.setFileName(Table);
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
  }

  void opensOnStructureTab() {
    // As the window opens nothing changes: the structure viewer's tab is current.
    QCOMPARE(Frm->paneTabs()->currentIndex(), 0);
    QVERIFY(CellTab() > 0);
    QVERIFY(!Pane()->isVisible());
    QCOMPARE(Pane()->geometry(), Frm->structureView()->geometry());
  }

  void thumbnailsOfTheSelectedCellInBrowsingOrder() {
    OpenExample();
    QCOMPARE(Ids(), kCell00);  // Start puts the cursor in the first cell
    ClickCell(1, 1);
    QCOMPARE(Ids(), kCell11);
    QCOMPARE(Grid()->current(), 0);
    // Each thumbnail is the compound's own record, as the viewer reads it.
    for (int i = 0; i < Grid()->count(); ++i) {
      ClickThumbnail(i);
      const molview::GridStructure s = Grid()->source()->structure(i);
      QVERIFY(s.molecule);
      QCOMPARE(s.molecule->atomCount(), Frm->structureView()->file().molecule().atomCount());
      QCOMPARE(s.molecule->bonds.size(), Frm->structureView()->file().molecule().bonds.size());
    }
    // The caption's second line is the confidence under the current model.
    QCOMPARE(Grid()->source()->caption(0).value(1), QStringLiteral("Conf. 0.72"));
    QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('|')));
  }

  void clicksAndKeysMoveTheCurrentCompound() {
    OpenExample();
    ClickThumbnail(2);
    ExpectCurrent("10", 3, 6);
    QCOMPARE(Frm->session().currentCell().experimental, 0);
    const int columns = Grid()->columns();
    QVERIFY(columns >= 2 && columns < 6);
    // A page is the rows wholly on screen.
    const int page = columns * std::max(1, Grid()->viewport()->height() / Grid()->itemRect(0).height());
    Grid()->setFocus();
    const struct {
      Qt::Key Key;
      int Place;  // 1-based, after the key
    } Moves[] = {
        {Qt::Key_Right, 4},
        {Qt::Key_Left, 3},
        {Qt::Key_End, 6},
        {Qt::Key_Right, 6},
        {Qt::Key_Home, 1},
        {Qt::Key_Left, 1},
        {Qt::Key_Down, 1 + columns},
        {Qt::Key_Up, 1},
        {Qt::Key_PageDown, std::min(6, 1 + page)},
        {Qt::Key_PageDown, std::min(6, 1 + 2 * page)},
        {Qt::Key_PageUp, std::min(6, 1 + page)},
        {Qt::Key_PageUp, 1},
    };
    for (const auto& M : Moves) {
      QTest::keyClick(Grid(), M.Key);
      ExpectCurrent(kCell00[M.Place - 1], M.Place, 6);
    }
    // The window's own keys (PageUp/PageDown switch models) do not fire inside the grid.
    QCOMPARE(Frm->session().currentModel(), 0);
  }

  void browseButtonsMoveTheHighlight() {
    OpenExample();
    ClickCell(1, 1);
    QTest::mouseClick(Frm->browseBar().nextButton(), Qt::LeftButton);
    QCOMPARE(Grid()->current(), 1);
    QTest::mouseClick(Frm->browseBar().lastButton(), Qt::LeftButton);
    QCOMPARE(Grid()->current(), 4);
    QTest::mouseClick(Frm->browseBar().previousButton(), Qt::LeftButton);
    QCOMPARE(Grid()->current(), 3);
    // The jump box moves to another cell: the grid shows that cell.
    Frm->browseBar().goToEdit()->setText("9");
    QTest::mouseClick(Frm->browseBar().goToButton(), Qt::LeftButton);
    QCOMPARE(Ids(), kCell00);
    QCOMPARE(Grid()->current(), 4);
  }

  void ticksStayUntilTheCellChanges() {
    OpenExample();
    ClickCell(1, 1);
    for (int item : {3, 0}) {
      QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->tickRect(item).center());
      QVERIFY(Grid()->isTicked(item));
    }
    // Ticking is not browsing.
    QCOMPARE(CurrentId(), QStringLiteral("11"));
    // Compound indices in browsing order: ids 11 and 13 are rows 10 and 12 of the table.
    QCOMPARE(Pane()->tickedCompounds(), (std::vector<std::int32_t>{10, 12}));
    QVERIFY2(Pane()->countLabel()->text().contains("2 ticked"), qPrintable(Pane()->countLabel()->text()));
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->tickRect(3).center());
    QCOMPARE(Pane()->tickedCompounds(), (std::vector<std::int32_t>{10}));
    QTest::mouseClick(Frm->browseBar().nextButton(), Qt::LeftButton);
    ClickThumbnail(4);
    QCOMPARE(Pane()->tickedCompounds(), (std::vector<std::int32_t>{10}));
    ClickCell(0, 0);
    QVERIFY(Pane()->tickedCompounds().empty());
    ClickCell(1, 1);
    QVERIFY(Pane()->tickedCompounds().empty());
    // A model switch drops them too.
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->tickRect(1).center());
    QCOMPARE(Pane()->tickedCompounds().size(), 1u);
    QTest::mouseClick(Frm->modelBar().nextButton(), Qt::LeftButton);
    QCOMPARE(Frm->session().currentModel(), 1);
    QVERIFY(Pane()->tickedCompounds().empty());
  }

  void sizesAndTheCacheBoundOnALargeCell() {
    constexpr int kCount = 30000;
    WriteText(Dir->filePath("large.txt"), LargeTable(kCount));
    WriteText(Dir->filePath("large.sdf"), LargeSdFile(kCount));
    Open(Dir->filePath("large.txt"));
    QCOMPARE(Grid()->count(), kCount);
    constexpr qint64 kLimit = 400 * 1024;
    Grid()->setCacheLimit(kLimit);
    QScrollBar* bar = Grid()->verticalScrollBar();
    const qint64 before = Grid()->renderCount();
    for (int step = 0; step <= 40; ++step) {
      bar->setValue(static_cast<int>(static_cast<qint64>(bar->maximum()) * step / 40));
      Grid()->viewport()->repaint();
      QVERIFY2(Grid()->cacheBytes() <= kLimit, qPrintable(QString::number(Grid()->cacheBytes())));
    }
    QVERIFY(Grid()->renderCount() - before > 40);
    // At the end, the last items are on screen and the last record is drawn from its own chain.
    const auto [first, end] = Grid()->visibleRange();
    QCOMPARE(end, kCount);
    QVERIFY(first < end);
    QCOMPARE(Grid()->source()->structure(kCount - 1).molecule->atomCount(), 2 + kCount % 5);
    // A larger thumbnail: fewer columns, and the current item kept in view.
    const int small = Grid()->columns();
    Pane()->sizeBox()->setCurrentIndex(0);
    QVERIFY(Grid()->columns() > small);
    Grid()->setCurrent(100);
    Pane()->sizeBox()->setCurrentIndex(2);
    QVERIFY(Grid()->columns() < small);
    QVERIFY(Grid()->viewport()->rect().contains(Grid()->itemRect(100)));
  }

  // A CSV table's rows take the SD records their ids name: with the records reversed, and one id
  // written in another case, the viewer and the Cell thumbnails show every compound exactly as
  // with them in file order, each the record titled with its id.
  void recordOrderDoesNotChangeTheStructures() {
    const QString sd = ReadText(QStringLiteral(QM_EXAMPLES_DIR "/demo.sdf"));
    QStringList records = sd.split(QStringLiteral("$$$$\n"), Qt::SkipEmptyParts);
    // Each record's formula by its title, read straight from the file.
    molview::StructureFile file;
    file.loadSdFile(QStringLiteral(QM_EXAMPLES_DIR "/demo.sdf").toStdString());
    QHash<QString, QString> formulaOf;
    for (int r = 1; r <= file.recordCount(); ++r)
      formulaOf[QString::fromUtf8(file.lines()[file.recordLines(r).first])] =
          QString::fromStdString(molview::formulaText(*file.readRecord(r)));
    // name, class, rf_pred and rf_proba of the example CSV table.
    QList<QStringList> rows;
    for (const QString& line : ReadText(QStringLiteral(QM_EXAMPLES_DIR "/demo.csv")).split('\n', Qt::SkipEmptyParts).mid(1)) {
      const QStringList f = line.split(',');
      rows << QStringList{f[1], f[3], f[4], f[5]};
    }
    for (const bool reversed : {false, true}) {
      const QString name = reversed ? QStringLiteral("reversed") : QStringLiteral("ordered");
      QStringList order = records;
      if (reversed) std::reverse(order.begin(), order.end());
      QStringList ids, lines{QStringLiteral("name,class,pred,proba")};
      for (const QStringList& row : rows) {
        ids << (reversed && row[0] == QStringLiteral("toluene") ? QStringLiteral("Toluene") : row[0]);
        lines << QStringList{ids.last(), row[1], row[2], row[3]}.join(',');
      }
      WriteText(Dir->filePath(name + ".sdf"), order.join(QStringLiteral("$$$$\n")) + "$$$$\n");
      WriteText(Dir->filePath(name + ".csv"), lines.join('\n') + '\n');
      Open(Dir->filePath(name + ".csv"));
      if (reversed)
        QCOMPARE(Messages, QStringList{"1 id matches a record only when case is ignored: Toluene (toluene)"});
      else
        QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('|')));
      Messages.clear();
      for (int i = 0; i < ids.size(); ++i) {
        const QString& id = ids[i];
        const QString want = formulaOf[rows[i][0]];
        Frm->browseBar().goToEdit()->setText(id);
        QTest::mouseClick(Frm->browseBar().goToButton(), Qt::LeftButton);
        QVERIFY2(Frm->structureView()->hasStructure(), qPrintable(name + ": " + id));
        QCOMPARE(QString::fromStdString(molview::formulaText(Frm->structureView()->file().molecule())), want);
        // The thumbnail of the current compound in the Cell tab is the same record.
        const molview::GridStructure thumb = Grid()->source()->structure(Grid()->current());
        QVERIFY2(thumb.molecule, qPrintable(name + ": " + id));
        QCOMPARE(QString::fromStdString(molview::formulaText(*thumb.molecule)), want);
      }
    }
  }

  void unreadableRecordShowsANotice() {
    CopyExample();
    // Only the first five records remain: compounds 6..18 have none.
    QFile sd(Dir->filePath("demo.sdf"));
    QVERIFY(sd.open(QIODevice::ReadOnly));
    const QStringList records = QString::fromUtf8(sd.readAll()).split(QStringLiteral("$$$$\n"));
    sd.close();
    WriteText(Dir->filePath("demo.sdf"), records.mid(0, 5).join(QStringLiteral("$$$$\n")) + "$$$$\n");
    Open(Dir->filePath("demo.txt"));
    QCOMPARE(Ids(), kCell00);
    QVERIFY(Grid()->source()->structure(1).molecule);                       // record 1
    const molview::GridStructure missing = Grid()->source()->structure(2);  // record 10
    QVERIFY(!missing.molecule);
    QVERIFY2(missing.notice.contains("10"), qPrintable(missing.notice));
    Grid()->viewport()->repaint();
    QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('|')));
  }

  // A find is a selection of its own: the compounds whose ids begin with the text, the one
  // named exactly first and current; the record line, the browse buttons and the Cell pane
  // follow it, and the matrix no longer draws a cell red.
  void findSelectsTheCompoundsOfThePrefix() {
    OpenExample();
    ClickCell(1, 1);
    QVERIFY(Frm->matrixPanel()->highlightedCell().valid());
    QTest::keyClick(Frm.get(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(Frm->paneTabs()->currentIndex(), CellTab());
    QVERIFY(Pane()->findEdit()->hasFocus());

    QTest::keyClicks(Pane()->findEdit(), "13");
    QTest::keyClick(Pane()->findEdit(), Qt::Key_Return);
    QVERIFY(IsList("Find \"13\""));
    QCOMPARE(Ids(), QStringList({"13"}));
    ExpectCurrent("13", 1, 1);
    QVERIFY(Frm->browseBar().recordLabel()->text().contains("of Find \"13\" )"));
    QVERIFY(!Frm->matrixPanel()->highlightedCell().valid());

    // A prefix: every id that begins with it, by id, the exact one first.
    Find("1");
    QCOMPARE(Ids(), QStringList({"1", "10", "11", "12", "13", "14", "15", "16", "17", "18"}));
    ExpectCurrent("1", 1, 10);
    QTest::mouseClick(Frm->browseBar().nextButton(), Qt::LeftButton);
    ExpectCurrent("10", 2, 10);
    QTest::mouseClick(Frm->browseBar().lastButton(), Qt::LeftButton);
    ExpectCurrent("18", 10, 10);

    // The find box offers the ids of a prefix, in order; choosing one finds it.
    QCOMPARE(Pane()->suggestionsFor("1"),
             QStringList({"1", "10", "11", "12", "13", "14", "15", "16", "17", "18"}));
    Pane()->findEdit()->clear();
    QTest::keyClicks(Pane()->findEdit(), "1");
    QAbstractItemView* popup = Pane()->findEdit()->completer()->popup();
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->model()->rowCount(), 10);
    popup->setCurrentIndex(popup->model()->index(6, 0));  // "15"
    QTest::keyClick(popup, Qt::Key_Return);
    QVERIFY(IsList("Find \"15\""));
    ExpectCurrent("15", 1, 1);

    // Text no id begins with changes nothing.
    for (const char* typed : {"19", "0", "abc"}) {
      Find(typed);
      QVERIFY(IsList("Find \"15\""));
      ExpectCurrent("15", 1, 1);
    }
    // A click on a matrix cell makes the cell the selection again.
    ClickCell(0, 0);
    QCOMPARE(Frm->controller().origin(), SessionController::Origin::MatrixCell);
    QCOMPARE(Ids(), kCell00);
    QVERIFY2(Messages.isEmpty(), qPrintable(Messages.join('|')));
  }

  // The ticked thumbnails browsed as the selection: everything that follows the selection
  // follows them, the export of the selection included.
  void tickedBecomeTheSelection() {
    OpenExample();
    ClickCell(1, 1);
    QVERIFY(!Pane()->browseTickedButton()->isEnabled());
    for (int item : {3, 0})
      QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->tickRect(item).center());
    QVERIFY(Pane()->browseTickedButton()->isEnabled());
    QTest::mouseClick(Pane()->browseTickedButton(), Qt::LeftButton);
    QVERIFY(IsList("Ticked"));
    // In browsing order of the cell, whatever the order of the ticks; the ticks go with the cell.
    QCOMPARE(Ids(), QStringList({"11", "13"}));
    ExpectCurrent("11", 1, 2);
    QVERIFY(Pane()->tickedCompounds().empty());
    QVERIFY(!Pane()->browseTickedButton()->isEnabled());
    QTest::keyClick(Frm.get(), Qt::Key_Right);
    ExpectCurrent("13", 2, 2);
    QTest::keyClick(Frm.get(), Qt::Key_Right);  // past the end: nothing moves
    ExpectCurrent("13", 2, 2);
    const QString csv = Dir->filePath("selection.csv");
    QVERIFY(Frm->exportCompounds(CellGridPane::ExportChoice::Cell, csv));
    QCOMPARE(CsvIds(csv), QStringList({"11", "13"}));
  }

  // "Selection only": the grid counts the compounds of a list selection under the current
  // model, and the whole matrix again for a cell, a model switch or the box cleared.
  void selectionOnlyCountsTheList() {
    OpenExample();
    const QStringList whole = GridRows();
    QCheckBox* only = Frm->matrixPanel()->selectionOnlyBox();
    QVERIFY(only->isVisible() && only->isEnabled() && !only->isChecked());
    Find("1");  // ids 1 and 10..18
    QCOMPARE(GridRows(), whole);
    only->click();
    QVERIFY(Frm->matrixPanel()->showsSelection());
    // Model 1: (experimental, predicted) of 1 10 14 (0,0), 12 (0,1), 11 13 18 (1,1), 15 16 (2,2), 17 (2,0).
    const QStringList found = {"v pred\\exp >|0|1|2|pred. TOTAL",
                               "0|3|0|1|4",
                               "1|1|3|0|4",
                               "2|0|0|2|2",
                               "No Pred|0|0|0|",
                               "exp. TOTAL|4|3|3|"};
    QCOMPARE(GridRows(), found);
    // Shares are of the list too.
    Frm->matrixPanel()->setGridView(app::GridView::ColumnShare);
    QCOMPARE(Frm->matrixPanel()->grid()->cellText(1, 1), QStringLiteral("3 (75.0 %)"));
    Frm->matrixPanel()->setGridView(app::GridView::Counts);
    only->click();
    QCOMPARE(GridRows(), whole);
    only->click();
    QCOMPARE(GridRows(), found);
    // A matrix cell is not a list: the whole matrix.
    ClickCell(0, 0);
    QCOMPARE(GridRows(), whole);
    Find("1");
    QCOMPARE(GridRows(), found);
    // A model switch selects its first cell.
    QTest::mouseClick(Frm->modelBar().nextButton(), Qt::LeftButton);
    QCOMPARE(Frm->session().currentModel(), 1);
    QVERIFY(!Frm->matrixPanel()->showsSelection());
    QVERIFY(GridRows() != found);
    const QStringList wholeOfModel2 = GridRows();
    // Under model 2 the same find counts model 2's predictions: 1 10 14 12 (0,0), 11 (1,0),
    // 18 (1,1), 13 (1,2), 15 (2,1), 16 17 (2,2).
    Find("1");
    QCOMPARE(GridRows(), (QStringList{"v pred\\exp >|0|1|2|pred. TOTAL", "0|4|1|0|5", "1|0|1|1|2",
                                      "2|0|1|2|3", "No Pred|0|0|0|", "exp. TOTAL|4|3|3|"}));
    QVERIFY(wholeOfModel2 != GridRows());
  }

  void findByIdText() {
    Table = Dir->filePath("named.csv");
    WriteText(Table,
              "name,label,pred,proba\nfoo,a,a,0.9\nbar,b,a,0.6\nbaz,b,b,0.8\nqux,a,b,0.7\nquux,b,b,0.95\n");
    Open(Table);
    QCOMPARE(Pane()->suggestionsFor("ba"), QStringList({"bar", "baz"}));
    QCOMPARE(Pane()->suggestionsFor("q"), QStringList({"quux", "qux"}));
    QVERIFY(Pane()->suggestionsFor("x").isEmpty());
    // Id texts: "qu" finds quux and qux, "quux" the one.
    Find("qu");
    QCOMPARE(Ids(), QStringList({"quux", "qux"}));
    Find("quux");
    QVERIFY(IsList("Find \"quux\""));
    QCOMPARE(Ids(), QStringList({"quux"}));
    QCOMPARE(Grid()->current(), 0);
    QVERIFY(Frm->browseBar().recordLabel()->text().startsWith("Looking at Record: quux ( 1 of 1 "));
    // Without structures each thumbnail says so instead of a drawing.
    QVERIFY(!Grid()->source()->structure(0).notice.isEmpty());
  }

  void exportsTheCellTheTickedAndTheWrongPredictions() {
    OpenExample();
    ClickCell(1, 1);
    // The cell: the source records unchanged (their first lines), in browsing order, with the ids.
    const QString sd = Dir->filePath("cell.sdf");
    QVERIFY(Frm->exportCompounds(CellGridPane::ExportChoice::Cell, sd));
    const auto source = TitlesAndItems(Dir->filePath("demo.sdf"), "ID");
    const auto exported = TitlesAndItems(sd, "ID");
    QCOMPARE(exported.size(), kCell11.size());
    for (int i = 0; i < kCell11.size(); ++i) {
      QCOMPARE(exported[i].second, kCell11[i]);
      QCOMPARE(exported[i].first, source[kCell11[i].toInt() - 1].first);
    }
    QVERIFY2(Frm->memoPanel().memo()->toPlainText().endsWith(
                 QStringLiteral("5 compounds exported to file: ") + sd),
             qPrintable(Frm->memoPanel().memo()->toPlainText().right(200)));

    // The ticked thumbnails only, in browsing order whatever the order of the ticks.
    for (int item : {3, 0})
      QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->tickRect(item).center());
    const QString ticked = Dir->filePath("ticked.csv");
    QVERIFY(Frm->exportCompounds(CellGridPane::ExportChoice::Ticked, ticked));
    QVERIFY(ReadText(ticked).startsWith("id,experimental,predicted,confidence,model\n"));
    QCOMPARE(CsvIds(ticked), QStringList({"11", "13"}));

    // Every compound the model gets wrong: the counts off the matrix's diagonal.
    const QString wrong = Dir->filePath("wrong.csv");
    QVERIFY(Frm->exportCompounds(CellGridPane::ExportChoice::WrongPredictions, wrong));
    const auto counts = Frm->session().confusion();
    int offDiagonal = 0;
    for (std::size_t e = 0; e < counts.size(); ++e)
      for (std::size_t p = 0; p < counts.size(); ++p)
        if (e != p) offDiagonal += counts[e][p];
    QCOMPARE(CsvIds(wrong).size(), offDiagonal);
    for (const QString& row : ReadText(wrong).split('\n', Qt::SkipEmptyParts).mid(1))
      QVERIFY2(row.section(',', 1, 1) != row.section(',', 2, 2), qPrintable(row));

    // A folder that is not there: false, a message, no file.
    Messages.clear();
    const QString nowhere = Dir->filePath("missing/cell.csv");
    QVERIFY(!Frm->exportCompounds(CellGridPane::ExportChoice::Cell, nowhere));
    QVERIFY(!Messages.isEmpty());
    QVERIFY(!QFile::exists(nowhere));
  }

  void anEarlierTablesSdFileIsNotTaken() {
    OpenExample();
    ClickCell(0, 0);
    QVERIFY(Grid()->source()->structure(0).molecule);
    // A table without SMILES, started with an SD file that is not there: demo.sdf went with the
    // earlier table, and nothing of it serves this one.
    Table = Dir->filePath("bare.csv");
    WriteText(Table, "id,y_true,y_pred\n1,a,a\n2,b,a\n");
    QTest::mouseClick(Frm->fileChooser().tableBrowseButton(), Qt::LeftButton);
    Frm->fileChooser().structureEdit()->setText(Dir->filePath("missing.sdf"));
    QTest::mouseClick(Frm->startButton(), Qt::LeftButton);
    QVERIFY2(Frm->session().isOpen(), qPrintable(Messages.join('|')));
    QVERIFY(!Frm->controller().structures());
    QCOMPARE(Shown(Frm->structureView()), 0);
    Frm->paneTabs()->setCurrentIndex(CellTab());
    QVERIFY(Grid()->count() > 0);
    QVERIFY(!Grid()->source()->structure(0).molecule);
    Messages.clear();
    QVERIFY(!Frm->exportCompounds(CellGridPane::ExportChoice::Cell, Dir->filePath("bare.sdf")));
    QVERIFY(!Messages.isEmpty());
    QVERIFY(!QFile::exists(Dir->filePath("bare.sdf")));
    QVERIFY(Frm->exportCompounds(CellGridPane::ExportChoice::Cell, Dir->filePath("bare_cell.csv")));
  }

  void theCurrentThumbnailIsInViewWhenTheTabIsShown() {
    // Browsing with the Structure tab showing, then the Cell tab: the grid, hidden until now,
    // shows the current compound whole.
    CopyExample();
    Table = Dir->filePath("demo.txt");
    QTest::mouseClick(Frm->fileChooser().tableBrowseButton(), Qt::LeftButton);
    QTest::mouseClick(Frm->startButton(), Qt::LeftButton);
    QVERIFY(!Pane()->isVisible());
    ClickCell(0, 0);
    QTest::mouseClick(Frm->browseBar().nextButton(), Qt::LeftButton);
    QCOMPARE(Grid()->current(), 1);
    Frm->paneTabs()->setCurrentIndex(CellTab());
    QVERIFY(Pane()->isVisible());
    QVERIFY2(Grid()->viewport()->rect().contains(Grid()->itemRect(1)),
             qPrintable(QStringLiteral("scrolled to %1").arg(Grid()->verticalScrollBar()->value())));
  }
};

QTEST_MAIN(TestCellGrid)
#include "cell_grid_test.moc"
