/*
 * Writes a file from bytes made in memory. The caller's writer fills a QBuffer, and only when it
 * succeeds are the bytes handed to the atomic text writer. Widget images take the same path as PNG
 * or SVG.
 */
#include "save_file.h"

#include <QBuffer>
#include <QFileDialog>
#include <QPainter>
#include <QSvgGenerator>
#include <QWidget>

#include "errors.h"
#include "quillmark_app.h"
#include "text_file.h"

namespace app {

bool isSvgName(const QString& path) { return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive); }

bool saveAtomically(const QString& path, const std::function<bool(QIODevice*)>& write) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  const std::string target = path.toStdString();
  try {
    // A writer that reports failure becomes the same error as a failed file creation. Both end in
    // one warning and a false result.
    if (!write(&buffer)) throw results::FileCreateError(target, "the file could not be made");
    const QByteArray& bytes = buffer.data();
    results::saveTextAtomic(target,
                            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return true;
  } catch (const results::FileCreateError& e) {
    showMessage(QString::fromStdString(e.what()), MessageKind::Warning);
    return false;
  }
}

bool saveWidgetImage(QWidget* w, const QString& path) {
  if (!isSvgName(path)) return saveAtomically(path, [w](QIODevice* d) { return w->grab().save(d, "PNG"); });
  return saveAtomically(path, [w](QIODevice* d) {
    QSvgGenerator generator;
    generator.setOutputDevice(d);
    generator.setSize(w->size());
    // With the view box equal to the widget's rectangle, the SVG's coordinates are the widget's
    // own pixels.
    generator.setViewBox(w->rect());
    generator.setResolution(96);
    QPainter painter;
    if (!painter.begin(&generator)) return false;
    w->render(&painter);
    return painter.end();
  });
}

QString askSavePath(QWidget* parent, const QString& title, const QString& filter) {
  return QFileDialog::getSaveFileName(parent, title, QString(), filter);
}

}  // namespace app
