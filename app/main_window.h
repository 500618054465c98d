// The main window: it composes the panels (file chooser, matrix panel, model row, browse bar,
// memo) and the panes (structure viewer, curves, Cell) around one SessionController, runs
// Start, and lays the controls out. Each panel follows the controller by itself; the window
// wires what crosses panels (a click on the grid selects, a go to highlights its cell).
#pragma once

#include <QSize>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis_session.h"
#include "cell_grid_pane.h"

class QFrame;
class QPushButton;
class QTabBar;
namespace molview {
class StructureView;
}

namespace app {

class AnchorLayout;
class BrowseBar;
class CurvesPane;
class FileChooser;
class MatrixPanel;
class MemoPanel;
class ModelBar;
class PaneTabs;
class SessionController;
class StatisticsWindow;
class ThresholdPane;
class MapPane;
class SlicesPane;
class TableChemistry;
class NeighboursPane;

class MainWindow : public QWidget {
  Q_OBJECT
public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The size every control's place is given for; a larger window shares out the extra room.
  static constexpr QSize kDefaultSize{866, 720};

  const results::AnalysisSession& session() const;
  // The open table, its structures and the current selection, which every view follows.
  SessionController& controller() const { return *m_controller; }

  // The panels and panes.
  FileChooser& fileChooser() const { return *m_files; }
  MatrixPanel* matrixPanel() const { return m_matrix; }
  ModelBar& modelBar() const { return *m_models; }
  BrowseBar& browseBar() const { return *m_browse; }
  MemoPanel& memoPanel() const { return *m_memo; }
  QPushButton* startButton() const { return m_start; }
  QPushButton* quitButton() const { return m_quit; }
  QFrame* structurePanel() const { return m_structurePanel; }
  molview::StructureView* structureView() const { return m_structureView; }
  QTabBar* paneTabs() const;
  CurvesPane* curvesPane() const { return m_curves; }
  // The "Cell" pane: the selection's thumbnails and the find box.
  CellGridPane* cellGridPane() const { return m_cellGrid; }
  // The "Threshold" pane: one class against the rest at a threshold on its probability.
  ThresholdPane* thresholdPane() const { return m_threshold; }
  // The "Map" pane: the compounds laid out by their fingerprints.
  MapPane* mapPane() const { return m_map; }
  // The "Slices" pane: slices, cliffs and suspect labels.
  SlicesPane* slicesPane() const { return m_slices; }
  // The open table's fingerprints and descriptors, shared by the panes that need them.
  TableChemistry* chemistry() const { return m_chemistry; }
  NeighboursPane* neighboursPane() const { return m_neighbours; }

  // Start (the button, Return, F5): reads the chosen table and its structures. A failed read
  // leaves every view empty, the chosen file's name in its box.
  void start();
  // The command line: the table, the SD file when given, then Start.
  void openFromCommandLine(const QStringList& args);
  // Opens (Ctrl+T) the statistics of the current model and the comparison of two models in a
  // tool window beside this one; the window follows every Start and model switch while shown.
  void showStatistics();
  StatisticsWindow* statisticsWindow() const { return m_statisticsWindow; }

  // Exports, each written completely or not at all; false with a message on failure.
  bool exportCurve(int kind, const QString& path);  // tools::CurveKind; PNG or SVG
  // The compounds chosen (the selection, the ticked thumbnails, the current model's wrong
  // predictions) as an SD or CSV file by the extension; the count goes to the memo, a warning
  // (compounds without their structure) to a message.
  bool exportCompounds(CellGridPane::ExportChoice choice, const QString& path);
  // Adds a pane as a tab in the structure viewer's place: it grows as the viewer does.
  void addPane(const QString& title, QWidget* pane);
  // Window size and position as last closed (settings); the program calls it, tests do not.
  void restoreWindowState();

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildControls();
  void buildPanes();
  void buildLayout();
  void connectPanels();
  void connectKeys();
  void orderTabs();
  void fitPaneTabs();
  void showPane(int index);

  void tableOpened();
  void tableClosed();
  void modelChanged();
  void selectionChanged();
  void showCurrentCompound();
  void classClicked(int cls);
  void refreshCurves();
  void refreshStatistics(bool tableChanged);
  void showCurvesMenu(const QPoint& pos);
  void addGridMenu(QMenu* menu);

  // The Cell pane's find: the compounds whose id begins with the text, the exact one current.
  void findCompounds(const QString& text);
  std::vector<std::int32_t> compoundsToExport(CellGridPane::ExportChoice choice) const;
  void askExport(CellGridPane::ExportChoice choice);
  bool exportList(const std::vector<std::int32_t>& compounds, const QString& path);

  std::unique_ptr<SessionController> m_controller;
  FileChooser* m_files = nullptr;
  MatrixPanel* m_matrix = nullptr;
  ModelBar* m_models = nullptr;
  BrowseBar* m_browse = nullptr;
  MemoPanel* m_memo = nullptr;
  QPushButton* m_quit = nullptr;
  QPushButton* m_start = nullptr;
  QFrame* m_structurePanel = nullptr;
  molview::StructureView* m_structureView = nullptr;
  PaneTabs* m_paneTabs = nullptr;
  CurvesPane* m_curves = nullptr;
  CellGridPane* m_cellGrid = nullptr;
  ThresholdPane* m_threshold = nullptr;
  MapPane* m_map = nullptr;
  SlicesPane* m_slices = nullptr;
  TableChemistry* m_chemistry = nullptr;
  NeighboursPane* m_neighbours = nullptr;
  StatisticsWindow* m_statisticsWindow = nullptr;
  bool m_statisticsStale = true;           // a table came since the statistics window last showed one
  bool m_selectingFromComparison = false;  // the comparison view is making the selection
  // The class whose column header was clicked last; its curves follow the model. -1 = none.
  int m_curveClass = -1;
  AnchorLayout* m_layout = nullptr;
  QList<QList<QWidget*>> m_panes;  // per tab, the widgets it shows
};

}  // namespace app
