// The main window: file rows, Start, the confusion-matrix grid, record browsing, the model list
// and the vote. It drives one analysis session and shows what the session holds.
#pragma once

#include <QWidget>
#include <memory>

#include "analysis_session.h"
#include "open_dialog.h"

class QFrame;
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
class CompoundSmiles;
class StatisticsWindow;
struct GridCellCanvas;

class MainWindow : public QWidget {
  Q_OBJECT
public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  const results::AnalysisSession& session() const { return m_session; }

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

protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildControls();
  void createStructureView();
  void loadStructures(const QString& path);
  void showStructure(int id);
  void connectSignals();

  void tableBrowseClicked();
  void structureBrowseClicked();
  void startClicked();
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

  results::AnalysisSession m_session;
  StatisticsWindow* m_statisticsWindow = nullptr;
  // The CSV/TSV column choices and their dialog (a child of the window).
  ColumnChoice* m_columnChoice = nullptr;
  // The count cell the user picked, drawn red; none after Start or a model switch.
  results::CellRef m_highlightedCell;
  // The structures from the table's SMILES column; null when the SD file gives them.
  std::unique_ptr<CompoundSmiles> m_smiles;
};
