// The few drawing operations the structure drawing needs, kept apart from any toolkit.
// Pixel coordinates are integers, origin at the top left, y pointing down.
// Colours are 24-bit values with red in the low byte (0x00BBGGRR).
#pragma once

#include <cstdint>
#include <string>

namespace molview {

using Color = std::uint32_t;

inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;
inline constexpr Color kSilver = 0xC0C0C0;
inline constexpr Color kRed = 0x0000FF;
inline constexpr Color kGreen = 0x008000;
inline constexpr Color kBlue = 0xFF0000;
inline constexpr Color kMaroon = 0x000080;  // dark red of the formula line
inline constexpr Color kOlive = 0x008080;
inline constexpr Color kFuchsia = 0xFF00FF;
inline constexpr Color kTeal = 0x808000;

enum class PenStyle { Solid, Dot, DashDot, DashDotDot };
enum class BrushStyle { Solid, Clear };

struct PixelPoint {
  std::int32_t x = 0, y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// Right and bottom are exclusive, as for a client rectangle.
struct PixelRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct Pen {
  Color color = kBlack;
  std::int32_t width = 1;
  PenStyle style = PenStyle::Solid;
};

struct Brush {
  Color color = kWhite;
  BrushStyle style = BrushStyle::Solid;
};

struct Font {
  std::string name = "Times New Roman";
  std::int32_t size = 9;  // points
  Color color = kBlack;
};

// Pen, brush and font are plain state read by each primitive when it draws, so the drawing
// sets and restores them exactly like on a toolkit canvas.
class Canvas {
public:
  virtual ~Canvas() = default;

  Pen pen;
  Brush brush;
  Font font;

  virtual void moveTo(std::int32_t x, std::int32_t y) = 0;
  // Draws from the pen position to (x, y) with the pen and moves the pen there.
  virtual void lineTo(std::int32_t x, std::int32_t y) = 0;
  // Triangle filled with the brush and outlined with the pen.
  virtual void polygon(const PixelPoint (&corners)[3]) = 0;
  // (x, y) is the top-left corner; the text cell is opaque on a solid brush.
  virtual void textOut(std::int32_t x, std::int32_t y, const std::string& text) = 0;
  // The text turned a quarter turn anticlockwise, reading upwards (an axis title); (x, y) is the
  // top-left corner of the box it covers, textHeight wide and textWidth high. Opaque as textOut.
  virtual void verticalTextOut(std::int32_t x, std::int32_t y, const std::string& text) = 0;
  virtual std::int32_t textWidth(const std::string& text) = 0;
  virtual std::int32_t textHeight(const std::string& text) = 0;
};

}  // namespace molview
