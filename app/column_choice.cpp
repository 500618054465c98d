/*
 * Keeps, per table path and for this object's life, the columns the user chose in ColumnDialog and
 * the positive class picked for a binary table, and hands them to AnalysisSession before each
 * start. start retries the session's start in a loop, catching the header and positive-class
 * errors and asking the user about each at most once. The on-demand action reads the header itself
 * and, on OK, calls the window's start callback. The positive class is asked through a
 * process-wide hook when one is set, else through an input dialog.
 */
#include "column_choice.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QStringList>

#include "column_dialog.h"
#include "quillmark_app.h"

namespace app {

namespace {
// Decodes the path with the local file-name encoding and keeps only its last part:
// "/data/run/set.csv" gives "set.csv".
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
  return csvColumnsOf(it->second.header, it->second.roles, it->second.probabilities);
}

namespace {
// A function-local static: one hook for the whole process, shared by every ColumnChoice, empty
// until setPositiveHook.
ColumnChoice::PositiveHook& positiveHook() {
  static ColumnChoice::PositiveHook hook;
  return hook;
}
}  // namespace

void ColumnChoice::setPositiveHook(PositiveHook hook) { positiveHook() = std::move(hook); }

results::CsvColumns ColumnChoice::columnsFor(const std::string& path) const {
  // Without a kept choice the default CsvColumns are used; a picked positive class is laid over
  // either way.
  results::CsvColumns c = choiceFor(path).value_or(results::CsvColumns{});
  if (const auto it = m_positive.find(path); it != m_positive.end()) c.positive = it->second;
  return c;
}

bool ColumnChoice::askPositive(const std::string& path, const results::PositiveClassError& e) {
  QStringList labels;
  for (const std::string& l : e.labels()) labels << QString::fromStdString(l);
  std::optional<std::string> chosen;
  if (positiveHook()) {
    // The hook answers in place of the dialog; its none stands for Cancel.
    chosen = positiveHook()(labels);
  } else {
    bool ok = false;
    // A fixed list with the first label preselected; ok stays false on Cancel.
    const QString label = QInputDialog::getItem(
        m_window, QStringLiteral("Positive class"),
        QStringLiteral("The table's one probability column is P(positive) of a binary table.\n"
                       "Which class is positive?"),
        labels, 0, false, &ok);
    if (ok) chosen = label.toStdString();
  }
  if (!chosen) return false;
  // A later pick for the same path replaces the earlier one.
  m_positive[path] = *chosen;
  return true;
}

bool ColumnChoice::start(results::AnalysisSession& session, const std::string& path,
                         std::optional<results::TableFormat> format,
                         const std::optional<std::string>& structureChoice, results::LineSink& out) {
  // Each question at most once: the dialog for a header the reader cannot map, then the
  // positive class; a failure after that (the file changed meanwhile) is shown as any reader error.
  bool askedColumns = false, askedPositive = false;
  // Leaves only by return or rethrow: e.g. a header error answered OK, then a positive-class error
  // answered, then a third error of either kind is rethrown, so start runs at most three times.
  for (;;) {
    // Recomputed on each pass so a retry uses the choice or class just made.
    session.setCsvColumns(columnsFor(path));
    try {
      return session.start(path, format, structureChoice, out, &out);
    } catch (const results::CsvHeaderError& e) {
      // The dialog opens preset from detection, with the reader's message shown.
      if (askedColumns ||
          !choose(path, e.header(), results::detectCsvRoles(e.header()), QString::fromUtf8(e.what())))
        throw;
      askedColumns = true;
    } catch (const results::PositiveClassError& e) {
      if (askedPositive || !askPositive(path, e)) throw;
      askedPositive = true;
    }
  }
}

bool ColumnChoice::choose(const std::string& path, const std::vector<std::string>& header,
                          const results::CsvRoles& preset, const QString& message) {
  ColumnDialog dialog(displayName(path), header, preset, message, m_window);
  // The earlier probability names are offered, comma-joined, only while the header is unchanged.
  if (const auto it = m_choices.find(path); it != m_choices.end() && it->second.header == header) {
    QStringList names;
    for (const std::string& n : it->second.probabilities) names << QString::fromStdString(n);
    dialog.probabilityEdit->setText(names.join(QStringLiteral(", ")));
  }
  if (!dialog.ask()) return false;
  // OK replaces any earlier choice for this path.
  m_choices[path] = {header, dialog.roles(), dialog.probabilityNames()};
  return true;
}

void ColumnChoice::chooseOnDemand() {
  const std::string path = m_tablePath();
  // An empty path or a table of another format gets the message and no dialog.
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
  // Start runs only on OK; Cancel leaves any earlier choice in place.
  if (choose(path, header, preset, {})) m_start();
}

}  // namespace app
