/*
 * Implements StructureView, which passes loading and record choice to its StructureFile and turns
 * each returned ViewAction into a clear or a repaint. Free functions render a molecule to an
 * image, PNG or SVG without a widget. Each drawing goes through drawStructure on a QPainterCanvas
 * over a white background at 96 dpi. Files are first built in a memory buffer and then handed
 * whole to quillmark::writeFileAtomic. Messages from the file and from drawing reach sink_, modal
 * boxes by default; those from drawing are queued so they arrive after painting.
 */
#include "structure_view.h"

#include <QBuffer>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QSvgGenerator>
#include <algorithm>

#include "atomic_file.h"
#include "qpainter_canvas.h"

namespace molview {

namespace {

void showBox(QWidget* parent, MessageKind kind, const QString& text) {
  QMessageBox box(parent);
  // Kinds other than Warning and Information get no icon; exec blocks until the box is closed.
  box.setIcon(kind == MessageKind::Warning       ? QMessageBox::Warning
              : kind == MessageKind::Information ? QMessageBox::Information
                                                 : QMessageBox::NoIcon);
  box.setText(text);
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

PixelRect clientRect(QSize s) { return {0, 0, s.width(), s.height()}; }

// A white image or SVG of the given size, with the molecule drawn on it unless there is none.
QImage renderOnImage(const Molecule* molecule, const DrawSettings& settings, QSize size,
                     const MessageFn& onMessage) {
  // Opaque RGB32 filled white, at the same 96 dpi used to measure thumbnail captions.
  QImage image(size, QImage::Format_RGB32);
  image.setDotsPerMeterX(kDotsPerMeter96);
  image.setDotsPerMeterY(kDotsPerMeter96);
  image.fill(Qt::white);
  if (molecule) {
    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    drawStructure(*molecule, settings, canvas, clientRect(size), onMessage);
  }
  return image;
}

// The generator names where the SVG goes (a file name or a device).
bool writeSvg(QSvgGenerator& generator, const Molecule* molecule, const DrawSettings& settings, QSize size,
              const MessageFn& onMessage = {}) {
  // The view box matches the size at 96 dpi, so one SVG unit is one pixel, the same scale as the
  // PNG path.
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setResolution(96);
  QPainter painter;
  // If the painter cannot start, false is returned without drawing.
  if (!painter.begin(&generator)) return false;
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  if (molecule) {
    QPainterCanvas canvas(painter);
    drawStructure(*molecule, settings, canvas, clientRect(size), onMessage);
  }
  return painter.end();
}

// Bytes made in memory, written whole or not at all.
bool saveBytes(const QString& path, const QByteArray& bytes) {
  // The failure reason is dropped; callers get only the bool.
  std::string reason;
  return quillmark::writeFileAtomic(
      path.toStdString(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
      reason);
}

bool savePngImage(const QImage& image, const QString& path) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // Encoded in memory first; if encoding fails, nothing is written to the path.
  return image.save(&buffer, "PNG") && saveBytes(path, buffer.data());
}

bool writeSvg(const Molecule* molecule, const DrawSettings& settings, const QString& path, QSize size) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  return writeSvg(generator, molecule, settings, size) && saveBytes(path, buffer.data());
}

}  // namespace

StructureView::StructureView(QWidget* parent) : QWidget(parent) {
  // The drawing writes opaque text on white: keep the whole area white.
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  // Default sink: a modal box parented to the view; setMessageSink replaces it.
  sink_ = [this](MessageKind kind, const QString& text) { showBox(this, kind, text); };
  // Messages from the file go through sink_ at call time, so a later sink also receives them.
  file_.setMessageHandler(
      [this](MessageKind kind, const std::string& text) { sink_(kind, QString::fromStdString(text)); });
}

void StructureView::setMessageSink(MessageSink sink) { sink_ = std::move(sink); }

void StructureView::apply(ViewAction action) {
  // Any other action leaves the widget as it is.
  if (action == ViewAction::ClearArea)
    clearArea();
  else if (action == ViewAction::Invalidate)
    update();
}

void StructureView::loadSdFile(const QString& path) { apply(file_.loadSdFile(path.toStdString())); }

void StructureView::showRecord(int number) {
  // Resets the per-record warning flag and any notice before the new record, so each record can
  // warn once.
  newRecord();
  apply(file_.showRecord(number));
}

void StructureView::showMolecule(const Molecule& molecule) {
  newRecord();
  apply(file_.showMolecule(molecule));
}

void StructureView::showNotice(const QString& text) {
  newRecord();
  notice_ = text;
  // No structure is drawn while the notice shows; the file's index stays reachable.
  file_.showRecord(0);
  update();
}

void StructureView::loadMolfile(const QString& path) {
  newRecord();
  apply(file_.loadMolfile(path.toStdString()));
}

void StructureView::loadMolfileLines(const QStringList& lines) {
  newRecord();
  std::vector<std::string> l;
  l.reserve(static_cast<std::size_t>(lines.size()));
  for (const QString& s : lines) l.push_back(s.toStdString());
  apply(file_.loadMolfileLines(l));
}

void StructureView::clearArea() {
  // repaint runs paintEvent before returning; with the flag set it draws nothing and the white
  // auto-fill stays. The flag is then reset.
  clearOnce_ = true;
  repaint();
  clearOnce_ = false;
}

void StructureView::setBondSpacing(int pixels) {
  // Clamped before narrowing to uint8: 300 becomes kMaxBondSpacing and -4 becomes 0.
  file_.settings().bondSpacing = static_cast<std::uint8_t>(std::clamp<int>(pixels, 0, kMaxBondSpacing));
}

void StructureView::setWedgeWidth(int pixels) {
  file_.settings().wedgeWidth = static_cast<std::uint8_t>(std::clamp<int>(pixels, 0, kMaxWedgeWidth));
}

QStringList StructureView::lines() const {
  QStringList out;
  const TextLines& l = file_.lines();
  out.reserve(l.count());
  for (std::int32_t i = 0; i < l.count(); ++i) {
    const std::string_view s = l[i];
    out << QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
  }
  return out;
}

void StructureView::onDrawMessage(MessageKind kind, const std::string& text) {
  // Only the first warning of each record gets through; other kinds always do.
  if (kind == MessageKind::Warning) {
    if (warnedThisRecord_) return;
    warnedThisRecord_ = true;
  }
  // A modal box must not run inside the paint event: show it once painting is over.
  const QString q = QString::fromStdString(text);
  // Queued, so the sink runs after the current paint event returns.
  QMetaObject::invokeMethod(
      this, [this, kind, q] { sink_(kind, q); }, Qt::QueuedConnection);
}

void StructureView::drawCurrent(Canvas& canvas) {
  drawStructure(file_.molecule(), file_.settings(), canvas, clientRect(size()),
                [this](MessageKind kind, const std::string& text) { onDrawMessage(kind, text); });
}

void StructureView::paintEvent(QPaintEvent*) {
  // Set only during clearArea's synchronous repaint.
  if (clearOnce_) return;
  if (!notice_.isEmpty()) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, notice_);
    return;
  }
  if (!file_.hasStructure()) return;  // the white background shows
  QPainter painter(this);
  QPainterCanvas canvas(painter);
  drawCurrent(canvas);
}

