// --draw: one record through the viewer's paint pipeline, onto an image or as a list of
// drawing operations. Text is measured with the same fonts either way, so the listed
// positions are those of the image.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "errors.h"
#include "qpainter_canvas.h"
#include "recording_canvas.h"
#include "report_plot.h"
#include "report_run.h"
#include "report_structures.h"
#include "structure_view.h"
#include "text_file.h"

namespace tools {

// Fonts need a GUI application; the tool never shows a window, so it runs offscreen unless
// the user chose a platform.
void ensureGuiApp() {
  if (QGuiApplication::instance()) return;
  // Standard error carries the viewer's messages only, not Qt's notes about its environment.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
      std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  });
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "quillmark-report";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

int saveImageFile(const std::string& path, bool painted, std::string_view bytes, std::ostream& out,
                  std::ostream& err) {
  try {
    if (!painted) throw results::FileCreateError(path, "the image could not be drawn");
    results::saveTextAtomic(path, bytes);
  } catch (const results::FileCreateError& e) {
    out.flush();
    err << e.what() << '\n';
    return kExitFileError;
  }
  return kExitOk;
}

int runDraw(LoadedSdFile& sd, const ReportOptions& o, std::ostream& out, std::ostream& err) {
  const std::int32_t id = *o.drawId;
  const std::int32_t records = sd.file.recordCount();
  if (id > records)
    throw UsageError("--draw " + std::to_string(id) + ": the SD file has " + std::to_string(records) +
                     (records == 1 ? " record" : " records"));
  std::string msg;
  if (!sd.show(id, msg)) {
    out.flush();
    err << msg << '\n';
    return kExitFileError;
  }
  return drawMolecule(sd.file.molecule(), sd.file.settings(), o, out, err);
}

int drawMolecule(const molview::Molecule& molecule, const molview::DrawSettings& settings,
                 const ReportOptions& o, std::ostream& out, std::ostream& err) {
  ensureGuiApp();
  const QSize size(o.width, o.height);
  const molview::MessageFn toErr = [&err](molview::MessageKind, const std::string& text) {
    err << text << '\n';
  };

  if (o.ops) {
    // Text is measured as on the exported image, so the listed positions are the image's.
    molview::MeasuredRecordingCanvas rec;
    molview::drawStructure(molecule, settings, rec, molview::PixelRect{0, 0, o.width, o.height}, toErr);
    for (const std::string& line : rec.dump(molview::PrimitiveFormat::Listing)) out << line << '\n';
    return kExitOk;
  }

  // Without --ops the options hold an image path.
  const std::string& path = o.image.value();

  // Drawn in memory, then written completely or not at all, PNG and SVG alike: a failed
  // export leaves an older file of that name intact.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  const bool painted =
      o.imageSvg ? molview::writeStructureSvg(molecule, settings, &buffer, size, toErr)
                 : molview::renderStructureImage(molecule, settings, size, toErr).save(&buffer, "PNG");
  const QByteArray& bytes = buffer.data();
  return saveImageFile(path, painted,
                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), out, err);
}

}  // namespace tools
