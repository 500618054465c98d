/*
 * Builds a flat table of confusion-matrix counts, either copied from the session or tallied from a
 * list of compounds. It then turns cells into column or row shares for the cell text and the
 * shading. Cells are stored by experimental class, each with n + 1 predicted columns, the last
 * being "No Pred". at() returns 0 outside that range, so the share sums need no bounds checks of
 * their own.
 */
#include "grid_shares.h"

#include <algorithm>
#include <cmath>

#include "matrix_grid.h"

namespace app {

GridCounts GridCounts::ofSession(const results::AnalysisSession& session) {
  GridCounts c;
  if (!session.isOpen()) return c;
  c.m_classes = session.classCount();
  const int n = c.m_classes;
  // With n classes the table holds n * (n + 1) cells; for n = 3 that is 12, with predicted indices
  // 0 to 3.
  c.m_cells.resize(static_cast<std::size_t>(n * (n + 1)));
  for (int e = 0; e < n; ++e)
    for (int p = 0; p <= n; ++p)
      c.m_cells[static_cast<std::size_t>(e * (n + 1) + p)] = session.cellCount(e, p);
  return c;
}

GridCounts GridCounts::ofCompounds(const results::AnalysisSession& session,
                                   const std::vector<std::int32_t>& compounds) {
  GridCounts c;
  if (!session.isOpen()) return c;
  c.m_classes = session.classCount();
  const int n = c.m_classes;
  c.m_cells.assign(static_cast<std::size_t>(n * (n + 1)), 0);
  const auto model = static_cast<std::size_t>(session.currentModel());
  for (const std::int32_t k : compounds) {
    const results::Compound& compound = session.table().compounds[static_cast<std::size_t>(k)];
    // Each listed compound adds one to the cell of its experimental class and its prediction under
    // the current model, so an index listed twice counts twice.
    ++c.m_cells[static_cast<std::size_t>(compound.experimental * (n + 1) + compound.predicted[model])];
  }
  return c;
}

int GridCounts::at(int experimental, int predicted) const {
  if (experimental < 0 || experimental >= m_classes || predicted < 0 || predicted > m_classes) return 0;
  return m_cells[static_cast<std::size_t>(experimental * (m_classes + 1) + predicted)];
}

std::optional<double> cellShare(const GridCounts& counts, GridView view, int experimental, int predicted) {
  if (view == GridView::Counts) return std::nullopt;
  const int n = counts.classCount();
  long long whole = 0;
  // ColumnShare sums the experimental class across all n + 1 predictions. RowShare sums one
  // predicted column over the n experimental classes, so for the "No Pred" column the whole counts
  // only compounds without a prediction.
  if (view == GridView::ColumnShare)
    for (int p = 0; p <= n; ++p) whole += counts.at(experimental, p);
  else
    for (int e = 0; e < n; ++e) whole += counts.at(e, predicted);
  // An empty whole gives none, and the cell shows a plain count instead of dividing by zero.
  if (whole == 0) return std::nullopt;
  return static_cast<double>(counts.at(experimental, predicted)) / static_cast<double>(whole);
}

QString cellShareText(int count, std::optional<double> share) {
  if (!share) return QString::number(count);
  // A count of 12 with share 0.24 becomes "12 (24.0 %)": the share is multiplied by 100 and shown
  // with one decimal.
  return QStringLiteral("%1 (%2 %)").arg(count).arg(*share * 100, 0, 'f', 1);
}

void applyGridView(MatrixGrid* grid, const GridCounts& counts, GridView view) {
  const int n = counts.classCount();
  for (int e = 0; e < n; ++e)
    for (int p = 0; p <= n; ++p)
      grid->setCellText(e + 1, p + 1, cellShareText(counts.at(e, p), cellShare(counts, view, e, p)));
}

std::optional<GridView> shadingView(GridView view, bool scaled) {
  if (view != GridView::Counts) return view;
  if (scaled) return GridView::ColumnShare;
  return std::nullopt;
}

QColor shareColor(double share, bool diagonal) {
  // Ends of the ColorBrewer "Blues" and "Oranges" sequential scales.
  const QColor light = diagonal ? QColor(0xef, 0xf3, 0xff) : QColor(0xfe, 0xed, 0xde);
  const QColor dark = diagonal ? QColor(0x21, 0x71, 0xb5) : QColor(0xd9, 0x47, 0x01);
  const double t = std::clamp(share, 0.0, 1.0);
  // Each channel is mixed linearly and rounded. A share of 0.5 lands halfway between the light and
  // dark ends, and shares outside 0..1 are clamped to those ends.
  auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return QColor(mix(light.red(), dark.red()), mix(light.green(), dark.green()),
                mix(light.blue(), dark.blue()));
}

}  // namespace app
