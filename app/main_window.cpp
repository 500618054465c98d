#include "main_window.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>

#include "cell_grid_pane.h"
#include "class_labels.h"
#include "column_choice.h"
#include "compound_smiles.h"
#include "display_names.h"
#include "curves_pane.h"
#include "glyphs.h"
#include "matrix_grid.h"
#include "model_comparison_view.h"
#include "model_list.h"
#include "paths.h"
#include "quillmark_app.h"
#include "session_controller.h"
#include "statistics_window.h"
#include "structure_source.h"
#include "structure_view.h"
#include "window_reports.h"

namespace {
const QString kStructurePlaceholder = QStringLiteral("Select an SDF file...");
const QColor kNavy(0, 0, 128);
const QColor kMaroon(128, 0, 0);

// The named font where the system has it, else its Liberation twin.
QFont namedFont(const QString& name, const QString& twin, int pixelSize, bool bold,
                QFont::StyleHint hint = QFont::SansSerif) {
  QFont f;
  f.setFamilies({name, twin});
  f.setStyleHint(hint);
  if (pixelSize > 0) f.setPixelSize(pixelSize);
  f.setBold(bold);
  return f;
}

void setTextColor(QWidget* w, const QColor& c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, c);
  pal.setColor(QPalette::ButtonText, c);
  w->setPalette(pal);
}

void showEnabled(QWidget* w, bool on) {
  w->setEnabled(on);
  w->setVisible(on);
}

// Folders do not count as files: an empty or folder name means no file.
bool isFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

std::string toPath(const QString& s) { return QFile::encodeName(s).toStdString(); }
QString fromPath(const std::string& s) { return QFile::decodeName(QByteArray::fromStdString(s)); }

// The reader's message, and the file it read when the message does not name it.
QString failedStartMessage(const std::exception& e, const QString& table) {
  QString text = QString::fromUtf8(e.what());
  QString file = table;
  if (const auto* fileError = dynamic_cast<const results::FileError*>(&e)) file = fromPath(fileError->path());
  if (!text.contains(QFileInfo(file).fileName())) text += QStringLiteral("\nFile: ") + file;
  return text;
}

QString notTableMessage(const QString& name) {
  const QString lower = name.toLower();
  if (lower.endsWith(QLatin1String(".sdf")) || lower.endsWith(QLatin1String(".sd")) ||
      lower.endsWith(QLatin1String(".mol")))
    return QStringLiteral("ERROR: File ") + name +
           QStringLiteral(": this is a structure file: choose it in the structure box.");
  return QStringLiteral("ERROR: File ") + name + QStringLiteral(" does not exist or is not of type TXT.");
}
}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
  m_controller =
      std::make_unique<app::SessionController>([](molview::MessageKind kind, const std::string& text) {
        showMessage(QString::fromStdString(text), kind == molview::MessageKind::Warning ? MessageKind::Warning
                                                  : kind == molview::MessageKind::Information
                                                      ? MessageKind::Information
                                                      : MessageKind::Plain);
      });
  buildControls();
  createStructureView();
  buildExtras();
  buildLayout();
  connectSignals();
  connectExtras();
  buildCellGrid();
}

