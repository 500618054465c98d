// The grid's proportion views: each count cell as a share of its experimental class (column)
// or of its predicted class (row), written beside the count and shown by the cell's shade.
#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "analysis_session.h"

class MatrixGrid;

enum class GridView { Counts, ColumnShare, RowShare };

// The share of cell (experimental, predicted) in the view: of all compounds of the
// experimental class ("No Pred" included), or of all compounds predicted as that class (or
// without prediction, for the "No Pred" row). None in the counts view or for an empty whole.
std::optional<double> cellShare(const results::AnalysisSession& session, GridView view, int experimental,
                                int predicted);

// "12" in the counts view, "12 (24.0 %)" in the others.
QString cellShareText(int count, std::optional<double> share);

// Rewrites the count cells' texts for the view; the grid is already loaded with counts.
void applyGridView(MatrixGrid* grid, const results::AnalysisSession& session, GridView view);

// The view whose shares shade the count cells: the view's own, and in the counts view of a grid
// scaled up to its room, the shares of the experimental classes. None: the cells stay plain.
std::optional<GridView> shadingView(GridView view, bool scaled);

// The shade of a share: a light-to-dark blue scale for the diagonal (right predictions) and an
// orange one for the errors, two hues told apart by red-green colour-blind eyes as well.
QColor shareColor(double share, bool diagonal);
