// The matrix panel: the confusion matrix as a clickable grid with its titles, the proportion
// views, "Selection only" (the grid counts only the compounds of a list selection), the user's
// cell drawn red, and the grid's exports. It follows the controller's table, model and
// selection; clicks go out as signals.
#pragma once

#include <QFrame>

#include "analysis_session.h"
#include "grid_shares.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;

namespace app {

class MatrixGrid;
class SessionController;
struct GridCellCanvas;

class MatrixPanel : public QFrame {
  Q_OBJECT
public:
  MatrixPanel(const SessionController& controller, QWidget* parent);

  MatrixGrid* grid() const { return m_grid; }
  QLabel* titleLabel() const { return m_title; }
  QLabel* experimentalLabel() const { return m_experimental; }
  QLabel* predictedLabel() const { return m_predicted; }
  QComboBox* gridViewBox() const { return m_viewBox; }
  QCheckBox* selectionOnlyBox() const { return m_selectionOnly; }

  GridView gridView() const { return m_view; }
  void setGridView(GridView view);
  // The grid counts only the compounds of the selection while it is a list, not a matrix cell.
  void setSelectionOnly(bool on);
  // Whether the counts shown are those of a list selection.
  bool showsSelection() const;

  // The controller's matrix cell drawn red, as after a click on it.
  void highlightSelectedCell();
  results::CellRef highlightedCell() const { return m_highlighted; }

  // The grid's texts as CSV, and the grid as drawn (PNG, or SVG by the extension); complete or
  // not at all, false with a message on failure.
  bool exportCsv(const QString& path) const;
  bool exportImage(const QString& path) const;

signals:
  // A left click on a class's column header (0-based class).
  void classClicked(int cls);
  // A left click on a count cell, "No Pred" included.
  void cellClicked(int experimental, int predicted);
  // The grid's right-click menu, its own entries in: the window adds its own before it shows.
  void menuRequested(QMenu* menu);

private:
  void tableOpened();
  void clearGrid();
  // The grid filled again from the session or the selection.
  void refill();
  void selectionChanged();
  void styleCell(int column, int row, const QRect& rect, GridCellCanvas& canvas) const;
  void mousePressed(Qt::MouseButton button, const QPoint& pos);
  void showMenu(const QPoint& pos);

  const SessionController& m_controller;
  QLabel* m_title;
  QLabel* m_experimental;
  QLabel* m_predicted;
  MatrixGrid* m_grid;
  QComboBox* m_viewBox;
  QCheckBox* m_selectionOnly;
  GridView m_view = GridView::Counts;
  GridCounts m_counts;          // what the grid shows
  bool m_countsOfList = false;  // m_counts are a list selection's
  // The count cell the user picked, drawn red; none after Start or a model switch.
  results::CellRef m_highlighted;
};

}  // namespace app
