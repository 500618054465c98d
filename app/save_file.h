// Files the window writes from what it shows (grid, curves, memo): made in memory, then put in
// place by the one atomic writer, so a failed save leaves the previous file untouched.
#pragma once

#include <QString>
#include <functional>

class QIODevice;
class QWidget;

namespace app {

// write fills the device; false (with a warning shown) when it fails or the file cannot be made.
bool saveAtomically(const QString& path, const std::function<bool(QIODevice*)>& write);
// The widget as drawn: SVG for a name ending in .svg, else PNG.
bool saveWidgetImage(QWidget* widget, const QString& path);
bool isSvgName(const QString& path);
// The save dialog; empty when cancelled.
QString askSavePath(QWidget* parent, const QString& title, const QString& filter);

}  // namespace app
