/*
 * Draws each record-browsing glyph as black shapes, with no outline, on a transparent 16 x 16
 * pixmap. The shapes come from three helpers: a triangle pointing left and one pointing right,
 * each spanning y 2 to 14 with its tip at y 8, and a vertical bar 2 pixels wide.
 */
#include "glyphs.h"

#include <QPainter>
#include <QPolygon>

namespace app {

namespace {
void leftTriangle(QPainter& p, int tipX, int baseX) {
  p.drawPolygon(QPolygon({QPoint(tipX, 8), QPoint(baseX, 2), QPoint(baseX, 14)}));
}
void rightTriangle(QPainter& p, int baseX, int tipX) {
  p.drawPolygon(QPolygon({QPoint(baseX, 2), QPoint(tipX, 8), QPoint(baseX, 14)}));
}
void bar(QPainter& p, int x) { p.fillRect(x, 2, 2, 13, Qt::black); }
}  // namespace

QPixmap glyphPixmap(Glyph glyph) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  switch (glyph) {
    case Glyph::First:
      bar(p, 3);
      leftTriangle(p, 5, 12);
      break;
    case Glyph::Previous:
      leftTriangle(p, 4, 11);
      break;
    case Glyph::GoTo:
      rightTriangle(p, 1, 7);
      // Four stripes 2 pixels high at y 3, 6, 9 and 12, starting at x 9, just right of the
      // triangle's tip at x 7.
      for (int y : {3, 6, 9, 12}) p.fillRect(9, y, 6, 2, Qt::black);
      break;
    case Glyph::Next:
      rightTriangle(p, 5, 11);
      break;
    case Glyph::Last:
      rightTriangle(p, 3, 10);
      bar(p, 11);
      break;
  }
  return pm;
}

}  // namespace app
