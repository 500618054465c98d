/*
 * Records each drawing call as a Primitive that carries copies of the pen, brush and font in
 * force, in call order, and prints the list in one of two formats. Compact gives labelled fields
 * such as pen=, w= and font=, with colours as six hex digits of the stored value. Listing gives
 * bare space-separated fields, with colours as #rrggbb and quotes escaped. Text widths and heights
 * follow a fixed rule based on the font size, which MeasuredRecordingCanvas replaces with real
 * metrics.
 */
#include "recording_canvas.h"

#include <cstdio>

namespace molview {

// Copying at each call freezes the settings, so a later change of pen or font leaves earlier
// primitives unchanged.
Primitive RecordingCanvas::snapshot(PrimitiveKind kind) const {
  Primitive p;
  p.kind = kind;
  p.pen = pen;
  p.brush = brush;
  p.font = font;
  return p;
}

void RecordingCanvas::moveTo(std::int32_t x, std::int32_t y) { penPosition_ = {x, y}; }

void RecordingCanvas::lineTo(std::int32_t x, std::int32_t y) {
  Primitive p = snapshot(PrimitiveKind::Line);
  // The line starts at the current pen position and moves it to the end, so chained lineTo calls
  // record a joined path; moveTo alone records nothing.
  p.points = {penPosition_, {x, y}};
  primitives.push_back(std::move(p));
  penPosition_ = {x, y};
}

void RecordingCanvas::polygon(const PixelPoint (&corners)[3]) {
  Primitive p = snapshot(PrimitiveKind::Polygon);
  p.points.assign(corners, corners + 3);
  primitives.push_back(std::move(p));
}

void RecordingCanvas::textOut(std::int32_t x, std::int32_t y, const std::string& text) {
  Primitive p = snapshot(PrimitiveKind::Text);
  p.points = {{x, y}};
  p.text = text;
  primitives.push_back(std::move(p));
}

void RecordingCanvas::verticalTextOut(std::int32_t x, std::int32_t y, const std::string& text) {
  Primitive p = snapshot(PrimitiveKind::VerticalText);
  // The point is stored as given; only the kind marks the text as vertical.
  p.points = {{x, y}};
  p.text = text;
  primitives.push_back(std::move(p));
}

std::int32_t RecordingCanvas::textWidth(const std::string& text) {
  // Integer division applies per character: size 10 gives 6 pixels, so "OH" is 12 wide.
  return static_cast<std::int32_t>(text.size()) * (2 * font.size / 3);
}

// Size 10 gives 50 / 3 = 16.
std::int32_t RecordingCanvas::textHeight(const std::string&) { return 5 * font.size / 3; }

std::vector<std::string> RecordingCanvas::dump(PrimitiveFormat format) const {
  std::vector<std::string> out;
  out.reserve(primitives.size());
  for (const auto& p : primitives) out.push_back(formatPrimitive(p, format));
  return out;
}

namespace {

const char* styleName(PenStyle s) {
  switch (s) {
    case PenStyle::Solid:
      return "solid";
    case PenStyle::Dot:
      return "dot";
    case PenStyle::DashDot:
      return "dashdot";
    case PenStyle::DashDotDot:
      return "dashdotdot";
  }
  // Any value outside the named styles prints as solid.
  return "solid";
}

std::string colorText(Color c, PrimitiveFormat format) {
  char b[8];
  // Compact prints the low three bytes as stored, while Listing puts the red of the low byte
  // first. So 0x0000FF prints as 0000FF in Compact and #ff0000 in Listing. Both fit the eight-byte
  // buffer together with its terminator.
  if (format == PrimitiveFormat::Compact)
    std::snprintf(b, sizeof b, "%06X", static_cast<unsigned>(c & 0xFFFFFF));
  else
    std::snprintf(b, sizeof b, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return b;
}

std::string pointText(const PixelPoint& p, PrimitiveFormat format) {
  // Compact joins the coordinates with a comma; Listing uses a space, so every number is its own
  // field.
  return std::to_string(p.x) + (format == PrimitiveFormat::Compact ? "," : " ") + std::to_string(p.y);
}

// The listing escapes quotes and backslashes so every line splits back into its fields.
std::string quoted(const std::string& t, PrimitiveFormat format) {
  std::string s = "\"";
  for (char c : t) {
    // Escaping happens only in the Listing format.
    if (format == PrimitiveFormat::Listing && (c == '"' || c == '\\')) s += '\\';
    s += c;
  }
  return s + '"';
}

}  // namespace

std::string formatPrimitive(const Primitive& p, PrimitiveFormat format) {
  const bool compact = format == PrimitiveFormat::Compact;
  const auto color = [format](Color c) { return colorText(c, format); };
  std::string s;
  switch (p.kind) {
    case PrimitiveKind::Line:
      s = "line " + pointText(p.points[0], format) + " " + pointText(p.points[1], format) +
          (compact ? " pen=" : " ") + color(p.pen.color) + (compact ? " w=" : " ") +
          std::to_string(p.pen.width) + " " + styleName(p.pen.style);
      break;
    case PrimitiveKind::Polygon:
      s = "polygon";
      for (const PixelPoint& q : p.points) s += " " + pointText(q, format);
      // Listing polygons carry only the pen and brush colours, without a style.
      if (compact)
        s += " pen=" + color(p.pen.color) + " " + styleName(p.pen.style) + " brush=" + color(p.brush.color);
      else
        s += " " + color(p.pen.color) + " " + color(p.brush.color);
      break;
    case PrimitiveKind::Text:
    case PrimitiveKind::VerticalText:
      s = (p.kind == PrimitiveKind::Text ? "text " : "vtext ") + pointText(p.points[0], format) + " ";
      // Listing text puts the colour and size before the quoted text and leaves out the font name.
      if (compact)
        s += quoted(p.text, format) + " font=\"" + p.font.name + "\" " + std::to_string(p.font.size) +
             " color=" + color(p.font.color);
      else
        s += color(p.font.color) + " " + std::to_string(p.font.size) + " " + quoted(p.text, format);
      break;
  }
  return s;
}

}  // namespace molview