MainWindow::~MainWindow() {
  // The views go before the controller they follow.
  m_controller->disconnect(this);
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

const results::AnalysisSession& MainWindow::session() const { return m_controller->session(); }

void MainWindow::buildControls() {
  setWindowTitle(baseWindowTitle());
  setGeometry(285, 52, 866, 720);

  tableEdit = new QLineEdit(QStringLiteral("Select a data TXT file..."), this);
  tableEdit->setGeometry(8, 8, 382, 25);
  tableBrowseButton = new QPushButton(QStringLiteral("..."), this);
  tableBrowseButton->setGeometry(396, 8, 34, 25);
  structureEdit = new QLineEdit(kStructurePlaceholder, this);
  structureEdit->setGeometry(8, 48, 382, 25);
  structureBrowseButton = new QPushButton(QStringLiteral("..."), this);
  structureBrowseButton->setGeometry(396, 48, 34, 25);

  matrixPanel = new QFrame(this);
  matrixPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  matrixPanel->setGeometry(8, 80, 422, 168);
  matrixTitleLabel = new QLabel(QStringLiteral("Confusion Matrix"), matrixPanel);
  matrixTitleLabel->setGeometry(71, 6, 135, 18);
  matrixTitleLabel->setFont(
      namedFont(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), 16, true));
  setTextColor(matrixTitleLabel, kNavy);
  experimentalLabel = new QLabel(QStringLiteral("Experimental (actual)"), matrixPanel);
  experimentalLabel->setGeometry(137, 27, 128, 16);
  predictedLabel = new QLabel(QStringLiteral("Predicted"), matrixPanel);
  predictedLabel->setGeometry(7, 72, 58, 16);
  for (QLabel* l : {experimentalLabel, predictedLabel}) {
    l->setFont(namedFont(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), 13, false));
    setTextColor(l, kNavy);
  }
  matrixGrid = new MatrixGrid(matrixPanel);
  matrixGrid->setGeometry(72, 43, 304, 114);
  matrixGrid->setFont(
      namedFont(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), 11, false));
  matrixGrid->setCellText(0, 0, QStringLiteral("v pred\\exp >"));
  matrixGrid->setEnabled(false);
  matrixPanel->hide();

  previousModelButton = new QPushButton(QStringLiteral("Prev"), this);
  previousModelButton->setGeometry(8, 256, 75, 25);
  modelList = new ModelList(this);
  modelList->setGeometry(91, 256, 159, 25);
  modelList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  nextModelButton = new QPushButton(QStringLiteral("Next"), this);
  nextModelButton->setGeometry(261, 256, 75, 25);
  voteButton = new QPushButton(QStringLiteral("Vote!"), this);
  voteButton->setGeometry(355, 256, 75, 25);
  for (QWidget* w :
       std::initializer_list<QWidget*>{previousModelButton, modelList, nextModelButton, voteButton})
    showEnabled(w, false);

  structurePanel = new QFrame(this);
  structurePanel->setGeometry(8, 293, 422, 288);
  structurePanel->setAutoFillBackground(true);
  {
    QPalette pal = structurePanel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    structurePanel->setPalette(pal);
  }

  recordLabel = new QLabel(QStringLiteral("Looking at Record:"), this);
  recordLabel->setFont(namedFont(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), 12, false));
  setTextColor(recordLabel, Qt::black);
  recordLabel->setGeometry(8, 589, 104, 15);
  showEnabled(recordLabel, false);

  goToEdit = new QLineEdit(this);
  goToEdit->setGeometry(176, 621, 84, 25);
  goToEdit->setFont(namedFont(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), 13, false));
  goToEdit->setInputMask(QStringLiteral("000000; "));
  goToEdit->setText(QStringLiteral("1"));
  goToEdit->setToolTip(QStringLiteral("Go to Record"));
  showEnabled(goToEdit, false);

  // Only the glyph buttons and the jump box show hints; nothing else has a tool tip.
  struct GlyphButton {
    QPushButton*& button;
    Glyph glyph;
    const char* hint;
    int x, y;
  };
  const GlyphButton glyphButtons[] = {
      {firstButton, Glyph::First, "First Mol", 8, 629},
      {previousButton, Glyph::Previous, "Previous Mol", 91, 629},
      {goToButton, Glyph::GoTo, "Go to Record", 176, 645},
      {nextButton, Glyph::Next, "Next Mol", 261, 629},
      {lastButton, Glyph::Last, "Last Mol", 346, 629},
  };
  for (const GlyphButton& g : glyphButtons) {
    g.button = new QPushButton(this);
    g.button->setGeometry(g.x, g.y, 84, 24);
    g.button->setIcon(QIcon(glyphPixmap(g.glyph)));
    g.button->setIconSize(QSize(16, 16));
    g.button->setToolTip(QString::fromLatin1(g.hint));
    showEnabled(g.button, false);
  }

  quitButton = new QPushButton(QStringLiteral("Quit"), this);
  quitButton->setGeometry(8, 676, 167, 34);
  quitButton->setFont(
      namedFont(QStringLiteral("liberation sans [misc]"), QStringLiteral("Liberation Sans"), 13, true));
  setTextColor(quitButton, kMaroon);

  startButton = new QPushButton(QStringLiteral("Start"), this);
  startButton->setGeometry(261, 676, 169, 34);
  startButton->setFont(
      namedFont(QStringLiteral("liberation sans [misc]"), QStringLiteral("Liberation Sans"), 13, true));
  setTextColor(startButton, kNavy);
  startButton->setDefault(true);
  startButton->hide();

  memo = new QPlainTextEdit(this);
  memo->setGeometry(446, 8, 373, 661);
  QFont mono = namedFont(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), 11, false,
                         QFont::TypeWriter);
  mono.setFixedPitch(true);
  memo->setFont(mono);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves on along the tab order; a tab character would break the report's columns.
  memo->setTabChangesFocus(true);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setPlainText(bannerLines().join(QLatin1Char('\n')));

  clearMemoButton = new QPushButton(QStringLiteral("Clear Memo"), this);
  clearMemoButton->setGeometry(657, 676, 162, 34);
  QFont clearFont =
      namedFont(QStringLiteral("liberation sans [misc]"), QStringLiteral("Liberation Sans"), 0, true);
  clearFont.setPointSizeF(font().pointSizeF());
  clearMemoButton->setFont(clearFont);

  tableDialog.setTitle(QStringLiteral("Select TXT or SDF file"));
  tableDialog.setDefaultSuffix(QStringLiteral(".txt"));
  tableDialog.setFilter(QStringLiteral(
      "txt Files (*.txt)|*.txt;*.TXT|Weka output (*.out)|*.out;*.OUT|CSV/TSV tables (*.csv *.tsv "
      "*.tab)|*.csv;*.tsv;*.tab|All|*"));
  structureDialog.setTitle(QStringLiteral("Select TXT or SDF file"));
  structureDialog.setDefaultSuffix(QStringLiteral(".txt"));
  structureDialog.setFilter(QStringLiteral("SDF Files (*.sdf)|*.sdf;*.SDF|All|*"));

  const std::initializer_list<QWidget*> order = {matrixGrid,
                                                 startButton,
                                                 firstButton,
                                                 previousButton,
                                                 goToButton,
                                                 nextButton,
                                                 lastButton,
                                                 memo,
                                                 goToEdit,
                                                 tableEdit,
                                                 tableBrowseButton,
                                                 quitButton,
                                                 clearMemoButton,
                                                 structureEdit,
                                                 structureBrowseButton,
                                                 modelList,
                                                 previousModelButton,
                                                 nextModelButton,
                                                 voteButton};
  QWidget* prev = nullptr;
  for (QWidget* w : order) {
    if (prev) setTabOrder(prev, w);
    prev = w;
  }

  const std::pair<QWidget*, const char*> roles[] = {
      {tableEdit, "tableEdit"},
      {tableBrowseButton, "tableBrowseButton"},
      {structureEdit, "structureEdit"},
      {structureBrowseButton, "structureBrowseButton"},
      {matrixPanel, "matrixPanel"},
      {matrixTitleLabel, "matrixTitleLabel"},
      {experimentalLabel, "experimentalLabel"},
      {predictedLabel, "predictedLabel"},
      {matrixGrid, "matrixGrid"},
      {previousModelButton, "previousModelButton"},
      {modelList, "modelList"},
      {nextModelButton, "nextModelButton"},
      {voteButton, "voteButton"},
      {structurePanel, "structurePanel"},
      {recordLabel, "recordLabel"},
      {goToEdit, "goToEdit"},
      {firstButton, "firstButton"},
      {previousButton, "previousButton"},
      {goToButton, "goToButton"},
      {nextButton, "nextButton"},
      {lastButton, "lastButton"},
      {quitButton, "quitButton"},
      {startButton, "startButton"},
      {memo, "memo"},
      {clearMemoButton, "clearMemoButton"},
  };
  for (const auto& [widget, role] : roles) widget->setObjectName(QLatin1String(role));
  tableEdit->setFocus();
}

