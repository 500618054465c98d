// A canvas that draws nothing and lists every primitive with the pen, brush and
// font in force at that moment: the drawing tests compare these lists, and the
// batch tool prints them as its drawing dump.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "molcanvas.h"

namespace molview {

enum class TPrimKind { Line, Polygon, FillRect, Text };

struct TPrimitive {
  TPrimKind Kind = TPrimKind::Line;
  std::vector<TPixPoint> Pts;  // line: 2 ends; polygon: 3 corners; rect: top-left, bottom-right; text: origin
  TCanvasPen Pen;
  TCanvasBrush Brush;
  TCanvasFont Font;
  std::string Text;
};

// Text metrics are a fixed, font-size-proportional rule so expectations can be computed:
// each character is (2 * size) / 3 pixels wide and every text is (5 * size) / 3 pixels high
// (6 x 15 for the 9-point label font, 5 x 13 for the 8-point charge font).
class TRecCanvas : public TMolCanvas {
public:
  std::vector<TPrimitive> Prims;

  void MoveTo(std::int32_t X, std::int32_t Y) override;
  void LineTo(std::int32_t X, std::int32_t Y) override;
  void Polygon(const TPixPoint (&P)[3]) override;
  void FillRect(const TPixRect& R) override;
  void TextOut(std::int32_t X, std::int32_t Y, const std::string& Text) override;
  std::int32_t TextWidth(const std::string& Text) override;
  std::int32_t TextHeight(const std::string& Text) override;

  TPixPoint PenPos() const { return FPos; }
  void Clear() { Prims.clear(); }

  // One line per primitive, for example
  //   line 10,20 30,20 pen=000000 w=1 solid
  //   text 5,7 "N" font="Times New Roman" 9 color=FF0000
  std::vector<std::string> Dump() const;

private:
  TPrimitive Snapshot(TPrimKind K) const;
  TPixPoint FPos;
};

std::string DumpPrimitive(const TPrimitive& P);

}  // namespace molview
