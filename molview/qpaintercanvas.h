// The drawing canvas on a QPainter: the viewer widget, PNG and SVG export.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QString>
#include <deque>
#include <string>

#include "molcanvas.h"

class QPainter;

namespace molview {

QColor ToQColor(TColor C);

// "Times New Roman" falls back to its metric twin Liberation Serif where it is not installed.
QString ResolveFontFamily(const std::string& Name);

class TQPainterCanvas : public TMolCanvas {
public:
  explicit TQPainterCanvas(QPainter& P);

  void MoveTo(std::int32_t X, std::int32_t Y) override;
  void LineTo(std::int32_t X, std::int32_t Y) override;
  void Polygon(const TPixPoint (&P)[3]) override;
  void FillRect(const TPixRect& R) override;
  void TextOut(std::int32_t X, std::int32_t Y, const std::string& Text) override;
  std::int32_t TextWidth(const std::string& Text) override;
  std::int32_t TextHeight(const std::string& Text) override;

private:
  void ApplyPen();
  void ApplyBrush();
  const QFontMetrics& Metrics();  // also selects the current font on the painter

  QPainter& FP;
  QPoint FPos;
  // Labels switch between two or three fonts many times per paint; building a QFont and its
  // metrics at each switch would dominate the paint.
  struct TFontEntry {
    std::string Name;
    std::int32_t Size;
    QFont Font;
    QFontMetrics Metrics;
  };
  std::deque<TFontEntry> FFonts;  // stable addresses for FCurrent
  TFontEntry* FCurrent = nullptr;
};

}  // namespace molview
