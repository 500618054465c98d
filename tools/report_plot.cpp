#include "report_plot.h"

#include "curve_data.h"
#include "report_run.h"

#ifdef QM_REPORT_DRAW
#include <QSaveFile>

#include "curve_view.h"
#include "qpainter_canvas.h"
#endif

namespace qmreport {

#ifdef QM_REPORT_DRAW
int runPlot(const results::AnalysisSession& session, const ReportOptions& o, std::ostream& out,
            std::ostream& err) {
  const qmplot::CurveKind kind =
      *o.plot == PlotKind::Roc ? qmplot::CurveKind::Roc : qmplot::CurveKind::PrecisionRecall;
  const molview::CurvePlotData data =
      qmplot::curvePlotData(session.table(), session.currentModel(), o.classes.front().cls, kind);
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
  // Written completely or not at all, PNG and SVG alike.
  QSaveFile file(QString::fromStdString(path));
  bool ok = file.open(QIODevice::WriteOnly);
  if (ok)
    ok = o.imageSvg ? molview::writeCurvePlotSvg(data, &file, size)
                    : molview::renderCurvePlotImage(data, size).save(&file, "PNG");
  if (!ok || !file.commit()) {
    out.flush();
    err << "Unable to create file \"" << path << "\": " << file.errorString().toStdString() << '\n';
    return kExitFileError;
  }
  return kExitOk;
}
#else
int runPlot(const results::AnalysisSession&, const ReportOptions&, std::ostream&, std::ostream&) {
  throw UsageError("--plot is not available: this build has no Qt drawing");
}
#endif

}  // namespace qmreport
