/*
 * Implements a text grid on QTableWidget in which row 0 and column 0 are painted in the fixed
 * color and everything else in the palette's base color. A delegate paints every cell and lets the
 * OnDrawCell callback change the font color, boldness or fill before the text is drawn. Cells are
 * addressed as (column, row), while the Qt calls underneath take (row, column). The headers are
 * hidden, so the fixed row and column are ordinary cells. Rows are resized with the mouse in three
 * steps: a press on a row's lower line in column 0 records the row, moves set its height, and the
 * release ends the drag.
 */
#include "unitstringgrid.h"

#include <QHeaderView>
#include <algorithm>
#include <cstdlib>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

// Paints through the delegate's own painter, so a fill made in OnDrawCell covers the background
// and lies under the cell's text.
void TGridCellCanvas::FillRect(const QRect& r, const QColor& c) { Painter->fillRect(r, c); }

namespace {
class TGridDelegate : public QStyledItemDelegate {
public:
  explicit TGridDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), Grid(grid) {}

  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    const int col = idx.column();
    const int row = idx.row();
    const QRect r = opt.rect;
    // Font and pen are changed for this cell, and restore keeps the bold face and color from
    // reaching the next cell painted with the same painter.
    p->save();
    const bool fixed = col == 0 || row == 0;
    p->fillRect(r, fixed ? Grid->GetFixedColor() : Grid->palette().color(QPalette::Base));
    // The default is black and not bold; OnDrawCell may change either before the text is drawn.
    TGridCellCanvas canvas{p, QColor(Qt::black), false};
    if (Grid->OnDrawCell) Grid->OnDrawCell(col, row, r, canvas);
    QFont f = Grid->font();
    f.setBold(canvas.Bold);
    p->setFont(f);
    p->setPen(canvas.FontColor);
    // The text is inset 2 px on each side and drawn on one line without wrapping.
    p->drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                idx.data(Qt::DisplayRole).toString());
    p->restore();
  }

private:
  TStringGrid* Grid;
};
}  // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setDefaultSectionSize(DefaultColWidth);
  verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab goes on to the next control, not from cell to cell.
  setTabKeyNavigation(false);
  setSelectionMode(QAbstractItemView::NoSelection);
  setShowGrid(true);
  setWordWrap(false);
  setItemDelegate(new TGridDelegate(this));
  setMouseTracking(true);
  // Growing from zero columns gives column 0 FirstColWidth (96) and columns 1 to 3 DefaultColWidth
  // (64).
  SetColCount(4);
  SetRowCount(4);
}

void TStringGrid::SetColCount(int n) {
  const int old = columnCount();
  setColumnCount(n);
  // Columns added later take the default width; the label column keeps its own.
  for (int c = old; c < n; ++c) setColumnWidth(c, c == 0 ? FirstColWidth : DefaultColWidth);
}

void TStringGrid::SetRowCount(int n) {
  const int old = rowCount();
  setRowCount(n);
  for (int r = old; r < n; ++r) setRowHeight(r, DefaultRowHeight);
}

QString TStringGrid::Cell(int col, int row) const {
  // QTableWidget::item takes (row, column), the reverse of this class's order.
  const QTableWidgetItem* it = item(row, col);
  return it ? it->text() : QString();
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
  // An existing item is reused; an item is created only for a cell that was never set.
  QTableWidgetItem* it = item(row, col);
  if (it)
    it->setText(text);
  else
    setItem(row, col, new QTableWidgetItem(text));
}

void TStringGrid::MouseToCell(const QPoint& pos, int& col, int& row) const {
  // columnAt and rowAt give -1 for a coordinate past the last column or row.
  col = columnAt(pos.x());
  row = rowAt(pos.y());
}

int TStringGrid::RowEdgeAt(const QPoint& pos) const {
  // Row edges can be grabbed only in the fixed column.
  if (columnAt(pos.x()) != 0) return -1;
  for (int r = 0; r < rowCount(); ++r) {
    const int bottom = rowViewportPosition(r) + rowHeight(r);
    // There is a 2 px tolerance. With row 0 at the top and 18 px high, its bottom is 18, so y from
    // 16 to 20 returns row 0.
    if (std::abs(pos.y() - bottom) <= 2) return r;
  }
  return -1;
}

void TStringGrid::mousePressEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  // A left press that lands on a row edge starts a resize; a left press anywhere else sets -1.
  if (e->button() == Qt::LeftButton) ResizingRow = RowEdgeAt(pos);
  QTableWidget::mousePressEvent(e);
  // Emitted after the base handling, with the position in viewport coordinates.
  emit MouseDown(e->button(), pos);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* e) {
  // Rows are resized by dragging their lower grid line in the fixed column.
  const QPoint pos = e->position().toPoint();
  if (ResizingRow >= 0) {
    // The new height is the pointer's distance from the row's top, and at least 1. A row starting
    // at 36 with the pointer at 60 becomes 24 high. Returning skips the base move handling while a
    // drag is under way.
    setRowHeight(ResizingRow, std::max(1, pos.y() - rowViewportPosition(ResizingRow)));
    return;
  }
  // The split cursor shows where a press would start a resize.
  viewport()->setCursor(RowEdgeAt(pos) >= 0 ? Qt::SplitVCursor : Qt::ArrowCursor);
  QTableWidget::mouseMoveEvent(e);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* e) {
  // Ends any row drag, whichever button is released.
  ResizingRow = -1;
  QTableWidget::mouseReleaseEvent(e);
}
