/*
 * Forwards every load to FCore and turns the TViewAction it returns into an immediate clear or a
 * scheduled repaint; paintEvent then draws the current record through a QPainter canvas. Messages
 * from the core and from drawing both end in FSink, which by default opens a modal box. Drawing
 * messages are posted queued so no box opens during painting, and warnings are passed on once per
 * record, with NewRecord re-arming that before each show or load. RenderMolImage and SaveMolSvg
 * draw the same model off-screen on a white background.
 */
#include "MolDraw.h"

#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QSvgGenerator>
#include <algorithm>
#include <typeinfo>

#include "qpaintercanvas.h"

namespace molview {

namespace {

void ShowBox(QWidget* Parent, TMsgBoxKind K, const QString& Text) {
  QMessageBox Box(Parent);
  Box.setIcon(K == TMsgBoxKind::Warning       ? QMessageBox::Warning
              : K == TMsgBoxKind::Information ? QMessageBox::Information
                                              : QMessageBox::NoIcon);
  Box.setText(Text);
  Box.setStandardButtons(QMessageBox::Ok);
  Box.exec();
}

TRect ClientRect(QSize S) { return {0, 0, S.width(), S.height()}; }

// Images are made at screen resolution so point sizes give the same pixels as on screen.
constexpr int DotsPerMeter96 = 3780;

}  // namespace

TMol2DView::TMol2DView(QWidget* AOwner) : QWidget(AOwner) {
  // The drawing writes opaque text on white: keep the whole area white.
  QPalette Pal = palette();
  Pal.setColor(QPalette::Window, Qt::white);
  setPalette(Pal);
  setAutoFillBackground(true);
  // Default sink: a modal box owned by this widget; SetMessageSink replaces it.
  FSink = [this](TMsgBoxKind K, const QString& T) { ShowBox(this, K, T); };
  // Core messages that start with the record-limit text become Information boxes; all other core
  // messages are Plain.
  FCore.SetMessageHandler([this](const std::string& T) {
    const QString Q = QString::fromStdString(T);
    FSink(Q.startsWith(QLatin1String("User can load up to")) ? TMsgBoxKind::Information : TMsgBoxKind::Plain, Q);
  });
}

void TMol2DView::SetMessageSink(TMessageSink Sink) { FSink = std::move(Sink); }

void TMol2DView::Apply(TViewAction A) {
  if (A == TViewAction::ClearArea) ClearArea();
  else if (A == TViewAction::Invalidate) update();
}

void TMol2DView::LoadSDFile(const QString& FileName) { Apply(FCore.LoadSDFile(FileName.toStdString())); }

void TMol2DView::ShowMol(int MolNo) {
  NewRecord();
  Apply(FCore.ShowMol(MolNo));
}

void TMol2DView::LoadFromFile(const QString& FileName) {
  NewRecord();
  Apply(FCore.LoadFromFile(FileName.toStdString()));
}

void TMol2DView::LoadFromList(const QStringList& Lines) {
  NewRecord();
  std::vector<std::string> L;
  L.reserve(static_cast<std::size_t>(Lines.size()));
  for (const QString& S : Lines) L.push_back(S.toStdString());
  Apply(FCore.LoadFromList(L));
}

void TMol2DView::ClearArea() {
  // repaint() paints at once, so paintEvent sees the flag, returns early and leaves only the
  // auto-filled white background; the flag is reset so the next update draws again.
  FClearOnce = true;
  repaint();
  FClearOnce = false;
}

void TMol2DView::SetDoubleBoundSpace(int V) {
  // Clamped before narrowing to std::uint8_t, so a negative or large value cannot wrap into a
  // different spacing.
  FCore.SetDoubleBoundSpace(static_cast<std::uint8_t>(std::clamp<int>(V, 0, MaxDTSpace)));
}

void TMol2DView::SetStereoBoundWidth(int V) {
  FCore.SetStereoBoundWidth(static_cast<std::uint8_t>(std::clamp<int>(V, 0, MaxSBWidth)));
}

// Copies the core's text lines out as UTF-8 QStrings, in their order.
QStringList TMol2DView::Lines() const {
  QStringList Out;
  const TTextLines& L = FCore.Lines();
  Out.reserve(L.Count());
  for (std::int32_t I = 0; I < L.Count(); ++I) {
    const std::string_view S = L[I];
    Out << QString::fromUtf8(S.data(), static_cast<qsizetype>(S.size()));
  }
  return Out;
}

void TMol2DView::OnDrawMessage(TDrawMsgKind K, const std::string& Text) {
  if (K == TDrawMsgKind::Warning) {
    // Only the first warning of a record gets through; later ones are dropped until NewRecord
    // runs. Plain messages are never filtered.
    if (FWarnedThisRecord) return;
    FWarnedThisRecord = true;
  }
  // A modal box must not run inside the paint event: show it once painting is over.
  const TMsgBoxKind Box = K == TDrawMsgKind::Warning ? TMsgBoxKind::Warning : TMsgBoxKind::Plain;
  const QString Q = QString::fromStdString(Text);
  // The text is captured by value because the lambda runs after this call returns, once the event
  // loop is back.
  QMetaObject::invokeMethod(this, [this, Box, Q] { FSink(Box, Q); }, Qt::QueuedConnection);
}

void TMol2DView::MoleculeDraw(QObject* Sender, TMolCanvas& Canvas) {
  auto* View = qobject_cast<TMol2DView*>(Sender);
  // Sender is checked at run time: any other QObject, or null, throws instead of drawing.
  if (!View) throw std::bad_cast();
  molview::MoleculeDraw(View->FCore.Model(), Canvas, ClientRect(View->size()),
                        [View](TDrawMsgKind K, const std::string& T) { View->OnDrawMessage(K, T); });
}

void TMol2DView::paintEvent(QPaintEvent*) {
  // Nothing is painted while a clear is in progress or when the core has no record to show.
  if (FClearOnce || !FCore.Display_Something()) return;  // the white background shows
  QPainter P(this);
  TQPainterCanvas C(P);
  MoleculeDraw(this, C);
}

QImage TMol2DView::RenderImage(QSize Size) {
  return RenderMolImage(FCore.Model(), Size, [this](TDrawMsgKind K, const std::string& T) { OnDrawMessage(K, T); });
}

bool TMol2DView::SavePng(const QString& Path, QSize Size) { return RenderImage(Size).save(Path, "PNG"); }

bool TMol2DView::SaveSvg(const QString& Path, QSize Size) { return SaveMolSvg(FCore.Model(), Path, Size); }

QImage RenderMolImage(TMolModel& M, QSize Size, const TDrawMessageFn& Msg) {
  QImage Img(Size, QImage::Format_RGB32);
  // 3780 dots per metre is about 96 per inch, so point-sized fonts come out the same size as on
  // screen.
  Img.setDotsPerMeterX(DotsPerMeter96);
  Img.setDotsPerMeterY(DotsPerMeter96);
  Img.fill(Qt::white);
  // With nothing to display the result is a plain white image of the requested size.
  if (M.Display_Something) {
    QPainter P(&Img);
    TQPainterCanvas C(P);
    MoleculeDraw(M, C, ClientRect(Size), Msg);
  }
  return Img;
}

bool SaveMolPng(TMolModel& M, const QString& Path, QSize Size) {
  // Same rendering as the widget's image but without a message callback, so drawing messages are
  // not reported.
  return RenderMolImage(M, Size).save(Path, "PNG");
}

bool SaveMolSvg(TMolModel& M, const QString& Path, QSize Size) {
  QSvgGenerator Gen;
  Gen.setFileName(Path);
  Gen.setSize(Size);
  Gen.setViewBox(QRect(QPoint(0, 0), Size));
  Gen.setResolution(96);
  QPainter P;
  // If the generator cannot be opened for painting, nothing is drawn and false is returned.
  if (!P.begin(&Gen)) return false;
  P.fillRect(QRect(QPoint(0, 0), Size), Qt::white);
  if (M.Display_Something) {
    TQPainterCanvas C(P);
    MoleculeDraw(M, C, ClientRect(Size));
  }
  // The result is whatever QPainter::end reports for finishing the SVG.
  return P.end();
}

}  // namespace molview
