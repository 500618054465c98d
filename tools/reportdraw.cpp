// --draw: one record through the viewer's paint pipeline, onto an image or as a list of
// drawing operations. Text is measured with the same fonts either way, so the listed
// positions are those of the image.
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "qpainter_canvas.h"
#include "recording_canvas.h"
#include "reportmol.h"
#include "reportrun.h"
#include "structure_view.h"

namespace qmreport {

namespace {

// Fonts need a GUI application; the tool never shows a window, so it runs offscreen unless
// the user chose a platform.
void EnsureGuiApp() {
  if (QGuiApplication::instance()) return;
  // Standard error carries the viewer's messages only, not Qt's notes about its environment.
  qInstallMessageHandler([](QtMsgType T, const QMessageLogContext&, const QString& M) {
    if (T == QtCriticalMsg || T == QtFatalMsg) std::fprintf(stderr, "%s\n", M.toLocal8Bit().constData());
  });
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int Argc = 1;
  static char Name[] = "quillmark-report";
  static char* Argv[] = {Name, nullptr};
  static QGuiApplication App(Argc, Argv);
}

std::string SystemReason() { return std::strerror(errno); }

int FileCreateError(const std::string& Path, const QString& Why, std::ostream& Err) {
  Err << "Unable to create file \"" << Path << "\": " << Why.toStdString() << '\n';
  return ExitFileError;
}

}  // namespace

int RunDraw(TStructureFile& Sd, const TReportOptions& O, std::ostream& Out, std::ostream& Err) {
  const std::int32_t Id = *O.DrawId;
  const std::int32_t Records = Sd.Core.recordCount();
  if (Id > Records)
    throw TUsageError("--draw " + std::to_string(Id) + ": the SD file has " + std::to_string(Records) +
                      (Records == 1 ? " record" : " records"));
  std::string Msg;
  if (!Sd.Show(Id, Msg)) {
    Out.flush();
    Err << Msg << '\n';
    return ExitFileError;
  }
  EnsureGuiApp();
  const molview::Molecule& M = Sd.Core.molecule();
  const molview::DrawSettings& Settings = Sd.Core.settings();
  const QSize Size(O.Width, O.Height);
  const molview::MessageFn ToErr = [&Err](molview::MessageKind, const std::string& T) { Err << T << '\n'; };

  if (O.Ops) {
    // Text is measured as on the exported image, so the listed positions are the image's.
    molview::MeasuredRecordingCanvas Rec;
    molview::drawStructure(M, Settings, Rec, molview::PixelRect{0, 0, O.Width, O.Height}, ToErr);
    for (const std::string& Line : Rec.dump(molview::PrimitiveFormat::Listing)) Out << Line << '\n';
    return ExitOk;
  }

  // Without --ops the options hold an image path.
  const std::string& Path = O.Image.value();

  if (!O.ImageSvg) {
    // Written completely or not at all: a failed export leaves an older file of that name intact.
    const QImage Img = molview::renderStructureImage(M, Settings, Size, ToErr);
    QSaveFile File(QString::fromStdString(Path));
    if (!File.open(QIODevice::WriteOnly) || !Img.save(&File, "PNG") || !File.commit())
      return FileCreateError(Path, File.errorString(), Err);
    return ExitOk;
  }
  // The SVG export writes to a path of its own; it goes to a temporary name beside the target
  // first, for the same reason.
  const std::string Temp = Path + ".part" + std::to_string(getpid());
  if (!molview::saveStructureSvg(M, Settings, QString::fromStdString(Temp), Size)) {
    const std::string Why = SystemReason();
    std::remove(Temp.c_str());
    return FileCreateError(Path, QString::fromStdString(Why), Err);
  }
  if (std::rename(Temp.c_str(), Path.c_str()) != 0) {
    const std::string Why = SystemReason();
    std::remove(Temp.c_str());
    return FileCreateError(Path, QString::fromStdString(Why), Err);
  }
  return ExitOk;
}

}  // namespace qmreport
