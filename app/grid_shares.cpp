#include "grid_shares.h"

#include <algorithm>
#include <cmath>

#include "matrix_grid.h"

std::optional<double> cellShare(const results::AnalysisSession& session, GridView view, int experimental,
                                int predicted) {
  if (view == GridView::Counts) return std::nullopt;
  const int n = session.classCount();
  long long whole = 0;
  if (view == GridView::ColumnShare)
    for (int p = 0; p <= n; ++p) whole += session.cellCount(experimental, p);
  else
    for (int e = 0; e < n; ++e) whole += session.cellCount(e, predicted);
  if (whole == 0) return std::nullopt;
  return static_cast<double>(session.cellCount(experimental, predicted)) / static_cast<double>(whole);
}

QString cellShareText(int count, std::optional<double> share) {
  if (!share) return QString::number(count);
  return QStringLiteral("%1 (%2 %)").arg(count).arg(*share * 100, 0, 'f', 1);
}

void applyGridView(MatrixGrid* grid, const results::AnalysisSession& session, GridView view) {
  const int n = session.classCount();
  for (int e = 0; e < n; ++e)
    for (int p = 0; p <= n; ++p)
      grid->setCellText(e + 1, p + 1, cellShareText(session.cellCount(e, p), cellShare(session, view, e, p)));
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
  auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return QColor(mix(light.red(), dark.red()), mix(light.green(), dark.green()),
                mix(light.blue(), dark.blue()));
}
