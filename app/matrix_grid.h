// The confusion-matrix grid: cells of text addressed by (column, row), one fixed row and one
// fixed column painted yellow, per-cell styling by the owner and mouse-to-cell mapping. Given
// more room than its unscaled size in both directions, it scales: the cells fill the room, the
// texts grow to a readable size and stand centred, the fixed cells turn a quiet grey.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QTableWidget>
#include <functional>

class QPainter;

// What a cell styler may change before the grid writes the cell's text.

namespace app {

struct GridCellCanvas {
  QPainter* painter;
  QColor fontColor;
  bool bold;
  void fillRect(const QRect& r, const QColor& c);
};

// A cell position; -1 parts lie outside every cell.
struct GridCell {
  int column = -1;
  int row = -1;
};

class MatrixGrid : public QTableWidget {
  Q_OBJECT
public:
  static constexpr int DefaultColumnWidth = 64;
  static constexpr int LabelColumnWidth = 96;
  static constexpr int DefaultRowHeight = 18;

  // Called for every painted cell with its column, row and rectangle.
  using CellStyler = std::function<void(int column, int row, const QRect& rect, GridCellCanvas& canvas)>;

  explicit MatrixGrid(QWidget* parent = nullptr);

  // New columns and rows take the default sizes; existing ones keep theirs.
  void setGridSize(int columns, int rows);
  QString cellText(int column, int row) const;
  void setCellText(int column, int row, const QString& text);
  GridCell cellAt(const QPoint& pos) const;
  void repaintCells() { viewport()->update(); }
  void setCellStyler(CellStyler styler) { m_cellStyler = std::move(styler); }
  // Sizes the columns and rows to their texts: the default sizes where the whole grid fits
  // the view at them, else the width of each column's widest text (bold, as the totals are
  // drawn) and rows a line of text high, so a larger grid fits without scrolling.
  void fitToContents();

  // The size at which the cells have their default sizes; empty (the default): never scaled.
  void setUnscaledSize(QSize size);
  // How far the cells are scaled up; 1 at the unscaled size and smaller.
  double scale() const { return m_scale; }
  bool isScaled() const { return m_scale > 1; }
  // The totals' fill: the long-standing blue, a calmer slate when scaled.
  QColor totalsColor() const { return isScaled() ? QColor(0x3b, 0x4b, 0x5f) : QColor(0, 0, 255); }
  // Largest text size the scaling goes to, in pixels.
  static constexpr int kMaxScaledPixels = 24;

signals:
  void mousePressed(Qt::MouseButton button, const QPoint& pos);

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  friend class GridDelegate;
  // The row whose lower grid line lies under pos in the fixed column, or -1.
  int rowEdgeAt(const QPoint& pos) const;

  // Cells filling the room, the font as large as the scale and the room allow.
  void fitScaled();

  CellStyler m_cellStyler;
  QSize m_unscaledSize;
  double m_scale = 1;
  QFont m_unscaledFont;  // the font set from outside, kept while scaled
  int m_resizingRow = -1;
  bool m_rowsShrunk = false;
};

}  // namespace app
