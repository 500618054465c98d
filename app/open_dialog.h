// An open-file dialog that keeps its settings and the last file chosen between uses.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace app {

class OpenDialog {
public:
  using ExecHook = std::function<bool(OpenDialog&)>;

  QString title() const { return m_title; }
  void setTitle(const QString& title) { m_title = title; }
  // Pairs of a description and a pattern list, all separated by vertical bars.
  QString filter() const { return m_filter; }
  void setFilter(const QString& filter) { m_filter = filter; }
  QString defaultSuffix() const { return m_defaultSuffix; }
  void setDefaultSuffix(const QString& suffix) { m_defaultSuffix = suffix; }
  // The last file name chosen; empty before the first choice.
  QString fileName() const { return m_fileName; }
  void setFileName(const QString& name) { m_fileName = name; }

  // Shows the dialog modally; true when the user confirmed a file.
  bool exec(QWidget* parent);

  // Qt's own form of the filter: one "description (patterns)" entry per pair.
  QStringList nameFilters() const;

  // Tests answer the dialog through this hook instead of a real dialog; empty = real dialog.
  static void setExecHook(ExecHook hook);

private:
  QString m_title;
  QString m_filter;
  QString m_defaultSuffix;
  QString m_fileName;
};

}  // namespace app
