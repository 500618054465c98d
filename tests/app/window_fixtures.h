// Files and checks the window tests share.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "matrix_grid.h"
#include "session_controller.h"
#include "structure_view.h"

inline void WriteText(const QString& path, const QString& text) {
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  f.write(text.toUtf8());
}

inline QString ReadText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
  return QString::fromUtf8(f.readAll());
}

// n records; record k holds k carbon atoms in a row, so the viewer's atom count names the record.
inline QString SdFile(int n) {
  QString s;
  for (int k = 1; k <= n; ++k) {
    s += QStringLiteral("rec %1\n  test\n\n").arg(k);
    s += QStringLiteral("%1  0  0  0  0  0  0  0  0  0999 V2000\n").arg(k, 3);
    for (int a = 0; a < k; ++a)
      s += QStringLiteral("%1    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n")
               .arg(a * 1.5, 10, 'f', 4);
    s += QStringLiteral("M  END\n$$$$\n");
  }
  return s;
}

// The record the viewer shows, 0 for none.
inline int Shown(const molview::StructureView* v) {
  return v->hasStructure() ? v->file().molecule().atomCount() : 0;
}

// The matrix grid's cell texts, a row at a time, cells joined by '|'.
inline QStringList CellTexts(const app::MatrixGrid& g) {
  QStringList rows;
  for (int r = 0; r < g.rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < g.columnCount(); ++c) cells << g.cellText(c, r);
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

// Two chemical series, alkanols and chlorobenzenes, with SMILES; the model gets every
// chlorobenzene but one wrong.
inline const char* const TwoSeriesTable =
    "id,smiles,y_true,pred\n"
    "a1,CCO,a,a\na2,CCCO,a,a\na3,CCCCO,a,a\na4,CCCCCO,a,a\na5,CC(C)CO,a,a\na6,CCC(C)O,a,a\n"
    "b1,Clc1ccccc1,b,a\nb2,Clc1ccc(Cl)cc1,b,a\nb3,Cc1ccc(Cl)cc1,b,a\nb4,Clc1cccc(Cl)c1,b,a\n"
    "b5,CCc1ccc(Cl)cc1,b,a\nb6,Clc1ccc(Br)cc1,b,b\n";

// A Start of the controller on a CSV table of this text, written into dir as t.csv.
inline bool StartCsv(app::SessionController& controller, const QTemporaryDir& dir, const QString& text) {
  const QString path = dir.filePath(QStringLiteral("t.csv"));
  WriteText(path, text);
  return controller.start([&](results::AnalysisSession& s) {
    std::vector<std::string> lines;
    results::StringsSink sink(lines);
    return s.start(QFile::encodeName(path).toStdString(), results::TableFormat::Csv, std::nullopt, sink);
  });
}
