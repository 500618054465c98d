// The scratch folder of a window benchmark: its input files, and the settings the window reads
// and writes, kept out of the user's own.
#pragma once

#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

struct BenchFolder {
  QTemporaryDir dir;
  BenchFolder() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("settings")); }
  // Writes the file `name` in the folder and gives its path; a benchmark without its input stops.
  QString write(const QString& name, const std::string& text) const {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) std::abort();
    f.write(text.data(), static_cast<qint64>(text.size()));
    return path;
  }
};
