#include "open_dialog.h"

#include <QFileDialog>

namespace app {

namespace {
OpenDialog::ExecHook& execHook() {
  static OpenDialog::ExecHook hook;
  return hook;
}
}  // namespace

void OpenDialog::setExecHook(ExecHook hook) { execHook() = std::move(hook); }

QStringList OpenDialog::nameFilters() const {
  QStringList out;
  const QStringList parts = m_filter.split(QLatin1Char('|'));
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i].trimmed();
    // The description may already name a pattern in brackets; Qt reads the patterns from the last
    // bracket, so that one is replaced by the full list.
    if (desc.endsWith(QLatin1Char(')'))) {
      const qsizetype open = desc.lastIndexOf(QLatin1Char('('));
      if (open >= 0) desc = desc.left(open).trimmed();
    }
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    out << desc + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return out;
}

bool OpenDialog::exec(QWidget* parent) {
  if (execHook()) return execHook()(*this);
  QFileDialog dlg(parent, m_title);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setNameFilters(nameFilters());
  QString ext = m_defaultSuffix;
  if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
  dlg.setDefaultSuffix(ext);
  if (!m_fileName.isEmpty()) dlg.selectFile(m_fileName);
  const int answer = dlg.exec();
  // Without a window manager nothing gives the window its activation back, and its keys (F5)
  // would stay dead until a click.
  if (parent) parent->window()->activateWindow();
  if (answer != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
  m_fileName = dlg.selectedFiles().first();
  return true;
}

}  // namespace app
