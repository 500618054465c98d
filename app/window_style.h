// The look the window's panels share: the named fonts, text colours, and controls that show
// only while they can be used.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace app {

inline const QColor kNavy(0, 0, 128);
inline const QColor kMaroon(128, 0, 0);

// The named font where the system has it, else its Liberation twin; pixelSize 0 keeps the size.
QFont namedFont(const QString& name, const QString& twin, int pixelSize, bool bold,
                QFont::StyleHint hint = QFont::SansSerif);
// The "MS Sans Serif" of the form's labels and grid.
QFont formFont(int pixelSize, bool bold);
void setTextColor(QWidget* w, const QColor& c);
// Shown and enabled together: a control the user cannot use is not on screen.
void showEnabled(QWidget* w, bool on);

}  // namespace app
