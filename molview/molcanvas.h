// The few drawing operations the structure drawing needs, kept apart from any toolkit.
// Pixel coordinates are integers, origin at the top left, y pointing down.
// Colours are 24-bit values with red in the low byte ($00BBGGRR).
#pragma once

#include <cstdint>
#include <string>

namespace molview {

using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clMaroon = 0x000080;  // dark red of the formula line
constexpr TColor clOlive = 0x008080;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clTeal = 0x808000;

enum class TPenStyle { psSolid, psDot, psDashDot, psDashDotDot };
enum class TPenMode { pmCopy };
enum class TBrushStyle { bsSolid, bsClear };
enum class TFontStyle { fsPlain };

struct TPixPoint {
  std::int32_t X = 0, Y = 0;
  friend bool operator==(const TPixPoint&, const TPixPoint&) = default;
};

// Right and bottom are exclusive, as for a client rectangle.
struct TPixRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TPixRect&, const TPixRect&) = default;
};

struct TCanvasPen {
  TColor Color = clBlack;
  std::int32_t Width = 1;
  TPenStyle Style = TPenStyle::psSolid;
  TPenMode Mode = TPenMode::pmCopy;
};

struct TCanvasBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TCanvasFont {
  std::string Name = "Times New Roman";
  std::int32_t Size = 9;  // points
  TFontStyle Style = TFontStyle::fsPlain;
  TColor Color = clBlack;
};

// Pen, brush and font are plain state read by each primitive when it draws,
// so the drawing steps set and restore them exactly like on a toolkit canvas.
class TMolCanvas {
public:
  virtual ~TMolCanvas() = default;

  TCanvasPen Pen;
  TCanvasBrush Brush;
  TCanvasFont Font;

  virtual void MoveTo(std::int32_t X, std::int32_t Y) = 0;
  // Draws from the pen position to (X, Y) with the pen and moves the pen there.
  virtual void LineTo(std::int32_t X, std::int32_t Y) = 0;
  // Triangle filled with the brush and outlined with the pen.
  virtual void Polygon(const TPixPoint (&P)[3]) = 0;
  // Filled with the brush, no outline.
  virtual void FillRect(const TPixRect& R) = 0;
  // (X, Y) is the top-left corner; the text cell is opaque on a solid brush.
  virtual void TextOut(std::int32_t X, std::int32_t Y, const std::string& Text) = 0;
  virtual std::int32_t TextWidth(const std::string& Text) = 0;
  virtual std::int32_t TextHeight(const std::string& Text) = 0;
};

}  // namespace molview
