// An open-file dialog that keeps its settings and the last file chosen between uses.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

class TOpenDialog {
public:
  QString Title;
  // Pairs of a description and a pattern list, all separated by vertical bars.
  QString Filter;
  QString DefaultExt;
  // The last file name chosen; empty before the first choice.
  QString FileName;

  // Shows the dialog modally; true when the user confirmed a file.
  bool Execute(QWidget* parent);

  // Qt's own form of the filter: one "description (patterns)" entry per pair.
  QStringList NameFilters() const;

  // Tests answer the dialog through this hook instead of a real dialog.
  static std::function<bool(TOpenDialog&)> ExecuteHook;
};
