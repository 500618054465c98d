/*
 * Builds the confusion-matrix panel from labels, a MatrixGrid, a view box and a "Selection only"
 * box at fixed default places, then keeps the grid in step with the controller. Table open, model
 * change and selection change all lead to refill, which recounts m_counts from the whole session
 * or from the selection's compounds, loads them into the grid, applies the chosen proportion view
 * and resizes the cells. The grid calls back into styleCell for every painted cell, and styleCell
 * reads m_highlighted, m_view and m_counts. Clicks come back through mousePressed and leave as
 * classClicked or cellClicked, and the right-click menu offers the CSV and image exports.
 */
#include "matrix_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include "anchor_layout.h"
#include "csv_table_reader.h"
#include "matrix_grid.h"
#include "quillmark_app.h"
#include "save_file.h"
#include "session_controller.h"
#include "window_reports.h"
#include "window_style.h"

namespace app {

MatrixPanel::MatrixPanel(const SessionController& controller, QWidget* parent)
    : QFrame(parent), m_controller(controller) {
  setObjectName(QStringLiteral("matrixPanel"));
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // These rectangles are the default layout, and the AnchorLayout below records each widget's
  // rectangle as it stands then, so every geometry must be final before the layout is built.
  setGeometry(8, 80, 422, 168);
  m_title = new QLabel(QStringLiteral("Confusion Matrix"), this);
  m_title->setObjectName(QStringLiteral("matrixTitleLabel"));
  m_title->setGeometry(71, 6, 135, 18);
  m_title->setFont(formFont(16, true));
  setTextColor(m_title, kNavy);
  m_experimental = new QLabel(QStringLiteral("Experimental (actual)"), this);
  m_experimental->setObjectName(QStringLiteral("experimentalLabel"));
  m_experimental->setGeometry(137, 27, 128, 16);
  m_predicted = new QLabel(QStringLiteral("Predicted"), this);
  m_predicted->setObjectName(QStringLiteral("predictedLabel"));
  m_predicted->setGeometry(7, 72, 58, 16);
  for (QLabel* l : {m_experimental, m_predicted}) {
    l->setFont(formFont(13, false));
    setTextColor(l, kNavy);
  }
  // The grid stays disabled until tableOpened enables it.
  m_grid = new MatrixGrid(this);
  m_grid->setObjectName(QStringLiteral("matrixGrid"));
  m_grid->setGeometry(72, 43, 304, 114);
  m_grid->setFont(formFont(11, false));
  // Cell (0, 0) holds the corner label, and clearGrid skips it so the label survives every reset.
  m_grid->setCellText(0, 0, QStringLiteral("v pred\\exp >"));
  m_grid->setEnabled(false);
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // The panel stays hidden until tableOpened finds structures to browse.
  hide();

  m_viewBox = new QComboBox(this);
  m_viewBox->setObjectName(QStringLiteral("gridViewBox"));
  m_viewBox->addItems({QStringLiteral("Counts"), QStringLiteral("Column %"), QStringLiteral("Row %")});
  m_viewBox->setItemData(1, QStringLiteral("Each cell as a share of its experimental class"),
                         Qt::ToolTipRole);
  m_viewBox->setItemData(2, QStringLiteral("Each cell as a share of its predicted class"), Qt::ToolTipRole);
  QFont small = m_viewBox->font();
  small.setPixelSize(11);
  m_viewBox->setFont(small);
  m_viewBox->setGeometry(296, 4, 118, 20);

  // In the free strip right of the experimental title, under the view box.
  m_selectionOnly = new QCheckBox(QStringLiteral("Selection only"), this);
  m_selectionOnly->setObjectName(QStringLiteral("selectionOnlyBox"));
  m_selectionOnly->setFont(small);
  m_selectionOnly->setToolTip(
      QStringLiteral("Count only the compounds of the current selection when it is a list: an agreement "
                     "cell, the ticked thumbnails, a find"));
  m_selectionOnly->setGeometry(300, 25, 114, 17);

  // Inside the panel the grid takes all the panel's extra room, and scales into it.
  m_grid->setUnscaledSize(m_grid->size());
  auto* inner = new AnchorLayout(this, size());
  // The panel's frame would add to a minimum; the window's layout already keeps it large enough.
  inner->setSizeConstraint(QLayout::SetNoConstraint);
  inner->addAnchored(m_title, m_title->geometry());
  inner->addAnchored(m_experimental, m_experimental->geometry(), {0.5, 0, 0, 0});
  inner->addAnchored(m_predicted, m_predicted->geometry(), {0, 0.5, 0, 0});
  inner->addAnchored(m_grid, m_grid->geometry(), {0, 0, 1, 1});
  inner->addAnchored(m_viewBox, m_viewBox->geometry(), {1, 0, 0, 0});
  inner->addAnchored(m_selectionOnly, m_selectionOnly->geometry(), {1, 0, 0, 0});

  // The grid does the painting, while the panel chooses the colours from its own state through
  // this styler.
  m_grid->setCellStyler([this](int column, int row, const QRect& rect, GridCellCanvas& canvas) {
    styleCell(column, row, rect, canvas);
  });
  // The grid's mouse, menu, view and checkbox reactions run through runHandler; the controller's
  // signals below are connected directly.
  connect(m_grid, &MatrixGrid::mousePressed, this, [this](Qt::MouseButton button, const QPoint& pos) {
    runHandler([&] { mousePressed(button, pos); });
  });
  connect(m_grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { runHandler([&] { showMenu(p); }); });
  connect(m_viewBox, &QComboBox::currentIndexChanged, this,
          [this](int i) { runHandler([&] { setGridView(static_cast<GridView>(i)); }); });
  connect(m_selectionOnly, &QCheckBox::toggled, this,
          [this](bool on) { runHandler([&] { setSelectionOnly(on); }); });

  connect(&controller, &SessionController::tableOpened, this, [this] { tableOpened(); });
  connect(&controller, &SessionController::tableClosed, this, [this] {
    clearGrid();
    hide();
  });
  // clearGrid also drops m_highlighted, so a model switch leaves no red cell, and refill then
  // recounts for the new model.
  connect(&controller, &SessionController::modelChanged, this, [this] {
    clearGrid();
    refill();
  });
  connect(&controller, &SessionController::selectionChanged, this, [this] { selectionChanged(); });
}

// A selection counts only while the box is ticked and the selection came from a list; a selection
// made by clicking a matrix cell (Origin::MatrixCell) leaves the grid on whole-session counts even
// with the box ticked.
bool MatrixPanel::showsSelection() const {
  return m_selectionOnly->isChecked() && m_controller.origin() == SessionController::Origin::List;
}

void MatrixPanel::tableOpened() {
  // The grid is refilled before it is enabled; a table without structures leaves the panel hidden.
  refill();
  m_grid->setEnabled(true);
  // The grid is there to browse structures: without them the panel stays away.
  if (m_controller.structures()) show();
}

void MatrixPanel::clearGrid() {
  // The loop bounds below match this 4 by 4 size, and every cell except the corner label is
  // blanked.
  m_grid->setGridSize(4, 4);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (c != 0 || r != 0) m_grid->setCellText(c, r, QString());
  m_highlighted = {};
  // Resetting m_countsOfList means the next selectionChanged refills only if the counts should now
  // follow a list.
  m_counts = {};
  m_countsOfList = false;
}

void MatrixPanel::refill() {
  const results::AnalysisSession& s = m_controller.session();
  // With no open session the grid keeps whatever it already shows.
  if (!s.isOpen()) return;
  // m_countsOfList records which source these counts came from, so selectionChanged and
  // setSelectionOnly can tell when the source changes.
  m_countsOfList = showsSelection();
  m_counts = m_countsOfList ? GridCounts::ofCompounds(s, m_controller.selection().compounds())
                            : GridCounts::ofSession(s);
  // The order matters: counts are loaded, then the view rewrites the texts as shares, and only
  // then are the cells fitted, because the new texts change the widths.
  loadGrid(m_grid, s, m_counts);
  applyGridView(m_grid, m_counts, m_view);
  m_grid->fitToContents();
  m_grid->repaintCells();
}

void MatrixPanel::selectionChanged() {
  // Only a cell the user picked is drawn red; a set from another view has none.
  if (m_controller.origin() != SessionController::Origin::MatrixCell && m_highlighted.valid()) {
    m_highlighted = {};
    m_grid->repaintCells();
  }
  // A refill runs when the counts should follow the selection or did follow it. For example, if a
  // list selection is replaced by a matrix-cell click, showsSelection is false but m_countsOfList
  // is true, so the grid goes back to whole-session counts.
  if (showsSelection() || m_countsOfList) refill();
}

void MatrixPanel::setGridView(GridView view) {
  m_view = view;
  // Calling setCurrentIndex emits currentIndexChanged, which calls this method again; the index
  // then matches, so the loop stops after one round.
  if (m_viewBox->currentIndex() != static_cast<int>(view)) m_viewBox->setCurrentIndex(static_cast<int>(view));
  // Without an open session m_counts holds nothing to show, so only a repaint happens.
  if (m_controller.session().isOpen()) {
    applyGridView(m_grid, m_counts, m_view);
    m_grid->fitToContents();
  }
  m_grid->repaintCells();
}

void MatrixPanel::setSelectionOnly(bool on) {
  // As in setGridView, setChecked emits toggled and re-enters here once with the states already
  // equal.
  if (m_selectionOnly->isChecked() != on) m_selectionOnly->setChecked(on);
  // A refill runs only when the source of the counts would change. For example, with the box
  // ticked while a matrix cell is selected, both values are false and nothing is recounted.
  if (showsSelection() != m_countsOfList) refill();
}

void MatrixPanel::highlightSelectedCell() {
  m_highlighted = m_controller.selectedCell();
  m_grid->repaintCells();
}

void MatrixPanel::styleCell(int column, int row, const QRect& rect, GridCellCanvas& canvas) const {
  // The styling is applied in layers. The red pick wins over shading through the else-if, and the
  // totals are painted last, so they override both.
  const int rows = m_grid->rowCount();
  const int columns = m_grid->columnCount();
  // Count cells lie between the label column and row and the totals, "No Pred" included.
  const bool countCell = column >= 1 && column <= columns - 2 && row >= 1 && row <= rows - 2;
  // m_highlighted holds 0-based class indices, and the +1 steps past the label column and row to
  // reach grid coordinates.
  if (countCell && column == m_highlighted.experimental + 1 && row == m_highlighted.predicted + 1) {
    canvas.fillRect(rect, Qt::white);
    canvas.fontColor = QColor(255, 0, 0);
    canvas.bold = true;
  } else if (const auto shading = shadingView(m_view, m_grid->isScaled());
             countCell && shading && m_counts.classCount() > 0) {
    // Shaded by share; the diagonal also gets a dark frame, so it stands out without colour.
    const auto share = cellShare(m_counts, *shading, column - 1, row - 1);
    // Both offsets are equal, so this is the cell where the experimental and predicted class
    // coincide.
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
    canvas.fillRect(rect, m_grid->totalsColor());
    canvas.fontColor = Qt::white;
    canvas.bold = true;
  }
}

void MatrixPanel::mousePressed(Qt::MouseButton button, const QPoint& pos) {
  const GridCell cell = m_grid->cellAt(pos);
  // Columns 1..n are the experimental classes; row 0 heads them, rows 1..n+1 are their cells.
  const results::AnalysisSession& s = m_controller.session();
  // The class count comes from the session, not from the grid's size. Column 0 and the totals
  // column n+1 are ignored.
  const int n = s.classCount();
  if (button == Qt::LeftButton && s.isOpen() && cell.column >= 1 && cell.column <= n) {
    if (cell.row == 0)
      emit classClicked(cell.column - 1);
    else if (cell.row >= 1 && cell.row <= n + 1)
      emit cellClicked(cell.column - 1, cell.row - 1);
  }
  // The repaint happens for every press, whatever the button or cell.
  m_grid->repaintCells();
}

bool MatrixPanel::exportCsv(const QString& path) const {
  // The text is built from the grid as displayed, labels and totals included, so a proportion view
  // exports its shares, not the counts.
  QString text;
  for (int r = 0; r < m_grid->rowCount(); ++r) {
    QStringList fields;
    for (int c = 0; c < m_grid->columnCount(); ++c)
      fields << QString::fromStdString(results::csvTextField(m_grid->cellText(c, r).toStdString()));
    text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
  }
  return saveAtomically(path, [&text](QIODevice* d) { return d->write(text.toUtf8()) >= 0; });
}

// The grid widget itself is drawn, so the file shows the current view, highlight and scaling.
bool MatrixPanel::exportImage(const QString& path) const { return saveWidgetImage(m_grid, path); }

void MatrixPanel::showMenu(const QPoint& pos) {
  // The menu lives on this stack frame, so a menuRequested receiver must add its entries during
  // the emit and must not keep the pointer.
  QMenu menu(this);
  menu.addAction(QStringLiteral("Save grid as CSV..."), this, [this] {
    const QString p = askSavePath(this, QStringLiteral("Save grid as CSV"), QStringLiteral("CSV (*.csv)"));
    // An empty path writes nothing, and the export's result is not used here.
    if (!p.isEmpty()) exportCsv(p);
  });
  menu.addAction(QStringLiteral("Save grid as image..."), this, [this] {
    const QString p =
        askSavePath(this, QStringLiteral("Save grid as image"), QStringLiteral("PNG (*.png);;SVG (*.svg)"));
    if (!p.isEmpty()) exportImage(p);
  });
  emit menuRequested(&menu);
  // For a scroll area, customContextMenuRequested gives positions in viewport coordinates, hence
  // the mapping from the viewport.
  menu.exec(m_grid->viewport()->mapToGlobal(pos));
}

}  // namespace app