void MainWindow::connectSignals() {
  const std::pair<QPushButton*, void (MainWindow::*)()> clicks[] = {
      {tableBrowseButton, &MainWindow::tableBrowseClicked},
      {structureBrowseButton, &MainWindow::structureBrowseClicked},
      {startButton, &MainWindow::startClicked},
      {quitButton, &MainWindow::quitClicked},
      {clearMemoButton, &MainWindow::clearMemoClicked},
      {firstButton, &MainWindow::firstClicked},
      {previousButton, &MainWindow::previousClicked},
      {nextButton, &MainWindow::nextClicked},
      {lastButton, &MainWindow::lastClicked},
      {goToButton, &MainWindow::goToClicked},
      {previousModelButton, &MainWindow::previousModelClicked},
      {nextModelButton, &MainWindow::nextModelClicked},
      {voteButton, &MainWindow::voteClicked},
  };
  for (const auto& [button, handler] : clicks) {
    connect(button, &QPushButton::clicked, this,
            [this, handler = handler] { runHandler([&] { (this->*handler)(); }); });
    if (button != startButton) button->installEventFilter(this);
  }
  matrixGrid->setCellStyler([this](int column, int row, const QRect& rect, GridCellCanvas& canvas) {
    styleMatrixCell(column, row, rect, canvas);
  });
  connect(matrixGrid, &MatrixGrid::mousePressed, this, [this](Qt::MouseButton button, const QPoint& pos) {
    runHandler([&] { onMatrixMouseDown(button, pos); });
  });
  connect(modelList, &ModelList::modelChosen, this,
          [this](int row) { runHandler([&] { onModelChosen(row); }); });
  const app::SessionController* c = m_controller.get();
  connect(c, &app::SessionController::tableClosed, this, [this] { clearViews(); });
  connect(c, &app::SessionController::tableOpened, this, [this] { tableOpened(); });
  connect(c, &app::SessionController::modelChanged, this, [this] { showSwitchedModel(); });
  connect(c, &app::SessionController::selectionChanged, this, [this] { selectionChanged(); });
  connect(c, &app::SessionController::currentCompoundChanged, this, [this] { showCurrentCompound(); });
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this), &QShortcut::activated, this,
          [this] { runHandler([&] { showStatistics(); }); });
  m_columnChoice = new ColumnChoice(
      this, [this] { return toPath(tableDialog.fileName()); }, [this] { startClicked(); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A focused button takes Return itself, as on any desktop, instead of passing it on to the
  // default button.
  // A held key's repeats are swallowed: the Return that closes a file dialog goes on repeating
  // at its button, which would open the dialog again and again while the key is down.
  if (event->type() == QEvent::KeyPress && watched != startButton) {
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      if (!keyEvent->isAutoRepeat()) button->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* e) {
  // startButton is the default button: Return reaches the window when the focused control does
  // not take it (the memo and the other buttons do), and starts the run only while the button
  // is there.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && startButton->isVisibleTo(this) &&
      startButton->isEnabled()) {
    startButton->click();
    return;
  }
  QWidget::keyPressEvent(e);
}

// ---- file rows, Start, Quit, Clear Memo ------------------------------------------------------

void MainWindow::tableBrowseClicked() {
  if (tableDialog.exec(this)) tableEdit->setText(tableDialog.fileName());
  // Cancelling checks the last file chosen again.
  tableChosen();
}

void MainWindow::tableChosen() {
  const QString name = tableDialog.fileName();
  if (isFile(name) && results::tableFormatOf(toPath(name)))
    showEnabled(startButton, true);
  else
    showMessage(notTableMessage(name));
}

void MainWindow::structureBrowseClicked() {
  if (structureDialog.exec(this)) structureEdit->setText(structureDialog.fileName());
  const QString name = structureDialog.fileName();
  if (!isFile(name))
    showMessage(QStringLiteral("Warning: File ") + name + QStringLiteral(" does not exist."));
}

void MainWindow::startClicked() {
  const QString name = tableDialog.fileName();
  // The placeholder leaves the choice to the table; anything typed, even nothing, wins.
  std::optional<std::string> structureChoice;
  if (structureEdit->text() != kStructurePlaceholder) structureChoice = toPath(structureEdit->text());
  MemoSink sink(memo);
  bool started = false;
  try {
    started = m_controller->start([&](results::AnalysisSession& session) {
      return m_columnChoice->start(session, toPath(name), results::tableFormatOf(toPath(name)),
                                   structureChoice, sink);
    });
  } catch (const std::exception& e) {
    showMessage(failedStartMessage(e, name));
    return;
  }
  if (!started) {
    showMessage(notTableMessage(name));
    return;
  }
  if (!structureChoice && !session().structureFile().empty())
    structureEdit->setText(fromPath(session().structureFile()));
  rememberTable(name);
  setWindowFilePath(name);
  setWindowTitle(windowTitleFor(name, session()));
  showEnabled(startButton, false);
}

void MainWindow::tableOpened() {
  const results::AnalysisSession& s = session();
  modelList->show();
  if (s.modelCount() > 1) {
    for (QWidget* w : {nextModelButton, previousModelButton, voteButton}) showEnabled(w, true);
    modelList->setEnabled(true);
  }
  loadGrid(matrixGrid, s);
  applyGridView(matrixGrid, s, m_gridView);
  matrixGrid->fitToContents();
  matrixGrid->setEnabled(true);
  refreshCurves();
  // Id texts of a CSV/TSV table need more than digits.
  goToEdit->setInputMask(s.table().ids.empty() ? QStringLiteral("000000; ") : QString());
  {
    const QSignalBlocker block(modelList);
    loadModelList(modelList, s.modelCount(), s.table().modelNames);
    modelList->setCurrentRow(s.currentModel());
  }
  if (const auto& structures = m_controller->structures()) {
    if (!structures->pairing().warning.empty()) MemoSink(memo).add("Warning: " + structures->pairing().warning);
    for (QWidget* w : browseControls()) showEnabled(w, true);
    matrixPanel->show();
    showEnabled(recordLabel, true);
  }
  refreshStatistics(true);
  cellGridPane->showSession(s, m_controller->structures(), structureView->file().settings(), true);
}

std::array<QWidget*, 6> MainWindow::browseControls() const {
  return {firstButton, previousButton, nextButton, lastButton, goToButton, goToEdit};
}

void MainWindow::clearViews() {
  clearGrid();
  cellGridPane->clear();
  {
    const QSignalBlocker block(modelList);
    modelList->clear();
  }
  recordLabel->setText(QString());
  showEnabled(recordLabel, false);
  for (QWidget* w : browseControls()) showEnabled(w, false);
  matrixPanel->hide();
  structureView->showRecord(0);
  m_curveClass = -1;
  curvesPane->clearCurves();
  refreshStatistics(true);
  setWindowTitle(baseWindowTitle());
}

void MainWindow::quitClicked() { close(); }

void MainWindow::clearMemoClicked() { memo->clear(); }

// ---- the grid ---------------------------------------------------------------------------------

void MainWindow::clearGrid() {
  matrixGrid->setGridSize(4, 4);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (c != 0 || r != 0) matrixGrid->setCellText(c, r, QString());
  m_highlightedCell = {};
}

void MainWindow::styleMatrixCell(int column, int row, const QRect& rect, GridCellCanvas& canvas) {
  const int rows = matrixGrid->rowCount();
  const int columns = matrixGrid->columnCount();
  // Count cells lie between the label column and row and the totals, "No Pred" included.
  const bool countCell = column >= 1 && column <= columns - 2 && row >= 1 && row <= rows - 2;
  if (countCell && column == m_highlightedCell.experimental + 1 && row == m_highlightedCell.predicted + 1) {
    canvas.fillRect(rect, Qt::white);
    canvas.fontColor = QColor(255, 0, 0);
    canvas.bold = true;
  } else if (const auto shading = shadingView(m_gridView, matrixGrid->isScaled());
             countCell && shading && session().isOpen()) {
    // Shaded by share; the diagonal also gets a dark frame, so it stands out without colour.
    const auto share = cellShare(session(), *shading, column - 1, row - 1);
    const bool diagonal = column == row;
    if (share) {
      canvas.fillRect(rect, shareColor(*share, diagonal));
      if (*share > 0.55) canvas.fontColor = Qt::white;
    }
    if (diagonal) {
      canvas.painter->setPen(QPen(QColor(0x08, 0x30, 0x6b), 2));
      canvas.painter->drawRect(rect.adjusted(1, 1, -1, -1));
    }
  }
  // Totals stay blue even when selected.
  if ((row == rows - 1 && column >= 1 && column <= columns - 1) ||
      (column == columns - 1 && row >= 1 && row <= rows - 1)) {
    canvas.fillRect(rect, matrixGrid->totalsColor());
    canvas.fontColor = Qt::white;
    canvas.bold = true;
  }
}

void MainWindow::onMatrixMouseDown(Qt::MouseButton button, const QPoint& pos) {
  const GridCell cell = matrixGrid->cellAt(pos);
  // Columns 1..n are the experimental classes; row 0 heads them, rows 1..n+1 are their cells.
  const int n = session().classCount();
  if (button == Qt::LeftButton && session().isOpen() && cell.column >= 1 && cell.column <= n) {
    if (cell.row == 0) {
      m_curveClass = cell.column - 1;
      refreshCurves();
      MemoSink sink(memo);
      m_controller->reportClass(cell.column - 1, sink);
    } else if (cell.row >= 1 && cell.row <= n + 1 &&
               m_controller->selectCell(cell.column - 1, cell.row - 1)) {
      m_highlightedCell = session().currentCell();
    }
  }
  matrixGrid->repaintCells();
}

// ---- the selection and browsing ----------------------------------------------------------------

void MainWindow::selectionChanged() {
  // Only a cell the user picked is drawn red; a set from another view has none.
  if (m_controller->origin() != app::SessionController::Origin::MatrixCell && m_highlightedCell.valid()) {
    m_highlightedCell = {};
    matrixGrid->repaintCells();
  }
  if (m_statisticsWindow && !m_selectingFromComparison) m_statisticsWindow->comparisonView->clearBrowsed();
  cellGridPane->showSelection(m_controller->selection());
}

void MainWindow::showCurrentCompound() {
  const results::CompoundSelection& selection = m_controller->selection();
  const std::int32_t compound = m_controller->currentCompound();
  if (compound < 0) return;
  showStructure(m_controller->currentId());
  if (m_controller->origin() == app::SessionController::Origin::MatrixCell)
    recordLabel->setText(recordLine(session()));
  else
    recordLabel->setText(listRecordLine(session(), compound, selection.position(), selection.size(),
                                        m_controller->selectionName()));
  recordLabel->adjustSize();
  // Go to keeps the number as typed.
  if (!m_keepGoToText)
    goToEdit->setText(
        QString::fromStdString(results::idText(session().table(), static_cast<std::size_t>(compound))));
  cellGridPane->followCursor(selection.position());
  if (m_statisticsWindow)
    m_statisticsWindow->comparisonView->showBrowsed(selection.position(), selection.size(),
                                                    m_controller->currentId());
}

void MainWindow::firstClicked() { m_controller->first(); }
void MainWindow::previousClicked() { m_controller->previous(); }
void MainWindow::nextClicked() { m_controller->next(); }
void MainWindow::lastClicked() { m_controller->last(); }

void MainWindow::goToClicked() {
  // An id text of the table, or else a record number; the highlight follows the compound's cell.
  m_keepGoToText = true;
  const bool found = m_controller->goToCompound(std::string_view(goToEdit->text().trimmed().toStdString()));
  m_keepGoToText = false;
  if (!found) return;
  m_highlightedCell = session().currentCell();
  matrixGrid->repaintCells();
}

// ---- models and vote --------------------------------------------------------------------------

void MainWindow::onModelChosen(int row) { m_controller->selectModel(row); }
void MainWindow::previousModelClicked() { m_controller->selectModel(session().currentModel() - 1); }
void MainWindow::nextModelClicked() { m_controller->selectModel(session().currentModel() + 1); }

void MainWindow::showSwitchedModel() {
  memo->clear();
  writeBanner(memo);
  clearGrid();
  loadGrid(matrixGrid, session());
  applyGridView(matrixGrid, session(), m_gridView);
  matrixGrid->fitToContents();
  refreshCurves();
  MemoSink sink(memo);
  session().reportMatrix(sink);
  modelList->setCurrentRow(session().currentModel());
  refreshStatistics(false);
  cellGridPane->showSession(session(), m_controller->structures(), structureView->file().settings(), false);
  setWindowTitle(windowTitleFor(windowFilePath(), session()));
}

void MainWindow::voteClicked() {
  if (!session().isOpen()) return;
  std::vector<bool> ticked;
  for (int i = 0; i < modelList->count(); ++i)
    ticked.push_back(modelList->item(i)->checkState() == Qt::Checked);
  MemoSink sink(memo);
  m_controller->vote(ticked, sink);
}

// ---- the structure viewer: every use of its widget ---------------------------------------------

void MainWindow::createStructureView() {
  // A sibling of structurePanel on the window, laid exactly over it.
  structureView = new molview::StructureView(this);
  structureView->setObjectName(QStringLiteral("structureView"));
  structureView->setGeometry(structurePanel->geometry());
  structureView->raise();
  structureView->setBondSpacing(3);
  structureView->setWedgeWidth(2);
  structureView->setMessageSink([](molview::MessageKind kind, const QString& text) {
    showMessage(text, kind == molview::MessageKind::Warning       ? MessageKind::Warning
                      : kind == molview::MessageKind::Information ? MessageKind::Information
                                                                  : MessageKind::Plain);
  });
}

void MainWindow::showStructure(int id) {
  // Only the open table's own structures ever show.
  if (const auto& structures = m_controller->structures())
    structures->show(*structureView, id);
  else
    structureView->showRecord(0);
}

// ---- statistics: a tool window the layout can later take in as a tab ---------------------------

void MainWindow::showStatistics() {
  if (!m_statisticsWindow) {
    m_statisticsWindow = new StatisticsWindow(this);
    ModelComparisonView* comparison = m_statisticsWindow->comparisonView;
    connect(comparison, &ModelComparisonView::cellChosen, this,
            [this](const QString& name, const std::vector<std::int32_t>& compounds) {
              runHandler([&] {
                m_selectingFromComparison = true;
                m_controller->selectCompounds(name, compounds);
                m_selectingFromComparison = false;
              });
            });
    connect(comparison, &ModelComparisonView::moveRequested, this, [this](ModelComparisonView::Move move) {
      runHandler([&] {
        switch (move) {
          case ModelComparisonView::Move::First:
            m_controller->first();
            break;
          case ModelComparisonView::Move::Previous:
            m_controller->previous();
            break;
          case ModelComparisonView::Move::Next:
            m_controller->next();
            break;
          case ModelComparisonView::Move::Last:
            m_controller->last();
            break;
        }
      });
    });
  }
  // Shown again on the same table, it keeps its results and the pair of models being compared.
  m_statisticsWindow->showTable(m_controller->sharedTable(), session().currentModel(), m_statisticsStale);
  m_statisticsStale = false;
  m_statisticsWindow->show();
  m_statisticsWindow->raise();
}

void MainWindow::refreshStatistics(bool tableChanged) {
  if (m_statisticsWindow && m_statisticsWindow->isVisible())
    m_statisticsWindow->showTable(m_controller->sharedTable(), session().currentModel(), tableChanged);
  else if (tableChanged)
    m_statisticsStale = true;
}
