#include "unitopendialog.h"

#include <QFileDialog>
#include <QFileInfo>

std::function<bool(TOpenDialog&)> TOpenDialog::ExecuteHook;

QStringList TOpenDialog::NameFilters() const {
  QStringList out;
  const QStringList parts = Filter.split(QLatin1Char('|'));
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

bool TOpenDialog::Execute(QWidget* parent) {
  if (ExecuteHook) return ExecuteHook(*this);
  QFileDialog dlg(parent, Title);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setNameFilters(NameFilters());
  QString ext = DefaultExt;
  if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
  dlg.setDefaultSuffix(ext);
  if (!FileName.isEmpty()) dlg.selectFile(FileName);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
  FileName = dlg.selectedFiles().first();
  return true;
}
