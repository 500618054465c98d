/*
 * Records each drawing call as a TPrimitive holding the pen, brush and font copied at that moment,
 * kept in call order, and turns the list into text lines. MoveTo records nothing; it only sets
 * where the next LineTo starts. DumpPrimitive prints each kind with the fields that kind uses, and
 * relies on the point counts the recording methods store.
 */
#include "reccanvas.h"

#include <cstdio>

namespace molview {

// The settings are copied as values, so changing Pen, Brush or Font later leaves primitives
// already recorded unchanged.
TPrimitive TRecCanvas::Snapshot(TPrimKind K) const {
  TPrimitive P;
  P.Kind = K;
  P.Pen = Pen;
  P.Brush = Brush;
  P.Font = Font;
  return P;
}

void TRecCanvas::MoveTo(std::int32_t X, std::int32_t Y) { FPos = {X, Y}; }

void TRecCanvas::LineTo(std::int32_t X, std::int32_t Y) {
  TPrimitive P = Snapshot(TPrimKind::Line);
  // The segment starts at the pen position, which its end then replaces, so a chain of LineTo
  // calls records joined segments.
  P.Pts = {FPos, {X, Y}};
  Prims.push_back(std::move(P));
  FPos = {X, Y};
}

void TRecCanvas::Polygon(const TPixPoint (&Pt)[3]) {
  TPrimitive P = Snapshot(TPrimKind::Polygon);
  P.Pts.assign(Pt, Pt + 3);
  Prims.push_back(std::move(P));
}

void TRecCanvas::FillRect(const TPixRect& R) {
  TPrimitive P = Snapshot(TPrimKind::FillRect);
  // The corners are stored as given, not converted to width and height.
  P.Pts = {{R.Left, R.Top}, {R.Right, R.Bottom}};
  Prims.push_back(std::move(P));
}

void TRecCanvas::TextOut(std::int32_t X, std::int32_t Y, const std::string& Text) {
  TPrimitive P = Snapshot(TPrimKind::Text);
  P.Pts = {{X, Y}};
  P.Text = Text;
  Prims.push_back(std::move(P));
}

std::int32_t TRecCanvas::TextWidth(const std::string& Text) {
  // Integer division applies per character: size 10 gives 20 / 3 = 6 pixels, so "OH" is 12 wide.
  return static_cast<std::int32_t>(Text.size()) * (2 * Font.Size / 3);
}

// The same rounding down applies here: size 10 gives 50 / 3 = 16.
std::int32_t TRecCanvas::TextHeight(const std::string&) { return 5 * Font.Size / 3; }

static const char* StyleName(TPenStyle S) {
  switch (S) {
    case TPenStyle::psSolid: return "solid";
    case TPenStyle::psDot: return "dot";
    case TPenStyle::psDashDot: return "dashdot";
    case TPenStyle::psDashDotDot: return "dashdotdot";
  }
  // This is reached only for a value outside the four named styles.
  return "?";
}

static std::string Hex(TColor C) {
  char B[8];
  // Only the low three bytes print, in their stored order, so a colour of 0x0000FF prints as
  // 0000FF.
  std::snprintf(B, sizeof B, "%06X", static_cast<unsigned>(C & 0xFFFFFF));
  return B;
}

static std::string Pt(const TPixPoint& P) { return std::to_string(P.X) + "," + std::to_string(P.Y); }

std::string DumpPrimitive(const TPrimitive& P) {
  std::string S;
  switch (P.Kind) {
    case TPrimKind::Line:
      // Lines print the pen colour, width and style; the brush is left out.
      S = "line " + Pt(P.Pts[0]) + " " + Pt(P.Pts[1]) + " pen=" + Hex(P.Pen.Color) +
          " w=" + std::to_string(P.Pen.Width) + " " + StyleName(P.Pen.Style);
      break;
    case TPrimKind::Polygon:
      S = "polygon " + Pt(P.Pts[0]) + " " + Pt(P.Pts[1]) + " " + Pt(P.Pts[2]) + " pen=" +
          Hex(P.Pen.Color) + " " + StyleName(P.Pen.Style) + " brush=" + Hex(P.Brush.Color);
      break;
    case TPrimKind::FillRect:
      S = "fillrect " + Pt(P.Pts[0]) + " " + Pt(P.Pts[1]) + " brush=" + Hex(P.Brush.Color);
      break;
    case TPrimKind::Text:
      S = "text " + Pt(P.Pts[0]) + " \"" + P.Text + "\" font=\"" + P.Font.Name + "\" " +
          std::to_string(P.Font.Size) + " color=" + Hex(P.Font.Color);
      break;
  }
  return S;
}

std::vector<std::string> TRecCanvas::Dump() const {
  std::vector<std::string> Out;
  Out.reserve(Prims.size());
  // This yields one line per primitive, in recording order.
  for (const auto& P : Prims) Out.push_back(DumpPrimitive(P));
  return Out;
}

}  // namespace molview
