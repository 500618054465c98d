/*
 * Builds the main window and places its parts with an AnchorLayout that moves and grows each
 * control by fixed shares of the room added beyond the default size. The parts are the file rows,
 * matrix panel, model bar, record browser and memo, plus a stack of panes switched by tabs. A
 * SessionController holds the open session. The window's handlers call it, and its signals (table
 * opened or closed, model, selection or current compound changed) update the panes, memo, curves
 * and statistics window in turn. Start reads the table and SD choice from the FileChooser, runs
 * the column choice's start through the controller and reports failure in a message box.
 * Construction order matters: panes added by addPane need the layout to exist already.
 */
#include "main_window.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <algorithm>

#include "anchor_layout.h"
#include "browse_bar.h"
#include "column_choice.h"
#include "compound_export.h"
#include "compound_lists.h"
#include "curve_view.h"
#include "curves_pane.h"
#include "display_names.h"
#include "file_chooser.h"
#include "help_overlay.h"
#include "map_pane.h"
#include "neighbours_pane.h"
#include "slices_pane.h"
#include "table_chemistry.h"
#include "matrix_grid.h"
#include "matrix_panel.h"
#include "memo_panel.h"
#include "model_bar.h"
#include "model_comparison_view.h"
#include "model_list.h"
#include "pane_tabs.h"
#include "quillmark_app.h"
#include "save_file.h"
#include "session_controller.h"
#include "statistics_window.h"
#include "structure_grid.h"
#include "structure_display.h"
#include "structure_view.h"
#include "threshold_pane.h"
#include "window_reports.h"
#include "window_style.h"

