// The file rows: the table and SD file boxes with their "..." buttons and dialogs, the recent
// tables (the table button's right-click menu, with "Columns..."), files dropped on the window,
// and what the window keeps in its settings. Its controls stand on the window, each anchored
// on its own.
#pragma once

#include <QObject>
#include <QStringList>
#include <optional>
#include <string>

#include "open_dialog.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QUrl;
class QWidget;

namespace app {

class ColumnChoice;

class FileChooser : public QObject {
  Q_OBJECT
public:
  explicit FileChooser(QWidget* host);

  QLineEdit* tableEdit() const { return m_tableEdit; }
  QPushButton* tableBrowseButton() const { return m_tableBrowse; }
  QLineEdit* structureEdit() const { return m_structureEdit; }
  QPushButton* structureBrowseButton() const { return m_structureBrowse; }
  OpenDialog& tableDialog() { return m_tableDialog; }
  OpenDialog& structureDialog() { return m_structureDialog; }
  ColumnChoice& columnChoice() const { return *m_columns; }

  // The table Start reads: the last one chosen.
  QString tablePath() const { return m_tableDialog.fileName(); }
  // The SD file typed or chosen; none while the box shows its placeholder, leaving the choice
  // to the table. Anything typed, even nothing, wins.
  std::optional<std::string> structureChoice() const;
  // After a Start that found the SD file by itself: its name in the box. The box goes back to its
  // placeholder when another table is chosen, so that a table never takes an SD file meant for
  // another one.
  void showStructureFile(const QString& path);

  // As if chosen in its dialog: true (and tableAccepted) for a table a reader takes, else its
  // message.
  bool chooseTable(const QString& path);
  // True for a file; else a warning, the name kept in the box.
  bool chooseStructures(const QString& path);
  // Local files dropped: a table a reader takes as the table, anything else as the SD file.
  void chooseDropped(const QList<QUrl>& urls);

  // The last ten tables started, newest first.
  QStringList recentTables() const;
  void rememberTable(const QString& path);
  QMenu* recentMenu() const { return m_recentMenu; }

  // What a file no table reader takes is told.
  static QString notTableMessage(const QString& name);

  // The window's size and place as last closed; the program restores them, tests do not.
  static void restoreGeometry(QWidget* window);
  static void saveGeometry(const QWidget* window);

signals:
  // A usable table was chosen: Start may run.
  void tableAccepted();
  // The column dialog asks for a Start with the columns chosen.
  void startRequested();

private:
  void browseTable();
  void browseStructures();
  void checkTable();
  void refreshRecentMenu();

  QWidget* m_host;
  QLineEdit* m_tableEdit;
  QPushButton* m_tableBrowse;
  QLineEdit* m_structureEdit;
  // The table the SD box's file goes with; empty when it was chosen before any table.
  QString m_structureTable;
  QPushButton* m_structureBrowse;
  OpenDialog m_tableDialog;
  OpenDialog m_structureDialog;
  ColumnChoice* m_columns;
  QMenu* m_recentMenu = nullptr;
};

}  // namespace app