QImage StructureView::renderImage(QSize size) {
  // With no structure the result is a plain white image; warnings go through the same
  // once-per-record filter.
  return renderOnImage(file_.hasStructure() ? &file_.molecule() : nullptr, file_.settings(), size,
                       [this](MessageKind kind, const std::string& text) { onDrawMessage(kind, text); });
}

bool StructureView::savePng(const QString& path, QSize size) { return savePngImage(renderImage(size), path); }

bool StructureView::saveSvg(const QString& path, QSize size) {
  // No message callback is passed, so drawing messages from the SVG export are not shown.
  return writeSvg(file_.hasStructure() ? &file_.molecule() : nullptr, file_.settings(), path, size);
}

QString unreadableSmilesNotice(const QString& id, const std::string& smiles, const std::string& reason) {
  constexpr std::size_t kShown = 60;
  // Keeps at most the first 60 bytes of the SMILES; a 75-byte SMILES shows 60 bytes followed by
  // "...".
  QString text = QString::fromUtf8(smiles.data(), static_cast<qsizetype>(std::min(smiles.size(), kShown)));
  if (smiles.size() > kShown) text += QStringLiteral("...");
  return QStringLiteral("Compound ") + id + QStringLiteral(": the SMILES \"") + text +
         QStringLiteral("\" cannot be read.\n") + QString::fromStdString(reason);
}

QImage renderStructureImage(const Molecule& molecule, const DrawSettings& settings, QSize size,
                            const MessageFn& onMessage) {
  return renderOnImage(&molecule, settings, size, onMessage);
}

bool saveStructurePng(const Molecule& molecule, const DrawSettings& settings, const QString& path,
                      QSize size) {
  return savePngImage(renderStructureImage(molecule, settings, size), path);
}

bool saveStructureSvg(const Molecule& molecule, const DrawSettings& settings, const QString& path,
                      QSize size) {
  return writeSvg(&molecule, settings, path, size);
}

bool writeStructureSvg(const Molecule& molecule, const DrawSettings& settings, QIODevice* device, QSize size,
                       const MessageFn& onMessage) {
  QSvgGenerator generator;
  // Writes straight to the caller's device, which must already be open; no atomic file write
  // happens here.
  generator.setOutputDevice(device);
  return writeSvg(generator, &molecule, settings, size, onMessage);
}

}  // namespace molview
