/*
 * Draws the structure through a QPainter and measures text both for that canvas and for a
 * recording one. The canvas's pen and brush fields become Qt objects only when a primitive is
 * drawn, so each call uses the settings in force at that moment. Drawing text and measuring it
 * both go through one QtFontCache per canvas, keyed by font name and size. A measured width is
 * therefore the same width as the box later filled under that text. The recording canvas's cache
 * is bound to a shared device that reports 96 dpi and has no paint engine.
 */
#include "qpainter_canvas.h"

#include <QFontDatabase>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <map>

namespace molview {

// Color keeps red in its low byte, green in the next and blue in the third, so 0x0000FF gives pure
// red; bits above the third byte are ignored.
QColor toQColor(Color c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString resolveFontFamily(const std::string& name) {
  // Asking the font database costs a fontconfig query; the answer does not change while we run.
  thread_local std::map<std::string, QString> known;
  // The map is per thread, so each thread asks the font database at most once per name; names
  // other than the one below pass through unchanged.
  auto it = known.find(name);
  if (it != known.end()) return it->second;
  QString n = QString::fromStdString(name);
  if (n == QLatin1String("Times New Roman") && !QFontDatabase::hasFamily(n))
    n = QStringLiteral("Liberation Serif");
  known.emplace(name, n);
  return n;
}

const QtFontCache::Entry& QtFontCache::select(const Font& font) {
  // This is the fast path: labels mostly ask again for the font already selected, which costs two
  // comparisons.
  if (current_ && current_->name == font.name && current_->size == font.size) return *current_;
  // A linear search is enough, since the list holds only the few fonts one drawing uses.
  for (const Entry& e : entries_)
    if (e.name == font.name && e.size == font.size) {
      current_ = &e;
      return e;
    }
  QFont f(resolveFontFamily(font.name));
  // Qt needs a positive point size, so a size of zero or less draws at 1 point, while the entry
  // still keys on the size it was given.
  f.setPointSize(font.size > 0 ? font.size : 1);
  f.setBold(false);
  f.setItalic(false);
  // The metrics belong to the cache's device, so widths and heights are in that device's pixels.
  // Appending to the deque leaves earlier entries, and references already handed out for them, in
  // place.
  entries_.push_back({font.name, font.size, f, QFontMetrics(f, device_)});
  current_ = &entries_.back();
  return *current_;
}

namespace {

Qt::PenStyle toQt(PenStyle s) {
  switch (s) {
    case PenStyle::Solid:
      return Qt::SolidLine;
    case PenStyle::Dot:
      return Qt::DotLine;
    case PenStyle::DashDot:
      return Qt::DashDotLine;
    case PenStyle::DashDotDot:
      return Qt::DashDotDotLine;
  }
  // This is reached only for a value outside the four named styles.
  return Qt::SolidLine;
}

}  // namespace

QPainterCanvas::QPainterCanvas(QPainter& painter) : painter_(painter), fonts_(painter.device()) {
  // With antialiasing off, one-pixel bonds stay on whole pixels, while text keeps smooth edges.
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

void QPainterCanvas::applyPen() {
  QPen q(toQColor(pen.color));
  // A width below 1 still draws one pixel. Pens wider than one pixel end in round caps, one-pixel
  // pens in square ones.
  q.setWidth(pen.width < 1 ? 1 : pen.width);
  q.setStyle(toQt(pen.style));
  q.setCapStyle(pen.width > 1 ? Qt::RoundCap : Qt::SquareCap);
  q.setJoinStyle(Qt::MiterJoin);
  painter_.setPen(q);
  // The mode is set at every pen change, so the painter draws over whatever is below, whatever
  // mode it held before.
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QPainterCanvas::applyBrush() {
  // Any style other than solid leaves polygons unfilled, with only their outline drawn.
  if (brush.style == BrushStyle::Solid)
    painter_.setBrush(toQColor(brush.color));
  else
    painter_.setBrush(Qt::NoBrush);
}

// This draws nothing; it only sets where the next lineTo starts.
void QPainterCanvas::moveTo(std::int32_t x, std::int32_t y) { penPosition_ = QPoint(x, y); }

void QPainterCanvas::lineTo(std::int32_t x, std::int32_t y) {
  applyPen();
  const QPoint to(x, y);
  painter_.drawLine(penPosition_, to);
  // Because the end becomes the new start, consecutive lineTo calls draw a connected path.
  penPosition_ = to;
}

void QPainterCanvas::polygon(const PixelPoint (&corners)[3]) {
  applyPen();
  applyBrush();
  QPolygon q;
  q << QPoint(corners[0].x, corners[0].y) << QPoint(corners[1].x, corners[1].y)
    << QPoint(corners[2].x, corners[2].y);
  painter_.drawPolygon(q);
}

void QPainterCanvas::textOut(std::int32_t x, std::int32_t y, const std::string& text) {
  const QString s = QString::fromStdString(text);
  const QtFontCache::Entry& f = fonts_.select(font);
  // Opaque text: the cell under the text takes the brush colour, blanking bond ends.
  if (brush.style == BrushStyle::Solid)
    painter_.fillRect(QRect(x, y, f.metrics.horizontalAdvance(s), f.metrics.height()), toQColor(brush.color));
  // (x, y) is the top-left of the text cell, and drawText takes a baseline, hence the ascent added
  // below. The text is drawn with the font colour, not the pen's; the next line or polygon
  // reapplies its own pen.
  painter_.setFont(f.font);
  painter_.setPen(toQColor(font.color));
  painter_.drawText(QPoint(x, y + f.metrics.ascent()), s);
}

void QPainterCanvas::verticalTextOut(std::int32_t x, std::int32_t y, const std::string& text) {
  const QString s = QString::fromStdString(text);
  const QtFontCache::Entry& f = fonts_.select(font);
  // The width is measured once because it serves as both the box height and the translation. For
  // example, text 30 px wide and 15 px high at (10, 20) fills x 10..24, y 20..49 and starts at
  // (10, 50), running upward.
  const int width = f.metrics.horizontalAdvance(s);
  if (brush.style == BrushStyle::Solid)
    painter_.fillRect(QRect(x, y, f.metrics.height(), width), toQColor(brush.color));
  // Turned about the box's lower left corner, where the text's start comes to lie.
  painter_.save();
  painter_.translate(x, y + width);
  // After a turn of -90 degrees the local x axis points up the screen and local y points right, so
  // the ascent offset puts the baseline right of the box's left edge.
  painter_.rotate(-90);
  painter_.setFont(f.font);
  painter_.setPen(toQColor(font.color));
  painter_.drawText(QPoint(0, f.metrics.ascent()), s);
  // Restoring the transform means later primitives use unrotated coordinates.
  painter_.restore();
}

std::int32_t QPainterCanvas::textWidth(const std::string& text) {
  return fonts_.select(font).metrics.horizontalAdvance(QString::fromStdString(text));
}

// The text is ignored, because every string in one font has that font's line height.
std::int32_t QPainterCanvas::textHeight(const std::string&) { return fonts_.select(font).metrics.height(); }

namespace {

// A paint device that only states a resolution: font metrics for it are those of an image of
// kDotsPerMeter96, without the image.
class Resolution96Device : public QPaintDevice {
public:
  QPaintEngine* paintEngine() const override { return nullptr; }

protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        // 3780 dots per metre times 0.0254 metres per inch is 96.012, which rounds to 96 dpi.
        return qRound(kDotsPerMeter96 * 0.0254);
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        // The scaled form of a ratio of 1 is the scale factor itself.
        return static_cast<int>(devicePixelRatioFScale());
      case PdmDepth:
        return 32;
      default:
        return 0;
    }
  }
};

const QPaintDevice* resolution96Device() {
  // There is one static device for the program's whole life, so caches that hold its address never
  // outlive it.
  static const Resolution96Device device;
  return &device;
}

}  // namespace

// Only text metrics are overridden; recording is inherited unchanged from RecordingCanvas.
MeasuredRecordingCanvas::MeasuredRecordingCanvas() : fonts_(resolution96Device()) {}
MeasuredRecordingCanvas::~MeasuredRecordingCanvas() = default;

std::int32_t MeasuredRecordingCanvas::textWidth(const std::string& text) {
  return fonts_.select(font).metrics.horizontalAdvance(QString::fromStdString(text));
}

std::int32_t MeasuredRecordingCanvas::textHeight(const std::string&) {
  return fonts_.select(font).metrics.height();
}

}  // namespace molview
