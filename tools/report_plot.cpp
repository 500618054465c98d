/*
 * Draws the --plot curve of one class under the session's current model. The curve data is built
 * once, then either listed as drawing primitives on out with --ops, or painted into an in-memory
 * buffer as SVG or PNG and handed to saveImageFile. Builds without Qt drawing throw a UsageError
 * instead.
 */
#include "report_plot.h"

#include "curve_data.h"
#include "report_run.h"

#ifdef QM_REPORT_DRAW
#include <QBuffer>

#include "curve_view.h"
#include "qpainter_canvas.h"
#endif

namespace tools {

#ifdef QM_REPORT_DRAW
int runPlot(const results::AnalysisSession& session, const ReportOptions& o, std::ostream& out,
            std::ostream& err) {
  const tools::CurveKind kind =
      *o.plot == PlotKind::Roc ? tools::CurveKind::Roc : tools::CurveKind::PrecisionRecall;
  // Uses the first class request; runTable has already resolved a typed label to its index in
  // checkRanges.
  const molview::CurvePlotData data =
      tools::curvePlotData(session.table(), session.currentModel(), o.classes.front().cls, kind);
  // Must come before any measuring or painting, since both the recording canvas and the image need
  // its fonts.
  ensureGuiApp();
  if (o.ops) {
    // Measured with the image's fonts, so the listed positions are the image's.
    molview::MeasuredRecordingCanvas rec;
    molview::drawCurvePlot(data, rec, o.width, o.height);
    for (const std::string& line : rec.dump(molview::PrimitiveFormat::Listing)) out << line << '\n';
    return kExitOk;
  }
  const std::string& path = o.image.value();
  const QSize size(o.width, o.height);
  // Drawn in memory, then written completely or not at all, PNG and SVG alike.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // When drawing fails, painted is false and saveImageFile leaves any existing file as it was.
  const bool painted = o.imageSvg ? molview::writeCurvePlotSvg(data, &buffer, size)
                                  : molview::renderCurvePlotImage(data, size).save(&buffer, "PNG");
  const QByteArray& bytes = buffer.data();
  return saveImageFile(path, painted,
                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), out, err);
}
#else
int runPlot(const results::AnalysisSession&, const ReportOptions&, std::ostream&, std::ostream&) {
  // Thrown rather than returned, so it is reported like any other bad command line, with status 2.
  throw UsageError("--plot is not available: this build has no Qt drawing");
}
#endif

}  // namespace tools
