/*
 * Places the table and structure file boxes and their browse buttons on a host widget, and checks
 * each choice before announcing it. A table arrives by browsing, dropping, the recent menu or a
 * path, and each way passes through checkTable. checkTable emits tableAccepted for a file of a
 * known table format and otherwise shows an error. A structure file is remembered with the table
 * it was chosen for and is reset when another table is accepted. Recent tables and the window
 * geometry persist through QSettings.
 */
#include "file_chooser.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QUrl>
#include <memory>

#include "column_choice.h"
#include "quillmark_app.h"
#include "table_readers.h"

namespace app {

namespace {
const QString kStructurePlaceholder = QStringLiteral("Select an SDF file...");
constexpr int kRecentCount = 10;
const QString kRecentKey = QStringLiteral("recentTables");
const QString kGeometryKey = QStringLiteral("window/geometry");

// Tests point QSettings' user scope at a folder of their own.
std::unique_ptr<QSettings> openSettings() {
  // A fresh settings object per call; every reader and writer here uses the same format, scope and
  // names.
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillmark"),
                                     QStringLiteral("quillmark"));
}

// Converts to the file system's 8-bit encoding for the reader's std::string paths.
std::string toPath(const QString& s) { return QFile::encodeName(s).toStdString(); }

// Folders do not count as files: an empty or folder name means no file.
bool isFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

}  // namespace

FileChooser::FileChooser(QWidget* host) : QObject(host), m_host(host) {
  m_tableEdit = new QLineEdit(QStringLiteral("Select a data TXT file..."), host);
  m_tableEdit->setGeometry(8, 8, 382, 25);
  m_tableBrowse = new QPushButton(QStringLiteral("..."), host);
  m_tableBrowse->setGeometry(396, 8, 34, 25);
  m_structureEdit = new QLineEdit(kStructurePlaceholder, host);
  m_structureEdit->setGeometry(8, 48, 382, 25);
  m_structureBrowse = new QPushButton(QStringLiteral("..."), host);
  m_structureBrowse->setGeometry(396, 48, 34, 25);
  m_tableEdit->setObjectName(QStringLiteral("tableEdit"));
  m_tableBrowse->setObjectName(QStringLiteral("tableBrowseButton"));
  m_structureEdit->setObjectName(QStringLiteral("structureEdit"));
  m_structureBrowse->setObjectName(QStringLiteral("structureBrowseButton"));

  m_tableDialog.setTitle(QStringLiteral("Select TXT or SDF file"));
  m_tableDialog.setDefaultSuffix(QStringLiteral(".txt"));
  m_tableDialog.setFilter(QStringLiteral(
      "txt Files (*.txt)|*.txt;*.TXT|Weka output (*.out)|*.out;*.OUT|CSV/TSV tables (*.csv *.tsv "
      "*.tab)|*.csv;*.tsv;*.tab|All|*"));
  m_structureDialog.setTitle(QStringLiteral("Select TXT or SDF file"));
  m_structureDialog.setDefaultSuffix(QStringLiteral(".txt"));
  m_structureDialog.setFilter(QStringLiteral("SDF Files (*.sdf)|*.sdf;*.SDF|All|*"));

  m_columns = new ColumnChoice(
      host, [this] { return toPath(m_tableDialog.fileName()); }, [this] { emit startRequested(); });

  connect(m_tableBrowse, &QPushButton::clicked, this, [this] { runHandler([&] { browseTable(); }); });
  connect(m_structureBrowse, &QPushButton::clicked, this,
          [this] { runHandler([&] { browseStructures(); }); });
  // Right-clicking either the table box or its button rebuilds the recent menu from the settings
  // before showing it.
  for (QWidget* w : std::initializer_list<QWidget*>{m_tableBrowse, m_tableEdit}) {
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& p) {
      refreshRecentMenu();
      m_recentMenu->popup(w->mapToGlobal(p));
    });
  }
}

QString FileChooser::notTableMessage(const QString& name) {
  const QString lower = name.toLower();
  // The check is case-insensitive, so "MOL.SDF" also gets the structure-box hint.
  if (lower.endsWith(QLatin1String(".sdf")) || lower.endsWith(QLatin1String(".sd")) ||
      lower.endsWith(QLatin1String(".mol")))
    return QStringLiteral("ERROR: File ") + name +
           QStringLiteral(": this is a structure file: choose it in the structure box.");
  return QStringLiteral("ERROR: File ") + name + QStringLiteral(" does not exist or is not of type TXT.");
}