namespace app {

namespace {
// Of the room a larger window adds: the left column takes this share of the width (the memo
// the rest), and the matrix, the model list and the structure viewer these shares of the height.
// The matrix scales its cells into its room, so the panes below it take as much of the height.
constexpr double kLeft = 0.6;
constexpr double kMatrix = 0.4;
constexpr double kModels = 0.15;
// The panes take 1.0 - 0.4 - 0.15 = 0.45 of the added height.
constexpr double kPanes = 1.0 - kMatrix - kModels;
// The left column's controls are 8 .. 430 wide; a button row spreads with the column.
double spread(int x) { return kLeft * (x - 8) / 338.0; }

// In a window taller by enough, the panes leave their top strip to the tabs of normal size.
QRect belowPaneTabs(const QRect& placed, QSize size) {
  // The height gained over the default decides whether the taller tabs fit. When they do, the
  // pane's top is pushed down by kRoomyHeight, leaving that strip for tabsPlace.
  const bool roomy = PaneTabs::roomyAt(size.height() - MainWindow::kDefaultSize.height());
  return roomy ? placed.adjusted(0, PaneTabs::kRoomyHeight, 0, 0) : placed;
}
// All panes share this anchor and therefore land on one rect. It moves down by kMatrix + kModels =
// 0.55 of the added height, grows by kLeft of the added width and kPanes of the added height, and
// is finally adjusted by belowPaneTabs.
const Anchor kPaneAnchor{0, kMatrix + kModels, kLeft, kPanes, false, belowPaneTabs};

// Paths are converted to and from the local 8-bit file-name encoding, so names with non-ASCII
// characters reach the std::string readers in the encoding the file system expects.
std::string toPath(const QString& s) { return QFile::encodeName(s).toStdString(); }
QString fromPath(const std::string& s) { return QFile::decodeName(QByteArray::fromStdString(s)); }

MessageKind kindOf(molview::MessageKind kind) {
  // Any kind other than Warning or Information maps to Plain.
  return kind == molview::MessageKind::Warning       ? MessageKind::Warning
         : kind == molview::MessageKind::Information ? MessageKind::Information
                                                     : MessageKind::Plain;
}

// The reader's message, and the file it read when the message does not name it.
QString failedStartMessage(const std::exception& e, const QString& table) {
  QString text = QString::fromUtf8(e.what());
  QString file = table;
  // A FileError carries its own path, which need not be the table's, so that path is the one
  // checked and named.
  if (const auto* fileError = dynamic_cast<const results::FileError*>(&e)) file = fromPath(fileError->path());
  // The path is appended only when the text lacks the file's base name. A message "cannot read"
  // for /data/a.csv becomes "cannot read\nFile: /data/a.csv"; "a.csv: bad header" is left as it
  // is.
  if (!text.contains(QFileInfo(file).fileName())) text += QStringLiteral("\nFile: ") + file;
  return text;
}

// The viewer's size at the default window size: what a pane not yet shown is drawn at.
constexpr QSize kPaneSize{422, 288};
}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
  // Every message the controller raises goes to a message box of the matching kind.
  m_controller = std::make_unique<SessionController>([](molview::MessageKind kind, const std::string& text) {
    showMessage(QString::fromStdString(text), kindOf(kind));
  });
  // The chemistry is made right after the controller because the map, neighbours and slices panes
  // below take both by reference.
  m_chemistry = new TableChemistry(*m_controller, this);
  buildControls();
  buildPanes();
  buildLayout();
  connectPanels();
  connectKeys();
  // These panes come after buildLayout because addPane anchors them in m_layout. The tab indices
  // follow the order of the calls: Structure 0, Curves 1, Cell 2, Threshold 3, Map 4, Neighbours
  // 5, Slices 6.
  m_cellGrid = new CellGridPane(this);
  m_cellGrid->setObjectName(QStringLiteral("cellGridPane"));
  addPane(QStringLiteral("Cell"), m_cellGrid);
  m_threshold = new ThresholdPane(*m_controller, this);
  m_threshold->setObjectName(QStringLiteral("thresholdPane"));
  addPane(QStringLiteral("Threshold"), m_threshold);
  m_map = new MapPane(*m_controller, *m_chemistry, this);
  m_map->setObjectName(QStringLiteral("mapPane"));
  addPane(QStringLiteral("Map"), m_map);
  m_neighbours = new NeighboursPane(*m_controller, *m_chemistry, this);
  m_neighbours->setObjectName(QStringLiteral("neighboursPane"));
  addPane(QStringLiteral("Neighbours"), m_neighbours);
  m_slices = new SlicesPane(*m_controller, *m_chemistry, this);
  m_slices->setObjectName(QStringLiteral("slicesPane"));
  addPane(QStringLiteral("Slices"), m_slices);
  connect(m_threshold, &ThresholdPane::thresholdChanged, this,
          [this](int cls, std::optional<double> t) { m_curves->markThreshold(cls, t); });
  connect(m_cellGrid, &CellGridPane::positionChosen, this,
          [this](int position) { runHandler([&] { m_controller->moveTo(position); }); });
  connect(m_cellGrid, &CellGridPane::findRequested, this,
          [this](const QString& text) { runHandler([&] { findCompounds(text); }); });
  connect(m_cellGrid, &CellGridPane::tickedChosen, this, [this](const std::vector<std::int32_t>& compounds) {
    runHandler([&] { m_controller->selectCompounds(QStringLiteral("Ticked"), compounds); });
  });
  connect(m_cellGrid, &CellGridPane::exportRequested, this,
          [this](CellGridPane::ExportChoice choice) { runHandler([&] { askExport(choice); }); });
}

MainWindow::~MainWindow() {
  // The views go before the controller they follow.
  m_controller->disconnect();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  delete m_chemistry;
}

const results::AnalysisSession& MainWindow::session() const { return m_controller->session(); }

QTabBar* MainWindow::paneTabs() const { return m_paneTabs; }

// ---- the controls --------------------------------------------------------------------------

void MainWindow::buildControls() {
  setWindowTitle(baseWindowTitle());
  // A starting place only: buildLayout resizes the window to kDefaultSize and keeps this position.
  setGeometry(285, 52, 866, 720);

  // Made in the order of the form, which is also their stacking order.
  m_files = new FileChooser(this);
  m_matrix = new MatrixPanel(*m_controller, this);
  m_models = new ModelBar(*m_controller, this);

  m_structurePanel = new QFrame(this);
  m_structurePanel->setObjectName(QStringLiteral("structurePanel"));
  // The panel's rect is the base rect that the viewer, the curves and every added pane are placed
  // at.
  m_structurePanel->setGeometry(8, 293, 422, 288);
  m_structurePanel->setAutoFillBackground(true);
  QPalette pal = m_structurePanel->palette();
  pal.setColor(QPalette::Window, Qt::white);
  m_structurePanel->setPalette(pal);

  m_browse = new BrowseBar(*m_controller, this);

  m_quit = new QPushButton(QStringLiteral("Quit"), this);
  m_quit->setObjectName(QStringLiteral("quitButton"));
  m_quit->setGeometry(8, 676, 167, 34);
  m_quit->setFont(
      namedFont(QStringLiteral("liberation sans [misc]"), QStringLiteral("Liberation Sans"), 13, true));
  setTextColor(m_quit, kMaroon);

  m_start = new QPushButton(QStringLiteral("Start"), this);
  m_start->setObjectName(QStringLiteral("startButton"));
  m_start->setGeometry(261, 676, 169, 34);
  m_start->setFont(
      namedFont(QStringLiteral("liberation sans [misc]"), QStringLiteral("Liberation Sans"), 13, true));
  setTextColor(m_start, kNavy);
  m_start->setDefault(true);
  // Start is the default button but stays hidden until a table is accepted; the tableAccepted
  // connection shows and enables it through showEnabled.
  m_start->hide();

  m_memo = new MemoPanel(this);

  orderTabs();
  // The table box starts with focus, so a path can be typed at once.
  m_files->tableEdit()->setFocus();
}

