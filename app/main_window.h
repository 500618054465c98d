// The main window: file rows, Start, the confusion-matrix grid, record browsing, the model list
// and the vote. It drives one analysis session and shows what the session holds.
#pragma once

#include <QSize>
#include <QWidget>
#include <array>
#include <memory>

#include "analysis_session.h"
#include "cell_grid_pane.h"
#include "grid_shares.h"
#include "open_dialog.h"

class AnchorLayout;
class CellGridPane;
class CurvesPane;
class QComboBox;
class QFrame;
class QMenu;
class QTabBar;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRect;
namespace molview {
class StructureView;
}
class ColumnChoice;
class MatrixGrid;
class ModelList;
class StatisticsWindow;
namespace app {
class SessionController;
}
struct GridCellCanvas;

class MainWindow : public QWidget {
  Q_OBJECT
public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  const results::AnalysisSession& session() const;
  // The open table, its structures and the current selection, which every view follows.
  app::SessionController& controller() const { return *m_controller; }

  // Opens (Ctrl+T) the statistics of the current model and the comparison of two models in a
  // tool window beside this one; the window follows every Start and model switch while shown.
  void showStatistics();
  StatisticsWindow* statisticsWindow() const { return m_statisticsWindow; }

  // The controls, each with its role as object name.
  QLineEdit* tableEdit;
  QPushButton* tableBrowseButton;
  QLineEdit* structureEdit;
  QPushButton* structureBrowseButton;
  QFrame* matrixPanel;
  QLabel* matrixTitleLabel;
  QLabel* experimentalLabel;
  QLabel* predictedLabel;
  MatrixGrid* matrixGrid;
  QPushButton* previousModelButton;
  ModelList* modelList;
  QPushButton* nextModelButton;
  QPushButton* voteButton;
  QFrame* structurePanel;
  molview::StructureView* structureView;
  QLabel* recordLabel;
  QLineEdit* goToEdit;
  QPushButton* firstButton;
  QPushButton* previousButton;
  QPushButton* goToButton;
  QPushButton* nextButton;
  QPushButton* lastButton;
  QPushButton* quitButton;
  QPushButton* startButton;
  QPlainTextEdit* memo;
  QPushButton* clearMemoButton;
  OpenDialog tableDialog;
  OpenDialog structureDialog;
  QComboBox* gridViewBox;  // counts, column %, row %
  QTabBar* paneTabs;       // the panes sharing the structure viewer's place
  CurvesPane* curvesPane;
  CellGridPane* cellGridPane;  // the "Cell" pane: the current cell's thumbnails and the find box

  // The size every control's place is given for; a larger window shares out the extra room.
  static constexpr QSize kDefaultSize{866, 720};

  // The files part (window_files.cpp): what the file buttons, a drop and the command line do.
  // Sets the table as if chosen in its dialog; false (with the dialog's message) if unusable.
  bool chooseTable(const QString& path);
  bool chooseStructures(const QString& path);
  // The command line: the table, the SD file when given, then Start.
  void openFromCommandLine(const QStringList& args);
  // Last ten tables started, newest first (QSettings).
  QStringList recentTables() const;
  QMenu* recentMenu() const { return m_recentMenu; }
  // Exports, each written completely or not at all; false with a message on failure.
  bool exportGridCsv(const QString& path);
  bool exportGridImage(const QString& path);        // PNG or SVG by the extension
  bool exportCurve(int kind, const QString& path);  // tools::CurveKind; PNG or SVG
  bool saveMemo(const QString& path);
  // The compounds chosen (the current cell, the ticked thumbnails, the current model's wrong
  // predictions) as an SD or CSV file by the extension; the count goes to the memo, a warning
  // (compounds without their structure) to a message.
  bool exportCompounds(CellGridPane::ExportChoice choice, const QString& path);
  // Adds a pane as a tab in the structure viewer's place: it grows as the viewer does.
  void addPane(const QString& title, QWidget* pane);
  // Window size and position as last closed (QSettings); the program calls it, tests do not.
  void restoreWindowState();

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildControls();
  void createStructureView();
  void showStructure(int id);
  void connectSignals();
  void buildLayout();
  void buildExtras();
  void connectExtras();
  void showPane(int index);
  void fitPaneTabs();
  void setGridView(GridView view);
  void refreshCurves();
  void rememberTable(const QString& path);
  void refreshRecentMenu();
  void showGridMenu(const QPoint& pos);
  void showCurvesMenu(const QPoint& pos);
  void showMemoMenu(const QPoint& pos);

  void tableBrowseClicked();
  void tableChosen();
  void structureBrowseClicked();
  void startClicked();
  void tableOpened();
  void selectionChanged();
  // Every view empty, as before the first Start.
  void clearViews();
  std::array<QWidget*, 6> browseControls() const;
  void quitClicked();
  void clearMemoClicked();

  void clearGrid();
  void styleMatrixCell(int column, int row, const QRect& rect, GridCellCanvas& canvas);
  void onMatrixMouseDown(Qt::MouseButton button, const QPoint& pos);

  void firstClicked();
  void previousClicked();
  void nextClicked();
  void lastClicked();
  void goToClicked();
  void showCurrentCompound();

  void onModelChosen(int row);
  void previousModelClicked();
  void nextModelClicked();
  void showSwitchedModel();
  void voteClicked();

  void refreshStatistics(bool tableChanged);

  // The Cell pane (window_cell_grid.cpp).
  void buildCellGrid();
  void cellPositionChosen(int position);
  void findCompound(const QString& id);
  std::vector<std::int32_t> compoundsToExport(CellGridPane::ExportChoice choice) const;
  void askExport(CellGridPane::ExportChoice choice);
  bool exportList(const std::vector<std::int32_t>& compounds, const QString& path);

  std::unique_ptr<app::SessionController> m_controller;
  StatisticsWindow* m_statisticsWindow = nullptr;
  bool m_statisticsStale = true;  // a table came since the statistics window last showed one
  // The CSV/TSV column choices and their dialog (a child of the window).
  ColumnChoice* m_columnChoice = nullptr;
  // The count cell the user picked, drawn red; none after Start or a model switch.
  results::CellRef m_highlightedCell;
  bool m_keepGoToText = false;             // go to leaves its box as typed
  bool m_selectingFromComparison = false;  // the comparison view is making the selection
  GridView m_gridView = GridView::Counts;
  // The class whose column header was clicked last; its curves follow the model. -1 = none.
  int m_curveClass = -1;
  AnchorLayout* m_layout = nullptr;
  QList<QList<QWidget*>> m_panes;  // per tab, the widgets it shows
  QMenu* m_recentMenu = nullptr;
};
