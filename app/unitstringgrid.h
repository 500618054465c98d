// A string grid: cells of text addressed by (column, row), one fixed row and one fixed column
// painted yellow, per-cell owner drawing and mouse-to-cell mapping.
#pragma once

#include <QColor>
#include <QRect>
#include <QTableWidget>
#include <functional>

class QPainter;

// What an owner-draw handler may change before the grid writes the cell's text.
struct TGridCellCanvas {
  QPainter* Painter;
  QColor FontColor;
  bool Bold;
  void FillRect(const QRect& r, const QColor& c);
};

class TStringGrid : public QTableWidget {
  Q_OBJECT
public:
  static constexpr int DefaultColWidth = 64;
  static constexpr int DefaultRowHeight = 18;

  explicit TStringGrid(QWidget* parent = nullptr);

  int ColCount() const { return columnCount(); }
  int RowCount() const { return rowCount(); }
  void SetColCount(int n);
  void SetRowCount(int n);
  QString Cell(int col, int row) const;
  void SetCell(int col, int row, const QString& text);
  // (-1, -1) parts for a position outside every cell.
  void MouseToCell(const QPoint& pos, int& col, int& row) const;
  void Repaint() { viewport()->update(); }

  void SetFixedColor(const QColor& c) { FixedColor = c; }
  QColor GetFixedColor() const { return FixedColor; }

  // Called for every painted cell with its column, row and rectangle.
  std::function<void(int, int, const QRect&, TGridCellCanvas&)> OnDrawCell;

signals:
  void MouseDown(Qt::MouseButton button, const QPoint& pos);

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  // The row whose lower grid line lies under pos in the fixed column, or -1.
  int RowEdgeAt(const QPoint& pos) const;
  int ResizingRow = -1;

  QColor FixedColor = Qt::yellow;
  int FirstColWidth = 96;
};