void MainWindow::orderTabs() {
  // Tab runs through this list in order, beginning at the matrix grid; the loop chains each widget
  // to the one after it.
  const std::initializer_list<QWidget*> order = {m_matrix->grid(),
                                                 m_start,
                                                 m_browse->firstButton(),
                                                 m_browse->previousButton(),
                                                 m_browse->goToButton(),
                                                 m_browse->nextButton(),
                                                 m_browse->lastButton(),
                                                 m_memo->memo(),
                                                 m_browse->goToEdit(),
                                                 m_files->tableEdit(),
                                                 m_files->tableBrowseButton(),
                                                 m_quit,
                                                 m_memo->clearButton(),
                                                 m_files->structureEdit(),
                                                 m_files->structureBrowseButton(),
                                                 m_models->list(),
                                                 m_models->previousButton(),
                                                 m_models->nextButton(),
                                                 m_models->voteButton()};
  QWidget* prev = nullptr;
  for (QWidget* w : order) {
    if (prev) QWidget::setTabOrder(prev, w);
    prev = w;
  }
}

void MainWindow::buildPanes() {
  // The viewer: a sibling of structurePanel on the window, laid exactly over it.
  m_structureView = new molview::StructureView(this);
  m_structureView->setObjectName(QStringLiteral("structureView"));
  m_structureView->setGeometry(m_structurePanel->geometry());
  // Made after the panel, the viewer would otherwise stack below it; raising it puts the viewer
  // over the panel's white ground.
  m_structureView->raise();
  m_structureView->setBondSpacing(3);
  m_structureView->setWedgeWidth(2);
  m_structureView->setMessageSink(
      [](molview::MessageKind kind, const QString& text) { showMessage(text, kindOf(kind)); });

  m_curves = new CurvesPane(this);
  m_curves->setObjectName(QStringLiteral("curvesPane"));
  m_curves->setGeometry(m_structurePanel->geometry());
  m_curves->hide();
  // A right-click then emits customContextMenuRequested, which connectPanels routes to
  // showCurvesMenu.
  m_curves->setContextMenuPolicy(Qt::CustomContextMenu);

  // The tabs sit in the free strip under the record line, right-aligned with the viewer.
  m_paneTabs = new PaneTabs(this);
  m_paneTabs->setObjectName(QStringLiteral("paneTabs"));
  // Each pane entry is a list of widgets shown and hidden together; the Structure tab is the white
  // panel plus the viewer over it. Every append is paired with an addTab, so a pane's index in
  // m_panes is its tab index.
  m_panes.append({m_structurePanel, m_structureView});
  m_paneTabs->addTab(QStringLiteral("Structure"));
  m_panes.append({m_curves});
  m_paneTabs->addTab(QStringLiteral("Curves"));
  // A compact strip to start with; fitPaneTabs sets its width from its tabs.
  m_paneTabs->setGeometry(270, 604, 160, PaneTabs::kCompactHeight);

  // Drops are let in here; dragEnterEvent decides which ones are taken.
  setAcceptDrops(true);
}

