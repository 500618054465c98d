#include "column_choice.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

#include "column_dialog.h"
#include "quillmark_app.h"

namespace app {

namespace {
QString displayName(const std::string& path) {
  return QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName();
}
}  // namespace

ColumnChoice::ColumnChoice(QWidget* window, std::function<std::string()> tablePath,
                           std::function<void()> start)
    : QObject(window), m_window(window), m_tablePath(std::move(tablePath)), m_start(std::move(start)) {
  columnsAction = new QAction(QStringLiteral("Columns..."), this);
  columnsAction->setObjectName(QStringLiteral("columnsAction"));
  connect(columnsAction, &QAction::triggered, this, [this] { runHandler([this] { chooseOnDemand(); }); });
}

std::optional<results::CsvColumns> ColumnChoice::choiceFor(const std::string& path) const {
  const auto it = m_choices.find(path);
  if (it == m_choices.end()) return std::nullopt;
  return csvColumnsOf(it->second.header, it->second.roles);
}

bool ColumnChoice::start(results::AnalysisSession& session, const std::string& path,
                         std::optional<results::TableFormat> format,
                         const std::optional<std::string>& structureChoice, results::LineSink& out) {
  session.setCsvColumns(choiceFor(path).value_or(results::CsvColumns{}));
  try {
    return session.start(path, format, structureChoice, out, &out);
  } catch (const results::CsvHeaderError& e) {
    if (!choose(path, e.header(), results::detectCsvRoles(e.header()), QString::fromUtf8(e.what()))) throw;
  }
  session.setCsvColumns(*choiceFor(path));
  // A second failure (the file changed meanwhile) is shown as any reader error.
  return session.start(path, format, structureChoice, out, &out);
}

bool ColumnChoice::choose(const std::string& path, const std::vector<std::string>& header,
                          const results::CsvRoles& preset, const QString& message) {
  ColumnDialog dialog(displayName(path), header, preset, message, m_window);
  if (!dialog.ask()) return false;
  m_choices[path] = {header, dialog.roles()};
  return true;
}

void ColumnChoice::chooseOnDemand() {
  const std::string path = m_tablePath();
  if (path.empty() || results::tableFormatOf(path) != results::TableFormat::Csv) {
    showMessage(
        QStringLiteral("Columns are chosen for a CSV/TSV table (*.csv *.tsv *.tab); choose one first."));
    return;
  }
  const std::vector<std::string> header = results::readCsvHeader(path);
  if (header.empty()) {
    showMessage(QStringLiteral("The table ") + displayName(path) + QStringLiteral(" has no header line."));
    return;
  }
  // The earlier choice while the header is the same, else what detection finds.
  const auto it = m_choices.find(path);
  const results::CsvRoles preset = it != m_choices.end() && it->second.header == header
                                       ? it->second.roles
                                       : results::detectCsvRoles(header);
  if (choose(path, header, preset, {})) m_start();
}

}  // namespace app
