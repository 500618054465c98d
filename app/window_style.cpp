/*
 * Helpers for the shared look of the window: fonts with a fallback family, a text colour for
 * labels and buttons, and controls that are shown only while they are enabled.
 */
#include "window_style.h"

#include <QPalette>
#include <QWidget>

namespace app {

QFont namedFont(const QString& name, const QString& twin, int pixelSize, bool bold, QFont::StyleHint hint) {
  QFont f;
  f.setFamilies({name, twin});
  f.setStyleHint(hint);
  // Any size of 0 or less keeps the default size.
  if (pixelSize > 0) f.setPixelSize(pixelSize);
  f.setBold(bold);
  return f;
}

QFont formFont(int pixelSize, bool bold) {
  return namedFont(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), pixelSize, bold);
}

void setTextColor(QWidget* w, const QColor& c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, c);
  // Both roles are set, so labels and buttons both take the colour.
  pal.setColor(QPalette::ButtonText, c);
  w->setPalette(pal);
}

void showEnabled(QWidget* w, bool on) {
  w->setEnabled(on);
  w->setVisible(on);
}

}  // namespace app
