// The window's layout and its newer parts: the anchored layout, the pane tabs with the curves
// pane, the grid's proportion views and the keys.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <algorithm>

#include "anchor_layout.h"
#include "curves_pane.h"
#include "help_overlay.h"
#include "main_window.h"
#include "matrix_grid.h"
#include "model_list.h"
#include "pane_tabs.h"
#include "quillmark_app.h"
#include "structure_view.h"

namespace {
// Of the room a larger window adds: the left column takes this share of the width (the memo
// the rest), and the matrix, the model list and the structure viewer these shares of the height.
// The matrix scales its cells into its room, so the panes below it take as much of the height.
constexpr double kLeft = 0.6;
constexpr double kMatrix = 0.4;
constexpr double kModels = 0.15;
constexpr double kPanes = 1.0 - kMatrix - kModels;
// The left column's controls are 8 .. 430 wide; a button row spreads with the column.
double spread(int x) { return kLeft * (x - 8) / 338.0; }

// In a window taller by enough, the panes leave their top strip to the tabs of normal size.
QRect belowPaneTabs(const QRect& placed, QSize size) {
  const bool roomy = PaneTabs::roomyAt(size.height() - MainWindow::kDefaultSize.height());
  return roomy ? placed.adjusted(0, PaneTabs::kRoomyHeight, 0, 0) : placed;
}
const Anchor kPaneAnchor{0, kMatrix + kModels, kLeft, kPanes, false, belowPaneTabs};

void clickIfShown(QPushButton* b, QWidget* window) {
  if (b->isEnabled() && b->isVisibleTo(window)) b->click();
}
}  // namespace

void MainWindow::buildExtras() {
  gridViewBox = new QComboBox(matrixPanel);
  gridViewBox->setObjectName(QStringLiteral("gridViewBox"));
  gridViewBox->addItems({QStringLiteral("Counts"), QStringLiteral("Column %"), QStringLiteral("Row %")});
  gridViewBox->setItemData(1, QStringLiteral("Each cell as a share of its experimental class"),
                           Qt::ToolTipRole);
  gridViewBox->setItemData(2, QStringLiteral("Each cell as a share of its predicted class"), Qt::ToolTipRole);
  QFont small = gridViewBox->font();
  small.setPixelSize(11);
  gridViewBox->setFont(small);
  gridViewBox->setGeometry(296, 4, 118, 20);

  curvesPane = new CurvesPane(this);
  curvesPane->setObjectName(QStringLiteral("curvesPane"));
  curvesPane->setGeometry(structurePanel->geometry());
  curvesPane->hide();

  // The tabs sit in the free strip under the record line, right-aligned with the viewer.
  paneTabs = new PaneTabs(this);
  paneTabs->setObjectName(QStringLiteral("paneTabs"));
  m_panes.append({structurePanel, structureView});
  paneTabs->addTab(QStringLiteral("Structure"));
  m_panes.append({curvesPane});
  paneTabs->addTab(QStringLiteral("Curves"));
  paneTabs->setGeometry(270, 604, 160, PaneTabs::kCompactHeight);

  setAcceptDrops(true);
  for (QWidget* w : std::initializer_list<QWidget*>{matrixGrid, curvesPane, memo})
    w->setContextMenuPolicy(Qt::CustomContextMenu);
  for (QWidget* w : std::initializer_list<QWidget*>{tableBrowseButton, tableEdit})
    w->setContextMenuPolicy(Qt::CustomContextMenu);
}

void MainWindow::buildLayout() {
  m_layout = new AnchorLayout(this, kDefaultSize);
  struct Place {
    QWidget* widget;
    Anchor anchor;
  };
  // Roomy, the tabs stand on the panes' top edge at their left, as wide as they need.
  const auto tabsPlace = [this](const QRect& placed, QSize size) {
    auto* tabs = static_cast<PaneTabs*>(paneTabs);
    tabs->setRoomy(PaneTabs::roomyAt(size.height() - kDefaultSize.height()));
    if (!tabs->isRoomy()) return placed;
    const QRect pane = m_layout->placeFor(structurePanel, size);
    return QRect(pane.left(), pane.top() - PaneTabs::kRoomyHeight,
                 std::min(pane.width(), tabs->sizeHint().width()), PaneTabs::kRoomyHeight);
  };
  const Place places[] = {
      {tableEdit, {0, 0, kLeft, 0}},
      {tableBrowseButton, {kLeft, 0, 0, 0}},
      {structureEdit, {0, 0, kLeft, 0}},
      {structureBrowseButton, {kLeft, 0, 0, 0}},
      {matrixPanel, {0, 0, kLeft, kMatrix}},
      {previousModelButton, {0, kMatrix, 0, 0}},
      {modelList, {0, kMatrix, kLeft - spread(261) + spread(91), kModels}},
      {nextModelButton, {spread(261), kMatrix, 0, 0}},
      {voteButton, {kLeft, kMatrix, 0, 0}},
      {structurePanel, kPaneAnchor},
      {structureView, kPaneAnchor},
      {curvesPane, kPaneAnchor},
      {recordLabel, {0, 1, 0, 0, true}},
      {paneTabs, {kLeft, 1, 0, 0, false, tabsPlace}},
      {goToEdit, {spread(176), 1, 0, 0}},
      {firstButton, {spread(8), 1, 0, 0}},
      {previousButton, {spread(91), 1, 0, 0}},
      {goToButton, {spread(176), 1, 0, 0}},
      {nextButton, {spread(261), 1, 0, 0}},
      {lastButton, {spread(346), 1, 0, 0}},
      {quitButton, {0, 1, 0, 0}},
      {startButton, {kLeft, 1, 0, 0}},
      {memo, {kLeft, 0, 1 - kLeft, 1}},
      {clearMemoButton, {1, 1, 0, 0}},
  };
  for (const Place& p : places) m_layout->addAnchored(p.widget, p.widget->geometry(), p.anchor);

  // Inside the matrix panel the grid takes all the panel's extra room, and scales into it.
  matrixGrid->setUnscaledSize(matrixGrid->size());
  auto* inner = new AnchorLayout(matrixPanel, matrixPanel->size());
  // The panel's frame would add to a minimum; the window's layout already keeps it large enough.
  inner->setSizeConstraint(QLayout::SetNoConstraint);
  inner->addAnchored(matrixTitleLabel, matrixTitleLabel->geometry());
  inner->addAnchored(experimentalLabel, experimentalLabel->geometry(), {0.5, 0, 0, 0});
  inner->addAnchored(predictedLabel, predictedLabel->geometry(), {0, 0.5, 0, 0});
  inner->addAnchored(matrixGrid, matrixGrid->geometry(), {0, 0, 1, 1});
  inner->addAnchored(gridViewBox, gridViewBox->geometry(), {1, 0, 0, 0});

  fitPaneTabs();
  setGeometry(QRect(pos(), kDefaultSize));
}

