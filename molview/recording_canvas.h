// A canvas that draws nothing and records every primitive with the pen, brush and font in
// force at that moment: the drawing tests compare these records, and the batch tool lists
// them (--ops) through the same printer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace molview {

enum class PrimitiveKind { Line, Polygon, Text, VerticalText };

struct Primitive {
  PrimitiveKind kind = PrimitiveKind::Line;
  // line: 2 ends; polygon: 3 corners; text: its top-left corner; vertical text: its box's top-left
  std::vector<PixelPoint> points;
  Pen pen;
  Brush brush;
  Font font;
  std::string text;
};

// The two ways a primitive is written out.
enum class PrimitiveFormat {
  // For tests: line 10,20 30,20 pen=000000 w=1 solid
  //            text 5,7 "N" font="Times New Roman" 9 color=FF0000   (colours as 0xBBGGRR)
  //            vtext 4,60 "Sensitivity" font="Liberation Sans" 8 color=000000
  Compact,
  // The batch tool's --ops: line 10 20 30 20 #000000 1 solid
  //                         text 5 7 #0000ff 9 "N"                  (colours as #rrggbb)
  //                         vtext 4 60 #000000 8 "Sensitivity"
  Listing,
};

std::string formatPrimitive(const Primitive& primitive, PrimitiveFormat format);

// Text metrics are a fixed, font-size-proportional rule so expectations can be computed:
// each character is (2 * size) / 3 pixels wide and every text is (5 * size) / 3 pixels high
// (6 x 15 for the 9-point label font, 5 x 13 for the 8-point charge font). A subclass may
// measure otherwise.
class RecordingCanvas : public Canvas {
public:
  std::vector<Primitive> primitives;

  void moveTo(std::int32_t x, std::int32_t y) override;
  void lineTo(std::int32_t x, std::int32_t y) override;
  void polygon(const PixelPoint (&corners)[3]) override;
  void textOut(std::int32_t x, std::int32_t y, const std::string& text) override;
  void verticalTextOut(std::int32_t x, std::int32_t y, const std::string& text) override;
  std::int32_t textWidth(const std::string& text) override;
  std::int32_t textHeight(const std::string& text) override;

  PixelPoint penPosition() const { return penPosition_; }
  void clear() { primitives.clear(); }

  // One line per primitive, without line ends.
  std::vector<std::string> dump(PrimitiveFormat format = PrimitiveFormat::Compact) const;

private:
  Primitive snapshot(PrimitiveKind kind) const;
  PixelPoint penPosition_;
};

}  // namespace molview
