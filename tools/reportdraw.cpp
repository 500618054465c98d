// --draw: one record through the viewer's paint pipeline, onto an image or as a list of
// drawing operations. Text is measured with the same fonts either way, so the listed
// positions are those of the image.
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "MolDraw.h"
#include "drawsteps.h"
#include "qpaintercanvas.h"
#include "reccanvas.h"
#include "reportmol.h"
#include "report_run.h"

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

// Records the drawing, but measures text like the image canvas it stands in for.
class TMeasuredRecCanvas : public molview::TRecCanvas {
public:
  explicit TMeasuredRecCanvas(molview::TMolCanvas& Metrics) : FMetrics(Metrics) {}
  std::int32_t TextWidth(const std::string& Text) override {
    FMetrics.Font = Font;
    return FMetrics.TextWidth(Text);
  }
  std::int32_t TextHeight(const std::string& Text) override {
    FMetrics.Font = Font;
    return FMetrics.TextHeight(Text);
  }

private:
  molview::TMolCanvas& FMetrics;
};

std::string HexColor(molview::TColor C) {
  char B[8];
  std::snprintf(B, sizeof B, "#%02x%02x%02x", C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
  return B;
}

const char* StyleName(molview::TPenStyle S) {
  switch (S) {
    case molview::TPenStyle::psSolid: return "solid";
    case molview::TPenStyle::psDot: return "dot";
    case molview::TPenStyle::psDashDot: return "dashdot";
    case molview::TPenStyle::psDashDotDot: return "dashdotdot";
  }
  return "solid";
}

std::string Quoted(const std::string& T) {
  std::string S = "\"";
  for (char C : T) {
    if (C == '"' || C == '\\') S += '\\';
    S += C;
  }
  return S + '"';
}

void PrintOp(const molview::TPrimitive& P, std::ostream& Out) {
  const auto& Pt = P.Pts;
  switch (P.Kind) {
    case molview::TPrimKind::Line:
      Out << "line " << Pt[0].X << ' ' << Pt[0].Y << ' ' << Pt[1].X << ' ' << Pt[1].Y << ' '
          << HexColor(P.Pen.Color) << ' ' << P.Pen.Width << ' ' << StyleName(P.Pen.Style) << '\n';
      break;
    case molview::TPrimKind::Polygon:
      Out << "polygon";
      for (const auto& Q : Pt) Out << ' ' << Q.X << ' ' << Q.Y;
      Out << ' ' << HexColor(P.Pen.Color) << ' ' << HexColor(P.Brush.Color) << '\n';
      break;
    case molview::TPrimKind::FillRect:
      // The pipeline fills nothing today; listed rather than hidden should that change.
      Out << "rect " << Pt[0].X << ' ' << Pt[0].Y << ' ' << Pt[1].X << ' ' << Pt[1].Y << ' '
          << HexColor(P.Brush.Color) << '\n';
      break;
    case molview::TPrimKind::Text:
      Out << "text " << Pt[0].X << ' ' << Pt[0].Y << ' ' << HexColor(P.Font.Color) << ' ' << P.Font.Size << ' '
          << Quoted(P.Text) << '\n';
      break;
  }
}

std::string SystemReason() { return std::strerror(errno); }

int FileCreateError(const std::string& Path, const QString& Why, std::ostream& Err) {
  Err << "Unable to create file \"" << Path << "\": " << Why.toStdString() << '\n';
  return kExitFileError;
}

}  // namespace

int RunDraw(TStructureFile& Sd, const ReportOptions& O, std::ostream& Out, std::ostream& Err) {
  const std::int32_t Id = *O.drawId;
  if (Id > Sd.Core.TotalMols())
    throw UsageError("--draw " + std::to_string(Id) + ": the SD file has " + std::to_string(Sd.Core.TotalMols()) +
                      (Sd.Core.TotalMols() == 1 ? " record" : " records"));
  std::string Msg;
  if (!Sd.Show(Id, Msg)) {
    Out.flush();
    Err << Msg << '\n';
    return kExitFileError;
  }
  EnsureGuiApp();
  molview::TMolModel& M = Sd.Core.Model();
  const QSize Size(O.width, O.height);
  const molview::TDrawMessageFn ToErr = [&Err](molview::TDrawMsgKind, const std::string& T) { Err << T << '\n'; };
  const std::string& Path = *O.image;

  if (O.ops) {
    // The exported image is the canvas whose text metrics the listing takes.
    QImage Img = molview::RenderMolImage(M, Size);
    QPainter P(&Img);
    molview::TQPainterCanvas Metrics(P);
    TMeasuredRecCanvas Rec(Metrics);
    molview::MoleculeDraw(M, Rec, molview::TRect{0, 0, O.width, O.height}, ToErr);
    for (const auto& Prim : Rec.Prims) PrintOp(Prim, Out);
    return kExitOk;
  }

  if (!O.imageSvg) {
    // Written completely or not at all: a failed export leaves an older file of that name intact.
    const QImage Img = molview::RenderMolImage(M, Size, ToErr);
    QSaveFile File(QString::fromStdString(Path));
    if (!File.open(QIODevice::WriteOnly) || !Img.save(&File, "PNG") || !File.commit())
      return FileCreateError(Path, File.errorString(), Err);
    return kExitOk;
  }
  // The SVG export writes to a path of its own; it goes to a temporary name beside the target
  // first, for the same reason.
  const std::string Temp = Path + ".part" + std::to_string(getpid());
  if (!molview::SaveMolSvg(M, QString::fromStdString(Temp), Size)) {
    const std::string Why = SystemReason();
    std::remove(Temp.c_str());
    return FileCreateError(Path, QString::fromStdString(Why), Err);
  }
  if (std::rename(Temp.c_str(), Path.c_str()) != 0) {
    const std::string Why = SystemReason();
    std::remove(Temp.c_str());
    return FileCreateError(Path, QString::fromStdString(Why), Err);
  }
  return kExitOk;
}

}  // namespace qmreport