void MainWindow::buildLayout() {
  m_layout = new AnchorLayout(this, kDefaultSize);
  struct Place {
    QWidget* widget;
    Anchor anchor;
  };
  // Roomy, the tabs stand on the panes' top edge at their left, as wide as they need.
  const auto tabsPlace = [this](const QRect& placed, QSize size) {
    m_paneTabs->setRoomy(PaneTabs::roomyAt(size.height() - kDefaultSize.height()));
    if (!m_paneTabs->isRoomy()) return placed;
    const QRect pane = m_layout->placeFor(m_structurePanel, size);
    return QRect(pane.left(), pane.top() - PaneTabs::kRoomyHeight,
                 std::min(pane.width(), m_paneTabs->sizeHint().width()), PaneTabs::kRoomyHeight);
  };
  const BrowseBar& b = *m_browse;
  // Each widget is anchored with the rect its builder gave it at the default size as its base.
  const Place places[] = {
      {m_files->tableEdit(), {0, 0, kLeft, 0}},
      {m_files->tableBrowseButton(), {kLeft, 0, 0, 0}},
      {m_files->structureEdit(), {0, 0, kLeft, 0}},
      {m_files->structureBrowseButton(), {kLeft, 0, 0, 0}},
      {m_matrix, {0, 0, kLeft, kMatrix}},
      {m_models->previousButton(), {0, kMatrix, 0, 0}},
      {m_models->list(), {0, kMatrix, kLeft - spread(261) + spread(91), kModels}},
      {m_models->nextButton(), {spread(261), kMatrix, 0, 0}},
      {m_models->voteButton(), {kLeft, kMatrix, 0, 0}},
      {m_structurePanel, kPaneAnchor},
      {m_structureView, kPaneAnchor},
      {m_curves, kPaneAnchor},
      {b.recordLabel(), {0, 1, 0, 0, true}},
      {m_paneTabs, {kLeft, 1, 0, 0, false, tabsPlace}},
      {b.goToEdit(), {spread(176), 1, 0, 0}},
      {b.firstButton(), {spread(8), 1, 0, 0}},
      {b.previousButton(), {spread(91), 1, 0, 0}},
      {b.goToButton(), {spread(176), 1, 0, 0}},
      {b.nextButton(), {spread(261), 1, 0, 0}},
      {b.lastButton(), {spread(346), 1, 0, 0}},
      {m_quit, {0, 1, 0, 0}},
      {m_start, {kLeft, 1, 0, 0}},
      {m_memo->memo(), {kLeft, 0, 1 - kLeft, 1}},
      {m_memo->clearButton(), {1, 1, 0, 0}},
  };
  // The base rects are read from the current geometries, so this must run while every control
  // still stands at its default-size place.
  for (const Place& p : places) m_layout->addAnchored(p.widget, p.widget->geometry(), p.anchor);
  fitPaneTabs();
  // Now that every control is anchored, the window takes the default size at its current position.
  setGeometry(QRect(pos(), kDefaultSize));
}

void MainWindow::fitPaneTabs() {
  // As wide as its tabs, right-aligned with the viewer, never wider than the left column.
  const int width = std::min(422, m_paneTabs->compactSizeHint().width());
  m_layout->setBaseRect(m_paneTabs, QRect(430 - width, 604, width, PaneTabs::kCompactHeight));
  m_paneTabs->setGeometry(m_layout->placeFor(m_paneTabs, size()));
}

void MainWindow::addPane(const QString& title, QWidget* pane) {
  pane->setParent(this);
  // Given the viewer's place at the default size; the layout moves it to the viewer's place now.
  m_layout->addAnchored(pane, m_layout->placeFor(m_structurePanel, kDefaultSize), kPaneAnchor);
  pane->setGeometry(m_layout->placeFor(pane, size()));
  pane->hide();
  m_panes.append({pane});
  m_paneTabs->addTab(title);
  // Each new tab widens the bar, so its base rect is fitted again.
  fitPaneTabs();
}

void MainWindow::showPane(int index) {
  // Every other pane is hidden before the chosen one is shown and raised. An index out of range,
  // such as -1 from a tab bar with no current tab, leaves all panes hidden.
  for (int i = 0; i < m_panes.size(); ++i)
    if (i != index)
      for (QWidget* w : m_panes[i]) w->hide();
  if (index >= 0 && index < m_panes.size())
    for (QWidget* w : m_panes[index]) {
      w->show();
      w->raise();
    }
}

// ---- wiring -----------------------------------------------------------------------------------

