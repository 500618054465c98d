// The grid's proportion views: each count cell as a share of its experimental class (column)
// or of its predicted class (row), written beside the count and shown by the cell's shade.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis_session.h"

namespace app {

class MatrixGrid;

enum class GridView { Counts, ColumnShare, RowShare };

// The counts the grid shows under the current model: the whole matrix, or the part of it that
// a list of compounds makes.
class GridCounts {
public:
  GridCounts() = default;
  static GridCounts ofSession(const results::AnalysisSession& session);
  // compounds: indices into the table's compounds.
  static GridCounts ofCompounds(const results::AnalysisSession& session,
                                const std::vector<std::int32_t>& compounds);

  int classCount() const { return m_classes; }
  // predicted may be classCount() ("No Pred"); 0 outside the matrix.
  int at(int experimental, int predicted) const;

private:
  int m_classes = 0;
  std::vector<int> m_cells;  // [experimental * (classCount + 1) + predicted]
};

// The share of cell (experimental, predicted) in the view: of all compounds of the
// experimental class ("No Pred" included), or of all compounds predicted as that class (or
// without prediction, for the "No Pred" row). None in the counts view or for an empty whole.
std::optional<double> cellShare(const GridCounts& counts, GridView view, int experimental, int predicted);

// "12" in the counts view, "12 (24.0 %)" in the others.
QString cellShareText(int count, std::optional<double> share);

// Rewrites the count cells' texts for the view; the grid is already loaded with counts.
void applyGridView(MatrixGrid* grid, const GridCounts& counts, GridView view);

// The view whose shares shade the count cells: the view's own, and in the counts view of a grid
// scaled up to its room, the shares of the experimental classes. None: the cells stay plain.
std::optional<GridView> shadingView(GridView view, bool scaled);

// The shade of a share: a light-to-dark blue scale for the diagonal (right predictions) and an
// orange one for the errors, two hues told apart by red-green colour-blind eyes as well.
QColor shareColor(double share, bool diagonal);

}  // namespace app
