/*
 * Paints each browse glyph into a 16 x 16 transparent pixmap with a black brush and no pen, built
 * from a left- or right-pointing triangle, a 2-pixel bar, or, for GoTo, four short lines beside
 * the triangle.
 */
#include "unitglyphs.h"

#include <QPainter>
#include <QPolygon>

namespace {
// Triangles span y 2 to 14 and point at y 8, so they sit centred in the pixmap.
void LeftTriangle(QPainter& p, int tipX, int baseX) {
  p.drawPolygon(QPolygon({QPoint(tipX, 8), QPoint(baseX, 2), QPoint(baseX, 14)}));
}
void RightTriangle(QPainter& p, int baseX, int tipX) {
  p.drawPolygon(QPolygon({QPoint(baseX, 2), QPoint(tipX, 8), QPoint(baseX, 14)}));
}
void Bar(QPainter& p, int x) { p.fillRect(x, 2, 2, 13, Qt::black); }
}  // namespace

QPixmap GlyphPixmap(TGlyph glyph) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  switch (glyph) {
    case TGlyph::First:
      Bar(p, 3);
      LeftTriangle(p, 5, 12);
      break;
    case TGlyph::Left:
      LeftTriangle(p, 4, 11);
      break;
    case TGlyph::GoTo:
      RightTriangle(p, 1, 7);
      for (int y : {3, 6, 9, 12}) p.fillRect(9, y, 6, 2, Qt::black);
      break;
    case TGlyph::Right:
      RightTriangle(p, 5, 11);
      break;
    case TGlyph::Last:
      RightTriangle(p, 3, 10);
      Bar(p, 11);
      break;
  }
  return pm;
}