void MainWindow::connectPanels() {
  connect(m_start, &QPushButton::clicked, this, [this] { runHandler([&] { start(); }); });
  connect(m_quit, &QPushButton::clicked, this, [this] { close(); });
  // A focused button takes Return itself (eventFilter); Start is the default button.
  for (QPushButton* b : findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
    if (b != m_start) b->installEventFilter(this);

  connect(m_files, &FileChooser::tableAccepted, this, [this] { showEnabled(m_start, true); });
  connect(m_files, &FileChooser::startRequested, this, [this] { start(); });
  connect(m_matrix, &MatrixPanel::classClicked, this, [this](int cls) { classClicked(cls); });
  connect(m_matrix, &MatrixPanel::cellClicked, this, [this](int experimental, int predicted) {
    // The cell is highlighted only when the controller accepts the selection.
    if (m_controller->selectCell(experimental, predicted)) m_matrix->highlightSelectedCell();
  });
  connect(m_matrix, &MatrixPanel::menuRequested, this, [this](QMenu* menu) { addGridMenu(menu); });
  connect(m_browse, &BrowseBar::wentTo, this, [this] { m_matrix->highlightSelectedCell(); });
  connect(m_models, &ModelBar::voteRequested, this, [this](const std::vector<bool>& ticked) {
    // The vote's report is written into the memo through its sink.
    MemoSink sink = m_memo->sink();
    m_controller->vote(ticked, sink);
  });
  connect(m_paneTabs, &QTabBar::currentChanged, this, [this](int i) { showPane(i); });
  connect(m_curves, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { runHandler([&] { showCurvesMenu(p); }); });

  const SessionController* c = m_controller.get();
  connect(c, &SessionController::tableClosed, this, [this] { tableClosed(); });
  connect(c, &SessionController::tableOpened, this, [this] { tableOpened(); });
  connect(c, &SessionController::modelChanged, this, [this] { modelChanged(); });
  connect(c, &SessionController::selectionChanged, this, [this] { selectionChanged(); });
  connect(c, &SessionController::currentCompoundChanged, this, [this] { showCurrentCompound(); });
}

void MainWindow::connectKeys() {
  BrowseBar* b = m_browse;
  ModelBar* m = m_models;
  // run wraps an action in runHandler; the entries given as plain lambdas are called directly.
  const auto run = [](std::function<void()> f) { return [f = std::move(f)] { runHandler(f); }; };
  const std::pair<QKeySequence, std::function<void()>> keys[] = {
      {QKeySequence(Qt::Key_Left), run([b] { b->previous(); })},
      {QKeySequence(Qt::Key_Right), run([b] { b->next(); })},
      {QKeySequence(Qt::Key_Home), run([b] { b->first(); })},
      {QKeySequence(Qt::Key_End), run([b] { b->last(); })},
      {QKeySequence(Qt::Key_PageUp), run([m] { m->previous(); })},
      {QKeySequence(Qt::Key_PageDown), run([m] { m->next(); })},
      {QKeySequence(Qt::CTRL | Qt::Key_O), [this] { m_files->tableBrowseButton()->click(); }},
      {QKeySequence(Qt::Key_F5),
       [this] {
         // Like Return, F5 only clicks Start while it is enabled and would be visible with the
         // window; isVisibleTo judges that against this window and not against the screen.
         if (m_start->isEnabled() && m_start->isVisibleTo(this)) m_start->click();
       }},
      {QKeySequence(Qt::Key_F1), [this] { HelpOverlay::toggle(this); }},
      {QKeySequence(Qt::CTRL | Qt::Key_G), [b] { b->focusGoTo(); }},
      {QKeySequence(Qt::CTRL | Qt::Key_T), run([this] { showStatistics(); })},
      {QKeySequence(Qt::CTRL | Qt::Key_F),
       [this] {
         // The pane list holding only the cell grid is its tab. Selecting the tab shows the pane
         // through currentChanged and showPane before focus moves to its find box.
         m_paneTabs->setCurrentIndex(m_panes.indexOf(QList<QWidget*>{m_cellGrid}));
         m_cellGrid->focusFind();
       }},
  };
  // Each shortcut is parented to the window, so it lives as long as the window and fires while
  // focus is anywhere inside it.
  for (const auto& [sequence, action] : keys)
    connect(new QShortcut(sequence, this), &QShortcut::activated, this, action);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A focused button takes Return itself, as on any desktop, instead of passing it on to the
  // default button.
  // A held key's repeats are swallowed: the Return that closes a file dialog goes on repeating
  // at its button, which would open the dialog again and again while the key is down.
  if (event->type() == QEvent::KeyPress && watched != m_start) {
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      // A repeat is still consumed (true is returned), so it neither clicks again nor reaches the
      // default button.
      if (!keyEvent->isAutoRepeat()) button->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* e) {
  // Start is the default button: Return reaches the window when the focused control does not
  // take it (the memo and the other buttons do), and starts the run only while Start is there.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && m_start->isVisibleTo(this) &&
      m_start->isEnabled()) {
    m_start->click();
    return;
  }
  QWidget::keyPressEvent(e);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
  // The drag is accepted when at least one URL is a local file; otherwise it is left unaccepted
  // and the drop is refused.
  if (e->mimeData()->hasUrls())
    for (const QUrl& url : e->mimeData()->urls())
      if (url.isLocalFile()) {
        e->acceptProposedAction();
        return;
      }
}

void MainWindow::dropEvent(QDropEvent* e) {
  // The whole URL list goes to chooseDropped, which sorts the table from the SD file.
  runHandler([&] { m_files->chooseDropped(e->mimeData()->urls()); });
  e->acceptProposedAction();
}

void MainWindow::restoreWindowState() { FileChooser::restoreGeometry(this); }

void MainWindow::closeEvent(QCloseEvent* e) {
  FileChooser::saveGeometry(this);
  QWidget::closeEvent(e);
}

// ---- Start and the table ------------------------------------------------------------------------

void MainWindow::openFromCommandLine(const QStringList& args) {
  if (args.isEmpty()) return;
  runHandler([&] {
    // Arguments stop here when the first is not a usable table. A true result has already emitted
    // tableAccepted, which enables Start, so the click below runs start.
    if (!m_files->chooseTable(args[0])) return;
    if (args.size() > 1) m_files->chooseStructures(args[1]);
    m_start->click();
  });
}

void MainWindow::start() {
  const QString name = m_files->tablePath();
  // Both choices are read before the controller starts, since the start itself may change the
  // session and the boxes.
  const std::optional<std::string> structureChoice = m_files->structureChoice();
  MemoSink sink = m_memo->sink();
  bool started = false;
  try {
    // The controller's start returns false when no reader takes the file; that case gets
    // notTableMessage, while an exception gets the reader's own text.
    started = m_controller->start([&](results::AnalysisSession& session) {
      return m_files->columnChoice().start(session, toPath(name), results::tableFormatOf(toPath(name)),
                                           structureChoice, sink);
    });
  } catch (const std::exception& e) {
    showMessage(failedStartMessage(e, name));
    return;
  }
  if (!started) {
    showMessage(FileChooser::notTableMessage(name));
    return;
  }
  // The found SD file is shown only when the box was left at its placeholder and the session did
  // find one.
  if (!structureChoice && !session().structureFile().empty())
    m_files->showStructureFile(fromPath(session().structureFile()));
  // The table is remembered and titled only after a successful start. Start is then disabled until
  // another table is accepted.
  m_files->rememberTable(name);
  setWindowFilePath(name);
  setWindowTitle(windowTitleFor(name, session()));
  showEnabled(m_start, false);
}

void MainWindow::tableOpened() {
  refreshCurves();
  // How rows found their records matters to every structure shown: in the memo, and in a box.
  if (const auto& structures = m_controller->structures(); structures && !structures->warnings().empty()) {
    QStringList lines;
    for (const std::string& warning : structures->warnings()) {
      m_memo->add("Warning: " + warning);
      lines << QString::fromStdString(warning);
    }
    showMessage(lines.join(QLatin1Char('\n')), MessageKind::Warning);
  }
  // true marks a table change for the statistics window; modelChanged passes false.
  refreshStatistics(true);
  m_cellGrid->showSession(session(), m_controller->structures(), m_structureView->file().settings(), true);
}

void MainWindow::tableClosed() {
  m_cellGrid->clear();
  m_structureView->showRecord(0);
  // -1 means no class is chosen for the curves, so refreshCurves clears them until a class is
  // clicked.
  m_curveClass = -1;
  m_curves->clearCurves();
  refreshStatistics(true);
  setWindowTitle(baseWindowTitle());
}

void MainWindow::modelChanged() {
  // The memo starts afresh before the new model's matrix report is written into it.
  m_memo->restart();
  refreshCurves();
  MemoSink sink = m_memo->sink();
  session().reportMatrix(sink);
  refreshStatistics(false);
  m_cellGrid->showSession(session(), m_controller->structures(), m_structureView->file().settings(), false);
  setWindowTitle(windowTitleFor(windowFilePath(), session()));
}

// ---- the selection ----------------------------------------------------------------------------

void MainWindow::selectionChanged() {
  // A selection made from the comparison view keeps its browsed mark. showStatistics' cellChosen
  // handler sets the flag around the call that changes the selection.
  if (m_statisticsWindow && !m_selectingFromComparison) m_statisticsWindow->comparisonView->clearBrowsed();
  m_cellGrid->showSelection(m_controller->selection());
}

void MainWindow::showCurrentCompound() {
  const results::CompoundSelection& selection = m_controller->selection();
  // With no current compound neither the viewer nor the followers change.
  if (m_controller->currentCompound() < 0) return;
  // Only the open table's own structures ever show.
  if (const auto& structures = m_controller->structures())
    showCompound(*m_structureView, *structures, session().table(),
                 static_cast<std::size_t>(m_controller->currentCompound()), m_controller->onMessage());
  else
    m_structureView->showRecord(0);
  // The cell grid, and the comparison view when it exists, follow the cursor's position in the
  // selection.
  m_cellGrid->followCursor(selection.position());
  if (m_statisticsWindow)
    m_statisticsWindow->comparisonView->showBrowsed(selection.position(), selection.size(),
                                                    m_controller->currentId());
}

void MainWindow::findCompounds(const QString& text) {
  // A list named by what was typed; the compound named exactly, if any, is its first.
  m_controller->selectCompounds(QStringLiteral("Find \"%1\"").arg(text), m_cellGrid->findCompounds(text));
}

// ---- curves -------------------------------------------------------------------------------------

void MainWindow::classClicked(int cls) {
  // Under a class against the rest the grid's classes are that class and the rest; the curves
  // and the threshold stay on the table as read.
  if (const int read = session().classAsRead(cls); read >= 0) {
    m_curveClass = read;
    m_threshold->setClass(read);
  }
  refreshCurves();
  MemoSink sink = m_memo->sink();
  m_controller->reportClass(cls, sink);
}

void MainWindow::refreshCurves() {
  // The class is checked against the table as read, so a class kept from an earlier table with
  // more classes clears the curves instead of drawing one out of range.
  if (m_curveClass >= 0 && session().isOpen() && m_curveClass < session().tableAsRead().classCount)
    m_curves->showCurves(session().tableAsRead(), session().currentModel(), m_curveClass);
  else
    m_curves->clearCurves();
}

bool MainWindow::exportCurve(int kind, const QString& path) {
  const molview::CurvePlotView* view = m_curves->view(static_cast<tools::CurveKind>(kind));
  // A hidden pane has no size of its own yet: the viewer's place is what it would get.
  const QSize size = view->isVisible() ? view->size() : kPaneSize;
  const molview::CurvePlotData& data = view->data();
  // A name ending in an SVG extension gets SVG; any other name gets PNG, whatever its extension.
  if (isSvgName(path))
    return saveAtomically(path, [&](QIODevice* d) { return molview::writeCurvePlotSvg(data, d, size); });
  return saveAtomically(
      path, [&](QIODevice* d) { return molview::renderCurvePlotImage(data, size).save(d, "PNG"); });
}

void MainWindow::showCurvesMenu(const QPoint& pos) {
  QMenu menu(this);
  const std::pair<tools::CurveKind, QString> kinds[] = {
      {tools::CurveKind::Roc, QStringLiteral("Save ROC curve as image...")},
      {tools::CurveKind::PrecisionRecall, QStringLiteral("Save precision-recall curve as image...")},
  };
  for (const auto& [kind, label] : kinds)
    menu.addAction(label, this,
                   [this, kind = kind, label = label] {
                     const QString p = askSavePath(this, label, QStringLiteral("PNG (*.png);;SVG (*.svg)"));
                     // An empty path means the dialog was cancelled, and nothing is written.
                     if (!p.isEmpty()) exportCurve(static_cast<int>(kind), p);
                   })
        ->setEnabled(m_curves->shownClass() >= 0);
  menu.exec(m_curves->mapToGlobal(pos));
}

void MainWindow::addGridMenu(QMenu* menu) {
  menu->addSeparator();
  const std::pair<const char*, CellGridPane::ExportChoice> exports[] = {
      {"Export cell compounds...", CellGridPane::ExportChoice::Cell},
      {"Export wrong predictions...", CellGridPane::ExportChoice::WrongPredictions},
  };
  for (const auto& [text, choice] : exports)
    menu->addAction(QString::fromLatin1(text), this,
                    [this, choice = choice] { runHandler([&] { askExport(choice); }); })
        ->setEnabled(session().isOpen());
  menu->addSeparator();
  QAction* statistics = menu->addAction(QStringLiteral("Statistics and model comparison..."), this,
                                        [this] { runHandler([&] { showStatistics(); }); });
  // The shortcut is only shown in the menu; the key itself is handled by the window's Ctrl+T
  // QShortcut.
  statistics->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  statistics->setEnabled(session().isOpen());
}

// ---- exports of compounds ----------------------------------------------------------------------

std::vector<std::int32_t> MainWindow::compoundsToExport(CellGridPane::ExportChoice choice) const {
  // With no table open the list is empty, and askExport reports that there is nothing to export.
  if (!session().isOpen()) return {};
  switch (choice) {
    case CellGridPane::ExportChoice::Cell:
      // The current selection: a matrix cell, or a set another view chose.
      return m_controller->selection().compounds();
    case CellGridPane::ExportChoice::Ticked:
      return m_cellGrid->tickedCompounds();
    case CellGridPane::ExportChoice::WrongPredictions:
      return results::wrongPredictions(session().modelView());
  }
  return {};
}

void MainWindow::askExport(CellGridPane::ExportChoice choice) {
  const std::vector<std::int32_t> compounds = compoundsToExport(choice);
  if (compounds.empty()) {
    showMessage(choice == CellGridPane::ExportChoice::Ticked
                    ? QStringLiteral("No compound is ticked.")
                    : QStringLiteral("There are no compounds to export."),
                MessageKind::Information);
    return;
  }
  const QString sd = QStringLiteral("SD files (*.sdf)");
  const QString csv = QStringLiteral("CSV files (*.csv)");
  // The SD filter is preselected; the dialog writes the filter finally chosen back into this
  // string.
  QString filter = sd;
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export compounds"), QString(),
                                              sd + QStringLiteral(";;") + csv, &filter);
  if (path.isEmpty()) return;
  // A name typed without an extension takes the one of the filter chosen.
  if (!tools::exportFormatOf(path.toStdString()))
    path += filter == csv ? QStringLiteral(".csv") : QStringLiteral(".sdf");
  exportList(compounds, path);
}

