/*
 * Draws on a QPainter through the TMolCanvas interface, turning the canvas's Pen, Brush and Font
 * fields into Qt objects at each drawing call. Drawing text and measuring it share Metrics().
 * Metrics() keeps one QFont and QFontMetrics per font name and size, and leaves FCurrent on the
 * entry for the current Font. TextOut depends on that order: it calls Metrics() first and only
 * then sets FCurrent's font on the painter.
 */
#include "qpaintercanvas.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <map>

namespace molview {

// Red is in the low byte, green in the next, blue in the third; higher bits are ignored.
QColor ToQColor(TColor C) { return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }

QString ResolveFontFamily(const std::string& Name) {
  // Asking the font database costs a fontconfig query; the answer does not change while we run.
  thread_local std::map<std::string, QString> Known;
  auto It = Known.find(Name);
  if (It != Known.end()) return It->second;
  QString N = QString::fromStdString(Name);
  // Only this one family is replaced, and only where the system lacks it.
  if (N == QLatin1String("Times New Roman") && !QFontDatabase::hasFamily(N))
    N = QStringLiteral("Liberation Serif");
  Known.emplace(Name, N);
  return N;
}

static Qt::PenStyle ToQt(TPenStyle S) {
  switch (S) {
    case TPenStyle::psSolid: return Qt::SolidLine;
    case TPenStyle::psDot: return Qt::DotLine;
    case TPenStyle::psDashDot: return Qt::DashDotLine;
    case TPenStyle::psDashDotDot: return Qt::DashDotDotLine;
  }
  // This is reached only for a value outside the four named styles.
  return Qt::SolidLine;
}

TQPainterCanvas::TQPainterCanvas(QPainter& P) : FP(P) {
  // With antialiasing off, one-pixel lines stay on whole pixels, while text stays smooth.
  FP.setRenderHint(QPainter::Antialiasing, false);
  FP.setRenderHint(QPainter::TextAntialiasing, true);
}

void TQPainterCanvas::ApplyPen() {
  QPen Q(ToQColor(Pen.Color));
  // Widths below 1 draw one pixel, and round caps are used only for pens wider than one pixel.
  Q.setWidth(Pen.Width < 1 ? 1 : Pen.Width);
  Q.setStyle(ToQt(Pen.Style));
  Q.setCapStyle(Pen.Width > 1 ? Qt::RoundCap : Qt::SquareCap);
  Q.setJoinStyle(Qt::MiterJoin);
  FP.setPen(Q);
  // pmCopy is the only mode the drawing uses.
  FP.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TQPainterCanvas::ApplyBrush() {
  // A brush that is not solid leaves polygons unfilled.
  if (Brush.Style == TBrushStyle::bsSolid)
    FP.setBrush(ToQColor(Brush.Color));
  else
    FP.setBrush(Qt::NoBrush);
}

// This draws nothing; it only sets where the next LineTo starts.
void TQPainterCanvas::MoveTo(std::int32_t X, std::int32_t Y) { FPos = QPoint(X, Y); }

void TQPainterCanvas::LineTo(std::int32_t X, std::int32_t Y) {
  ApplyPen();
  QPoint To(X, Y);
  FP.drawLine(FPos, To);
  // The next LineTo continues from this point.
  FPos = To;
}

void TQPainterCanvas::Polygon(const TPixPoint (&P)[3]) {
  ApplyPen();
  ApplyBrush();
  QPolygon Q;
  Q << QPoint(P[0].X, P[0].Y) << QPoint(P[1].X, P[1].Y) << QPoint(P[2].X, P[2].Y);
  FP.drawPolygon(Q);
}

void TQPainterCanvas::FillRect(const TPixRect& R) {
  // Without a solid brush the call draws nothing.
  if (Brush.Style != TBrushStyle::bsSolid) return;
  // Right and Bottom are exclusive: Left 2 and Right 5 fill three columns, x 2 to 4.
  FP.fillRect(QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top), ToQColor(Brush.Color));
}

const QFontMetrics& TQPainterCanvas::Metrics() {
  // This is the fast path for the font that is already current.
  if (FCurrent && FCurrent->Name == Font.Name && FCurrent->Size == Font.Size) return FCurrent->Metrics;
  for (auto& E : FFonts)
    if (E.Name == Font.Name && E.Size == Font.Size) {
      FCurrent = &E;
      return E.Metrics;
    }
  QFont F(ResolveFontFamily(Font.Name));
  // Sizes of zero or less build a 1-point font, but the entry keys on the size given.
  F.setPointSize(Font.Size > 0 ? Font.Size : 1);
  F.setBold(false);
  F.setItalic(false);
  // Metrics are taken for the painter's device, so pixel values follow its resolution. Appending
  // to the deque keeps FCurrent and the addresses of earlier entries valid.
  FFonts.push_back({Font.Name, Font.Size, F, QFontMetrics(F, FP.device())});
  FCurrent = &FFonts.back();
  return FCurrent->Metrics;
}

void TQPainterCanvas::TextOut(std::int32_t X, std::int32_t Y, const std::string& Text) {
  const QString S = QString::fromStdString(Text);
  const QFontMetrics& M = Metrics();
  // Opaque text: the cell under the text takes the brush colour, blanking bond ends.
  if (Brush.Style == TBrushStyle::bsSolid)
    FP.fillRect(QRect(X, Y, M.horizontalAdvance(S), M.height()), ToQColor(Brush.Color));
  // FCurrent was set for this Font by the Metrics() call above. With the baseline at Y plus the
  // ascent, the top of the text cell lands at Y.
  FP.setFont(FCurrent->Font);
  FP.setPen(ToQColor(Font.Color));
  FP.drawText(QPoint(X, Y + M.ascent()), S);
}

std::int32_t TQPainterCanvas::TextWidth(const std::string& Text) {
  return Metrics().horizontalAdvance(QString::fromStdString(Text));
}

// The height depends on the font alone.
std::int32_t TQPainterCanvas::TextHeight(const std::string&) { return Metrics().height(); }

}  // namespace molview
