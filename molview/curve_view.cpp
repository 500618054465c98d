/*
 * Paints a CurvePlotData through a QPainter onto three targets: a 96-dpi RGB32 image, an SVG
 * stream and the widget, all through paintPlot so that they draw the same picture. The widget
 * keeps the frame its last paint returned, and the size it was painted at, and maps the mouse to
 * the nearest point through that frame. The hovered and marked indices point into m_data.points,
 * so setData clears both before new points can be painted.
 */
#include "curve_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgGenerator>

#include "qpainter_canvas.h"

namespace molview {

namespace {
// White goes down first because drawCurvePlot expects a cleared background.
CurvePlotFrame paintPlot(QPainter& painter, const CurvePlotData& data, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  QPainterCanvas canvas(painter);
  return drawCurvePlot(data, canvas, size.width(), size.height());
}
}  // namespace

QImage renderCurvePlotImage(const CurvePlotData& data, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  // A fixed 96 dpi keeps text metrics, and so the plot margins, the same as in the SVG and the
  // widget's probe.
  image.setDotsPerMeterX(kDotsPerMeter96);
  image.setDotsPerMeterY(kDotsPerMeter96);
  QPainter painter(&image);
  paintPlot(painter, data, size);
  return image;
}

bool writeCurvePlotSvg(const CurvePlotData& data, QIODevice* device, QSize size) {
  QSvgGenerator generator;
  generator.setOutputDevice(device);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setResolution(96);
  generator.setTitle(QString::fromStdString(data.title));
  QPainter painter;
  // When begin fails nothing is painted; otherwise end's result reports the outcome.
  if (!painter.begin(&generator)) return false;
  paintPlot(painter, data, size);
  return painter.end();
}

QString curvePointReadout(const CurvePlotPoint& p) {
  auto num = [](double v) { return QString::number(v, 'g', 4); };
  return QStringLiteral("sensitivity %1   specificity %2   precision %3")
      .arg(num(p.sensitivity), num(p.specificity), num(p.precision));
}

CurvePlotView::CurvePlotView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  // paintPlot covers every pixel, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(120, 90);
}

void CurvePlotView::setData(CurvePlotData data) {
  m_data = std::move(data);
  m_marked.reset();
  setHovered(std::nullopt);
  update();
}

void CurvePlotView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Stored for mouseMoveEvent, which reuses the frame while the size is unchanged.
  m_frame = paintPlot(painter, m_data, size());
  m_frameSize = size();
  if (m_marked) {
    const CurvePlotPoint& p = m_data.points[*m_marked];
    const PixelPoint at = m_frame->toPixel(p.x, p.y);
    painter.setPen(QPen(QColor(200, 30, 30), 1));
    painter.setBrush(QColor(200, 30, 30));
    painter.drawEllipse(QPoint(at.x, at.y), 4, 4);
  }
  if (m_hovered) {
    const CurvePlotPoint& p = m_data.points[*m_hovered];
    const PixelPoint at = m_frame->toPixel(p.x, p.y);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPoint(at.x, at.y), 4, 4);
  }
}

void CurvePlotView::mouseMoveEvent(QMouseEvent* e) {
  // The frame of the picture on screen; before the first paint, one measured as the images are.
  if (!m_frame || m_frameSize != size()) {
    // A resize since the last paint leaves the stored frame stale, and the mouse would then find
    // the wrong point. The 1x1 image only supplies text metrics to curvePlotFrame.
    QImage probeImage(1, 1, QImage::Format_RGB32);
    probeImage.setDotsPerMeterX(kDotsPerMeter96);
    probeImage.setDotsPerMeterY(kDotsPerMeter96);
    QPainter painter(&probeImage);
    QPainterCanvas probe(painter);
    m_frame = curvePlotFrame(probe, width(), height());
    m_frameSize = size();
  }
  const QPoint pos = e->position().toPoint();
  setHovered(nearestCurvePoint(m_data, *m_frame, {pos.x(), pos.y()}));
}

void CurvePlotView::leaveEvent(QEvent*) { setHovered(std::nullopt); }

void CurvePlotView::markThreshold(std::optional<double> t) {
  std::optional<std::size_t> marked;
  if (t)
    for (std::size_t i = 0; i < m_data.points.size(); ++i)
      if (m_data.points[i].threshold >= *t && (!marked || m_data.points[i].threshold <= m_data.points[*marked].threshold))
        marked = i;
  // Picks the smallest threshold not below t, and later indices win ties. For example, thresholds
  // 0.9, 0.7, 0.5 with t = 0.6 mark index 1. The widget repaints only when the choice changes.
  if (marked == m_marked) return;
  m_marked = marked;
  update();
}

void CurvePlotView::setHovered(std::optional<std::size_t> index) {
  // The early return stops moves within one point from re-emitting and repainting. A none index
  // emits an empty string.
  if (index == m_hovered) return;
  m_hovered = index;
  QString text;
  if (index)
    text = m_readoutText ? m_readoutText(m_data.points[*index]) : curvePointReadout(m_data.points[*index]);
  emit readoutChanged(text);
  update();
}

}  // namespace molview
