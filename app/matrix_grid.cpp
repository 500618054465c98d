#include "matrix_grid.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace app {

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
    const bool scaled = m_grid->isScaled();
    const QColor fixedColor = scaled ? QColor(0xe9, 0xec, 0xf1) : QColor(Qt::yellow);
    p->fillRect(r, fixed ? fixedColor : m_grid->palette().color(QPalette::Base));
    GridCellCanvas canvas{p, scaled && fixed ? QColor(0x1f, 0x2d, 0x3d) : QColor(Qt::black), scaled && fixed};
    if (m_grid->m_cellStyler) m_grid->m_cellStyler(col, row, r, canvas);
    QFont f = m_grid->font();
    f.setBold(canvas.bold);
    p->setFont(f);
    p->setPen(canvas.fontColor);
    const Qt::Alignment along = scaled ? Qt::AlignHCenter : Qt::AlignLeft;
    p->drawText(r.adjusted(2, 0, -2, 0), along | Qt::AlignVCenter | Qt::TextSingleLine,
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

void MatrixGrid::setUnscaledSize(QSize size) {
  m_unscaledSize = size;
  fitToContents();
}

void MatrixGrid::fitToContents() {
  const double scale = m_unscaledSize.isEmpty()
                           ? 1.0
                           : std::min(static_cast<double>(width()) / m_unscaledSize.width(),
                                      static_cast<double>(height()) / m_unscaledSize.height());
  if (scale > 1) {
    if (m_scale <= 1) m_unscaledFont = font();
    m_scale = scale;
    fitScaled();
    viewport()->update();
    return;
  }
  if (m_scale > 1) {
    m_scale = 1;
    setFont(m_unscaledFont);
    // Back to the default sizes, as a new grid has them.
    for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, c == 0 ? LabelColumnWidth : DefaultColumnWidth);
    for (int r = 0; r < rowCount(); ++r) setRowHeight(r, DefaultRowHeight);
    m_rowsShrunk = false;
    viewport()->update();
  }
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

void MatrixGrid::fitScaled() {
  const int columns = columnCount(), rows = rowCount();
  if (columns == 0 || rows == 0) return;
  const int frame = 2 * frameWidth();
  const int availableWidth = std::max(1, width() - frame), availableHeight = std::max(1, height() - frame);

  // The largest text size up to the scale's that lets every text fit its column and every row
  // a line, bold as the totals are drawn.
  const int basePixels =
      m_unscaledFont.pixelSize() > 0 ? m_unscaledFont.pixelSize() : QFontInfo(m_unscaledFont).pixelSize();
  const int pad = 6;
  int pixels = std::clamp(static_cast<int>(basePixels * m_scale), basePixels, kMaxScaledPixels);
  std::vector<int> contentWidths(static_cast<std::size_t>(columns));
  QFont scaled = m_unscaledFont;
  for (;; --pixels) {
    scaled.setPixelSize(pixels);
    QFont boldFont = scaled;
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    int total = 0;
    for (int c = 0; c < columns; ++c) {
      int w = 1;
      for (int r = 0; r < rows; ++r) w = std::max(w, bold.horizontalAdvance(cellText(c, r)) + pad);
      contentWidths[static_cast<std::size_t>(c)] = w;
      total += w;
    }
    if (pixels <= basePixels || (total <= availableWidth && rows * (bold.height() + 2) <= availableHeight))
      break;
  }
  if (font() != scaled) setFont(scaled);

  // Every column gets its text's width and an even share of the room left; the rows share the
  // height evenly. The last pixels go to the first columns and rows.
  int contentWidth = 0;
  for (int w : contentWidths) contentWidth += w;
  const int spare = std::max(0, availableWidth - contentWidth);
  for (int c = 0; c < columns; ++c)
    setColumnWidth(
        c, contentWidths[static_cast<std::size_t>(c)] + spare / columns + (c < spare % columns ? 1 : 0));
  for (int r = 0; r < rows; ++r)
    setRowHeight(r, std::max(1, availableHeight / rows + (r < availableHeight % rows ? 1 : 0)));
}

void MatrixGrid::resizeEvent(QResizeEvent* e) {
  QTableWidget::resizeEvent(e);
  fitToContents();
}

void MatrixGrid::mouseReleaseEvent(QMouseEvent* e) {
  m_resizingRow = -1;
  QTableWidget::mouseReleaseEvent(e);
}

}  // namespace app