void MainWindow::fitPaneTabs() {
  // As wide as its tabs, right-aligned with the viewer, never wider than the left column.
  const int width = std::min(422, static_cast<PaneTabs*>(paneTabs)->compactSizeHint().width());
  m_layout->setBaseRect(paneTabs, QRect(430 - width, 604, width, PaneTabs::kCompactHeight));
  paneTabs->setGeometry(m_layout->placeFor(paneTabs, size()));
}

void MainWindow::connectExtras() {
  connect(paneTabs, &QTabBar::currentChanged, this, [this](int i) { showPane(i); });
  connect(gridViewBox, &QComboBox::currentIndexChanged, this,
          [this](int i) { runHandler([&] { setGridView(static_cast<GridView>(i)); }); });
  connect(matrixGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { runHandler([&] { showGridMenu(p); }); });
  connect(curvesPane, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { runHandler([&] { showCurvesMenu(p); }); });
  connect(memo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { runHandler([&] { showMemoMenu(p); }); });
  for (QWidget* w : std::initializer_list<QWidget*>{tableBrowseButton, tableEdit})
    connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& p) {
      refreshRecentMenu();
      m_recentMenu->popup(w->mapToGlobal(p));
    });

  const std::pair<QKeySequence, std::function<void()>> keys[] = {
      {QKeySequence(Qt::Key_Left), [this] { clickIfShown(previousButton, this); }},
      {QKeySequence(Qt::Key_Right), [this] { clickIfShown(nextButton, this); }},
      {QKeySequence(Qt::Key_Home), [this] { clickIfShown(firstButton, this); }},
      {QKeySequence(Qt::Key_End), [this] { clickIfShown(lastButton, this); }},
      {QKeySequence(Qt::Key_PageUp), [this] { clickIfShown(previousModelButton, this); }},
      {QKeySequence(Qt::Key_PageDown), [this] { clickIfShown(nextModelButton, this); }},
      {QKeySequence(Qt::CTRL | Qt::Key_O), [this] { tableBrowseButton->click(); }},
      {QKeySequence(Qt::Key_F5), [this] { clickIfShown(startButton, this); }},
      {QKeySequence(Qt::Key_F1), [this] { HelpOverlay::toggle(this); }},
      {QKeySequence(Qt::CTRL | Qt::Key_G),
       [this] {
         if (!goToEdit->isEnabled() || !goToEdit->isVisibleTo(this)) return;
         goToEdit->setFocus(Qt::ShortcutFocusReason);
         goToEdit->selectAll();
       }},
  };
  for (const auto& [sequence, action] : keys) {
    auto* shortcut = new QShortcut(sequence, this);
    connect(shortcut, &QShortcut::activated, this, action);
  }
}

void MainWindow::addPane(const QString& title, QWidget* pane) {
  pane->setParent(this);
  // Given the viewer's place at the default size; the layout moves it to the viewer's place now.
  m_layout->addAnchored(pane, m_layout->placeFor(structurePanel, kDefaultSize), kPaneAnchor);
  pane->setGeometry(m_layout->placeFor(pane, size()));
  pane->hide();
  m_panes.append({pane});
  paneTabs->addTab(title);
  fitPaneTabs();
}

void MainWindow::showPane(int index) {
  for (int i = 0; i < m_panes.size(); ++i)
    if (i != index)
      for (QWidget* w : m_panes[i]) w->hide();
  if (index >= 0 && index < m_panes.size())
    for (QWidget* w : m_panes[index]) {
      w->show();
      w->raise();
    }
}

void MainWindow::setGridView(GridView view) {
  m_gridView = view;
  if (gridViewBox->currentIndex() != static_cast<int>(view))
    gridViewBox->setCurrentIndex(static_cast<int>(view));
  if (session().isOpen()) {
    applyGridView(matrixGrid, session(), m_gridView);
    matrixGrid->fitToContents();
  }
  matrixGrid->repaintCells();
}

void MainWindow::refreshCurves() {
  if (m_curveClass >= 0 && session().isOpen() && m_curveClass < session().classCount())
    curvesPane->showCurves(session().table(), session().currentModel(), m_curveClass);
  else
    curvesPane->clearCurves();
}
