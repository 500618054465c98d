// The drawing canvas on a QPainter (the viewer widget, PNG and SVG export), and a recording
// canvas that measures text the way the QPainter canvas does on a 96-dpi image.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QString>
#include <deque>
#include <string>

#include "canvas.h"
#include "recording_canvas.h"

class QPainter;
class QPaintDevice;

namespace molview {

QColor toQColor(Color c);

// "Times New Roman" falls back to its metric twin Liberation Serif where it is not installed.
QString resolveFontFamily(const std::string& name);

// Images are made at screen resolution so point sizes give the same pixels as on screen.
inline constexpr int kDotsPerMeter96 = 3780;

// The label fonts and their metrics for one paint device. Labels switch between two or three
// fonts many times per drawing; building a QFont and its metrics at each switch would dominate.
class QtFontCache {
public:
  struct Entry {
    std::string name;
    std::int32_t size;
    QFont font;
    QFontMetrics metrics;
  };

  explicit QtFontCache(const QPaintDevice* device) : device_(device) {}
  const Entry& select(const Font& font);

private:
  const QPaintDevice* device_;
  std::deque<Entry> entries_;  // stable addresses for current_
  const Entry* current_ = nullptr;
};

class QPainterCanvas : public Canvas {
public:
  explicit QPainterCanvas(QPainter& painter);

  void moveTo(std::int32_t x, std::int32_t y) override;
  void lineTo(std::int32_t x, std::int32_t y) override;
  void polygon(const PixelPoint (&corners)[3]) override;
  void textOut(std::int32_t x, std::int32_t y, const std::string& text) override;
  void verticalTextOut(std::int32_t x, std::int32_t y, const std::string& text) override;
  std::int32_t textWidth(const std::string& text) override;
  std::int32_t textHeight(const std::string& text) override;

private:
  void applyPen();
  void applyBrush();

  QPainter& painter_;
  QPoint penPosition_;
  QtFontCache fonts_;
};

// Records the drawing, with the text metrics the QPainter canvas has on an image of
// kDotsPerMeter96, so the recorded positions are those of an exported image. Needs a
// QGuiApplication; paints nothing.
class MeasuredRecordingCanvas : public RecordingCanvas {
public:
  MeasuredRecordingCanvas();
  ~MeasuredRecordingCanvas() override;
  std::int32_t textWidth(const std::string& text) override;
  std::int32_t textHeight(const std::string& text) override;

private:
  QtFontCache fonts_;
};

}  // namespace molview
