#include "matrix_grid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstdlib>
#include <vector>

void GridCellCanvas::fillRect(const QRect& r, const QColor& c) { painter->fillRect(r, c); }

class GridDelegate : public QStyledItemDelegate {
public:
  explicit GridDelegate(MatrixGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    const int col = idx.column();
    const int row = idx.row();
    const QRect r = opt.rect;
    p->save();
    const bool fixed = col == 0 || row == 0;
    p->fillRect(r, fixed ? QColor(Qt::yellow) : m_grid->palette().color(QPalette::Base));
    GridCellCanvas canvas{p, QColor(Qt::black), false};
    if (m_grid->m_cellStyler) m_grid->m_cellStyler(col, row, r, canvas);
    QFont f = m_grid->font();
    f.setBold(canvas.bold);
    p->setFont(f);
    p->setPen(canvas.fontColor);
    p->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                idx.data(Qt::DisplayRole).toString());
    p->restore();
  }

private:
  MatrixGrid* m_grid;
};

MatrixGrid::MatrixGrid(QWidget* parent) : QTableWidget(parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setDefaultSectionSize(DefaultColumnWidth);
  verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab goes on to the next control, not from cell to cell.
  setTabKeyNavigation(false);
  setSelectionMode(QAbstractItemView::NoSelection);
  setShowGrid(true);
  setWordWrap(false);
  setItemDelegate(new GridDelegate(this));
  setMouseTracking(true);
  setGridSize(4, 4);
}

void MatrixGrid::setGridSize(int columns, int rows) {
  const int oldColumns = columnCount();
  setColumnCount(columns);
  // The label column keeps its own width.
  for (int c = oldColumns; c < columns; ++c)
    setColumnWidth(c, c == 0 ? LabelColumnWidth : DefaultColumnWidth);
  const int oldRows = rowCount();
  setRowCount(rows);
  for (int r = oldRows; r < rows; ++r) setRowHeight(r, DefaultRowHeight);
}

QString MatrixGrid::cellText(int column, int row) const {
  const QTableWidgetItem* it = item(row, column);
  return it ? it->text() : QString();
}

void MatrixGrid::setCellText(int column, int row, const QString& text) {
  QTableWidgetItem* it = item(row, column);
  if (it)
    it->setText(text);
  else
    setItem(row, column, new QTableWidgetItem(text));
}

GridCell MatrixGrid::cellAt(const QPoint& pos) const { return {columnAt(pos.x()), rowAt(pos.y())}; }

int MatrixGrid::rowEdgeAt(const QPoint& pos) const {
  if (columnAt(pos.x()) != 0) return -1;
  for (int r = 0; r < rowCount(); ++r) {
    const int bottom = rowViewportPosition(r) + rowHeight(r);
    if (std::abs(pos.y() - bottom) <= 2) return r;
  }
  return -1;
}

void MatrixGrid::mousePressEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (e->button() == Qt::LeftButton) m_resizingRow = rowEdgeAt(pos);
  QTableWidget::mousePressEvent(e);
  emit mousePressed(e->button(), pos);
}

void MatrixGrid::mouseMoveEvent(QMouseEvent* e) {
  // Rows are resized by dragging their lower grid line in the fixed column.
  const QPoint pos = e->position().toPoint();
  if (m_resizingRow >= 0) {
    setRowHeight(m_resizingRow, std::max(1, pos.y() - rowViewportPosition(m_resizingRow)));
    return;
  }
  viewport()->setCursor(rowEdgeAt(pos) >= 0 ? Qt::SplitVCursor : Qt::ArrowCursor);
  QTableWidget::mouseMoveEvent(e);
}

void MatrixGrid::fitToContents() {
  QFont boldFont = font();
  boldFont.setBold(true);
  const QFontMetrics bold(boldFont);
  const int columns = columnCount(), rows = rowCount();
  const int frame = 2 * frameWidth();

  // Rows keep their height (a user may have dragged one) while they all fit; otherwise each
  // is made a line of text high, and given back the default height once that fits again.
  const int line = bold.height() + 2;
  int heights = 0;
  for (int r = 0; r < rows; ++r) heights += rowHeight(r);
  if (heights + frame > height()) {
    heights = 0;
    for (int r = 0; r < rows; ++r) {
      if (rowHeight(r) > line) setRowHeight(r, line);
      heights += rowHeight(r);
    }
    m_rowsShrunk = true;
  } else if (m_rowsShrunk && rows * DefaultRowHeight + frame <= height()) {
    heights = 0;
    for (int r = 0; r < rows; ++r) {
      if (rowHeight(r) == line) setRowHeight(r, DefaultRowHeight);
      heights += rowHeight(r);
    }
    m_rowsShrunk = false;
  }
  // Rows that still do not fit bring a vertical scroll bar, which takes its width from the cells.
  int available = width() - frame;
  if (heights + frame > height()) available -= verticalScrollBar()->sizeHint().width();

  std::vector<int> contentWidths(static_cast<std::size_t>(columns), 1);
  int defaultWidth = 0, contentWidth = 0;
  for (int c = 0; c < columns; ++c) {
    int w = 1;
    for (int r = 0; r < rows; ++r) w = std::max(w, bold.horizontalAdvance(cellText(c, r)) + 6);
    contentWidths[static_cast<std::size_t>(c)] = w;
    defaultWidth += std::max(w, c == 0 ? LabelColumnWidth : DefaultColumnWidth);
    contentWidth += w;
  }
  // Where the default widths do not fit, the room left over the texts is shared out evenly,
  // no column wider than its default.
  const bool wideFits = defaultWidth <= available;
  const int spare = std::max(0, available - contentWidth);
  for (int c = 0; c < columns; ++c) {
    const int w = contentWidths[static_cast<std::size_t>(c)];
    const int full = std::max(w, c == 0 ? LabelColumnWidth : DefaultColumnWidth);
    setColumnWidth(c, wideFits ? full : std::min(full, w + spare / std::max(1, columns)));
  }
}

void MatrixGrid::resizeEvent(QResizeEvent* e) {
  QTableWidget::resizeEvent(e);
  fitToContents();
}

void MatrixGrid::mouseReleaseEvent(QMouseEvent* e) {
  m_resizingRow = -1;
  QTableWidget::mouseReleaseEvent(e);
}
