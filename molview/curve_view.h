// The curve plot on Qt: images (PNG through QImage, SVG through Qt's SVG generator) and a
// widget that redraws on resize and reports the point under the mouse.
#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>
#include <functional>
#include <optional>

#include "curve_plot.h"

class QIODevice;

namespace molview {

QImage renderCurvePlotImage(const CurvePlotData& data, QSize size);
// Writes the SVG to an open device (a buffer the caller writes through the atomic writer);
// false when painting fails.
bool writeCurvePlotSvg(const CurvePlotData& data, QIODevice* device, QSize size);

// "sensitivity 0.75   specificity 0.9   precision 0.8571": the rates at the point; the threshold
// is left to a readout that knows what its scores mean.
QString curvePointReadout(const CurvePlotPoint& point);

class CurvePlotView : public QWidget {
  Q_OBJECT
public:
  explicit CurvePlotView(QWidget* parent = nullptr);

  void setData(CurvePlotData data);
  // The readout of a point; curvePointReadout unless set.
  void setReadoutText(std::function<QString(const CurvePlotPoint&)> text) { m_readoutText = std::move(text); }
  const CurvePlotData& data() const { return m_data; }
  // Marks the point of a threshold on the scores: the last point (lowest threshold) still at or
  // above t, drawn filled; none clears it. The data keep the mark until they change.
  void markThreshold(std::optional<double> t);
  std::optional<std::size_t> markedPoint() const { return m_marked; }
  // The point the mouse last pointed at; none when it left or the data changed.
  std::optional<std::size_t> hoveredPoint() const { return m_hovered; }

signals:
  // The readout of the point under the mouse; empty when there is none.
  void readoutChanged(const QString& text);

protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

private:
  void setHovered(std::optional<std::size_t> index);

  CurvePlotData m_data;
  std::optional<std::size_t> m_hovered;
  std::optional<std::size_t> m_marked;
  // Where the last paint put the plot (and at what size): the mouse readout looks points up there.
  std::optional<CurvePlotFrame> m_frame;
  QSize m_frameSize;
  std::function<QString(const CurvePlotPoint&)> m_readoutText;
};

}  // namespace molview