std::optional<std::string> FileChooser::structureChoice() const {
  if (m_structureEdit->text() == kStructurePlaceholder) return std::nullopt;
  return toPath(m_structureEdit->text());
}

void FileChooser::showStructureFile(const QString& path) {
  m_structureEdit->setText(path);
  // Ties the structure file to the current table, so checkTable can clear it when a different
  // table is accepted.
  m_structureTable = tablePath();
}

void FileChooser::browseTable() {
  if (m_tableDialog.exec(m_host)) m_tableEdit->setText(m_tableDialog.fileName());
  // Cancelling checks the last file chosen again.
  checkTable();
}

void FileChooser::checkTable() {
  const QString name = m_tableDialog.fileName();
  if (isFile(name) && results::tableFormatOf(toPath(name))) {
    // A structure file chosen for another table is dropped, so a new table never opens with the
    // old structures.
    if (!m_structureTable.isEmpty() && m_structureTable != name) {
      m_structureEdit->setText(kStructurePlaceholder);
      m_structureTable.clear();
    }
    emit tableAccepted();
  }
  else
    showMessage(notTableMessage(name));
}

void FileChooser::browseStructures() {
  if (m_structureDialog.exec(m_host)) {
    m_structureEdit->setText(m_structureDialog.fileName());
    m_structureTable = tablePath();
  }
  const QString name = m_structureDialog.fileName();
  // A missing structure file only warns; the box keeps its text.
  if (!isFile(name))
    showMessage(QStringLiteral("Warning: File ") + name + QStringLiteral(" does not exist."));
}

bool FileChooser::chooseTable(const QString& path) {
  m_tableDialog.setFileName(path);
  m_tableEdit->setText(path);
  checkTable();
  // Repeats checkTable's test, because checkTable reports only by signal or message.
  return isFile(path) && results::tableFormatOf(toPath(path));
}

bool FileChooser::chooseStructures(const QString& path) {
  m_structureDialog.setFileName(path);
  m_structureEdit->setText(path);
  m_structureTable = tablePath();
  // The name stays in the box even when the file does not exist; only the result and the warning
  // tell.
  if (QFileInfo(path).isFile()) return true;
  showMessage(QStringLiteral("Warning: File ") + path + QStringLiteral(" does not exist."));
  return false;
}

void FileChooser::chooseDropped(const QList<QUrl>& urls) {
  // The table first: an SD file dropped with it goes with it.
  QStringList tables, others;
  // Non-local URLs are skipped; any path of a known table format counts as a table, and every
  // other local file as a structure file.
  for (const QUrl& url : urls)
    if (url.isLocalFile()) (results::tableFormatOf(toPath(url.toLocalFile())) ? tables : others) << url.toLocalFile();
  for (const QString& path : tables) chooseTable(path);
  for (const QString& path : others) chooseStructures(path);
}

QStringList FileChooser::recentTables() const { return openSettings()->value(kRecentKey).toStringList(); }

void FileChooser::rememberTable(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList recent = recentTables();
  // Absolute paths let the same file match however it was given; it moves to the front, and the
  // list is cut to the ten newest.
  recent.removeAll(absolute);
  recent.prepend(absolute);
  while (recent.size() > kRecentCount) recent.removeLast();
  openSettings()->setValue(kRecentKey, recent);
  refreshRecentMenu();
}

void FileChooser::refreshRecentMenu() {
  // Created on first use and parented to the host, then rebuilt on every call so it reflects the
  // current settings.
  if (!m_recentMenu) {
    m_recentMenu = new QMenu(QStringLiteral("Recent tables"), m_host);
    m_recentMenu->setObjectName(QStringLiteral("recentMenu"));
  }
  m_recentMenu->clear();
  const QStringList recent = recentTables();
  if (recent.isEmpty()) m_recentMenu->addAction(QStringLiteral("(no recent tables)"))->setEnabled(false);
  for (const QString& path : recent)
    m_recentMenu->addAction(path, this, [this, path] { runHandler([&] { chooseTable(path); }); });
  m_recentMenu->addSeparator();
  // The column choice's action ends every rebuild of the menu.
  m_recentMenu->addAction(m_columns->columnsAction);
}

void FileChooser::restoreGeometry(QWidget* window) {
  const QByteArray geometry = openSettings()->value(kGeometryKey).toByteArray();
  // With no saved geometry the window keeps its own size.
  if (!geometry.isEmpty()) window->restoreGeometry(geometry);
}

void FileChooser::saveGeometry(const QWidget* window) {
  openSettings()->setValue(kGeometryKey, window->saveGeometry());
}

}  // namespace app
