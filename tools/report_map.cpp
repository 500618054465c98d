/*
 * Lays compounds out on a 2D map from their fingerprints and writes the map as id,x,y text and, on
 * request, as a picture. runMap hands runOnFingerprints a callback that lays out the map inside a
 * progress stage, writes the CSV, then sorts each compound as no prediction, right or wrong and
 * saves the image. In a build without QM_REPORT_DRAW, asking for the image throws a usage error.
 */
#include "report_map.h"

#include <charconv>
#include <cmath>

#include "class_labels.h"
#include "csv_table_reader.h"
#include "errors.h"
#include "number_text.h"
#include "map_plot.h"
#include "paths.h"
#include "report_options.h"
#include "report_plot.h"
#include "report_run.h"
#include "report_why.h"
#include "space_map.h"
#include "text_file.h"

#ifdef QM_REPORT_DRAW
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "qpainter_canvas.h"
#endif

namespace tools {

namespace {

// The shortest text that reads back as the same float.
std::string coordinate(float v) {
  char buf[32];
  // to_chars without a format gives the shortest text that reads back as the same float; 32 bytes
  // is enough for any float.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Right, wrong or no prediction of the model, drawn in that order so that the wrong stand out.
molview::MapPlotData plotData(const results::PredictionTable& t, int model, const molview::SpaceMap& map) {
  molview::MapPlotData d;
  d.title = "Chemical space: model " + std::to_string(model + 1) + ", right and wrong";
  d.groups = {{"no prediction", molview::kMapNoneColor},
              {"right", molview::kMapRightColor},
              {"wrong", molview::kMapWrongColor}};
  d.x = map.x;
  d.y = map.y;
  d.group.resize(t.compounds.size());
  for (std::size_t k = 0; k < t.compounds.size(); ++k) {
    const results::Compound& c = t.compounds[k];
    const std::int32_t p = c.predicted[static_cast<std::size_t>(model)];
    // A predicted value of at least classCount means no prediction (group 0); otherwise it is
    // right (1) when it equals the experimental class, else wrong (2). E.g. with 2 classes a
    // prediction of 2 falls in group 0.
    d.group[k] = p >= t.classCount ? 0 : p == c.experimental ? 1 : 2;
  }
  return d;
}

#ifdef QM_REPORT_DRAW
int saveMapImage(const ReportOptions& o, const molview::MapPlotData& data, std::ostream& out, std::ostream& err) {
  ensureGuiApp();
  const QSize size(o.width, o.height);
  auto paint = [&](QPainter& painter) {
    // Fills the background white first, since neither target is guaranteed to start white.
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    molview::QPainterCanvas canvas(painter);
    molview::drawMapPlot(data, canvas, o.width, o.height);
  };
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  bool painted = false;
  if (o.mapImageSvg) {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    // The view box matches the size, so the plot's pixel coordinates are the SVG's user units.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(96);
    generator.setTitle(QString::fromStdString(data.title));
    QPainter painter;
    if (painter.begin(&generator)) {
      paint(painter);
      // painted takes end()'s result; if begin() fails it stays false and saveImageFile reports
      // the error.
      painted = painter.end();
    }
  } else {
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(molview::kDotsPerMeter96);
    image.setDotsPerMeterY(molview::kDotsPerMeter96);
    {
      // The painter is scoped so it finishes before the image is saved.
      QPainter painter(&image);
      paint(painter);
    }
    painted = image.save(&buffer, "PNG");
  }
  const QByteArray& bytes = buffer.data();
  return saveImageFile(*o.mapImage, painted,
                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), out, err);
}
#else
int saveMapImage(const ReportOptions&, const molview::MapPlotData&, std::ostream&, std::ostream&) {
  throw UsageError("--map-image is not available: this build has no Qt drawing");
}
#endif

}  // namespace

std::string mapCsvText(const std::function<std::string(std::size_t)>& idOf, const std::vector<float>& x,
                       const std::vector<float>& y) {
  // Skips compounds with a NaN coordinate, i.e. those not placed, so idOf is called only for rows
  // that are written; ids are escaped as CSV fields.
  std::string text = "id,x,y\n";
  for (std::size_t k = 0; k < x.size(); ++k) {
    if (std::isnan(x[k]) || std::isnan(y[k])) continue;
    text += results::csvTextField(idOf(k));
    text += ',' + coordinate(x[k]) + ',' + coordinate(y[k]) + '\n';
  }
  return text;
}

int runMap(const ReportOptions& o, std::ostream& out, std::ostream& err, ProgressPrinter& progress) {
  return runOnFingerprints(
      o, out, err, progress,
      [&](const results::PredictionTable& t, int model, const molview::ChemFeatures& f) {
        molview::MapOptions options;
        // Options the user did not give keep MapOptions' own defaults.
        options.k = o.mapK.value_or(options.k);
        options.seed = o.mapSeed.value_or(options.seed);
        molview::SpaceMap map;
        {
          // The stage lasts only as long as the layout, so its progress line ends before any file
          // is written.
          const ProgressPrinter::Stage stage = progress.stage("Laying out the map");
          options.progress = stage.callback();
          map = molview::layoutMap(f.fingerprints, options);
        }
        // The CSV is written before the image, so it stays written even if the image fails.
        if (o.mapCsv)
          results::saveTextAtomic(
              *o.mapCsv, mapCsvText([&](std::size_t k) { return results::idText(t, k); }, map.x, map.y));
        if (o.mapImage) return saveMapImage(o, plotData(t, model, map), out, err);
        return kExitOk;
      });
}

}  // namespace tools