bool MainWindow::exportCompounds(CellGridPane::ExportChoice choice, const QString& path) {
  // The same lists as askExport, written straight to path with no dialog; the result tells whether
  // the write succeeded.
  return exportList(compoundsToExport(choice), path);
}

bool MainWindow::exportList(const std::vector<std::int32_t>& compounds, const QString& path) {
  // Only the open table's own structures; none when it has none.
  const auto& structures = m_controller->structures();
  try {
    const tools::ExportResult result =
        tools::exportCompounds(session(), compounds, structures.get(), path.toStdString());
    m_memo->add(tools::exportedLine(result.written, path.toStdString()));
    if (!result.warning.empty()) showMessage(QString::fromStdString(result.warning), MessageKind::Warning);
    return true;
  } catch (const quillmark::Error& e) {
    // Only quillmark::Error is caught here: a failed export shows a warning and returns false, and
    // a memo line is added only on success.
    showMessage(QString::fromUtf8(e.what()), MessageKind::Warning);
    return false;
  }
}

// ---- statistics: a tool window beside this one --------------------------------------------------

void MainWindow::showStatistics() {
  if (!m_statisticsWindow) {
    // The window is made on first use and kept afterwards, so its signals are connected only once.
    m_statisticsWindow = new StatisticsWindow(this);
    ModelComparisonView* comparison = m_statisticsWindow->comparisonView;
    connect(comparison, &ModelComparisonView::cellChosen, this,
            [this](const QString& name, const std::vector<std::int32_t>& compounds) {
              runHandler([&] {
                // The flag brackets the selection so that selectionChanged leaves the comparison
                // view's browsed mark in place.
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
  // The stale flag, set while the window was hidden or not yet made, is used by this showTable
  // call and then cleared.
  m_statisticsStale = false;
  m_statisticsWindow->show();
  m_statisticsWindow->raise();
}

void MainWindow::refreshStatistics(bool tableChanged) {
  // A visible window is updated at once. A hidden or unmade one only records a table change, and
  // its next showStatistics passes the current model.
  if (m_statisticsWindow && m_statisticsWindow->isVisible())
    m_statisticsWindow->showTable(m_controller->sharedTable(), session().currentModel(), tableChanged);
  else if (tableChanged)
    m_statisticsStale = true;
}

}  // namespace app
