// The Cell pane in the window: the current cell's compounds as thumbnails, moved with the
// cursor, and the find box that goes to a compound by its id.
#include <QFileDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QTabBar>

#include "cell_grid_pane.h"
#include "compound_export.h"
#include "compound_lists.h"
#include "main_window.h"
#include "matrix_grid.h"
#include "quillmark_app.h"
#include "session_controller.h"
#include "structure_source.h"
#include "structure_view.h"
#include "window_reports.h"

void MainWindow::buildCellGrid() {
  cellGridPane = new CellGridPane(this);
  cellGridPane->setObjectName(QStringLiteral("cellGridPane"));
  addPane(QStringLiteral("Cell"), cellGridPane);
  const int tab = paneTabs->count() - 1;
  connect(cellGridPane, &CellGridPane::positionChosen, this,
          [this](int position) { runHandler([&] { cellPositionChosen(position); }); });
  connect(cellGridPane, &CellGridPane::idChosen, this,
          [this](const QString& id) { runHandler([&] { findCompound(id); }); });
  connect(cellGridPane, &CellGridPane::exportRequested, this,
          [this](CellGridPane::ExportChoice choice) { runHandler([&] { askExport(choice); }); });
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this), &QShortcut::activated, this, [this, tab] {
    paneTabs->setCurrentIndex(tab);
    cellGridPane->findEdit->setFocus(Qt::ShortcutFocusReason);
    cellGridPane->findEdit->selectAll();
  });
}

void MainWindow::cellPositionChosen(int position) {
  // The same path as the browse buttons: the selection moves, then everything shown follows it.
  m_controller->moveTo(position);
}

void MainWindow::findCompound(const QString& id) {
  if (!m_controller->goToCompound(std::string_view(id.toStdString()))) return;
  // As a click on the compound's cell would, and the compound itself current.
  m_highlightedCell = session().currentCell();
  matrixGrid->setCurrentCell(m_highlightedCell.predicted + 1, m_highlightedCell.experimental + 1);
  matrixGrid->repaintCells();
}

// ---- exports of compounds ----------------------------------------------------------------------

std::vector<std::int32_t> MainWindow::compoundsToExport(CellGridPane::ExportChoice choice) const {
  if (!session().isOpen()) return {};
  switch (choice) {
    case CellGridPane::ExportChoice::Cell:
      // The current selection: a matrix cell, or a set another view chose.
      return m_controller->selection().compounds();
    case CellGridPane::ExportChoice::Ticked:
      return cellGridPane->tickedCompounds();
    case CellGridPane::ExportChoice::WrongPredictions:
      return results::wrongPredictions(session().modelView());
  }
  return {};
}

void MainWindow::askExport(CellGridPane::ExportChoice choice) {
  const std::vector<std::int32_t> compounds = compoundsToExport(choice);
  if (compounds.empty()) {
    showMessage(choice == CellGridPane::ExportChoice::Ticked
                    ? QStringLiteral("No compound is ticked.")
                    : QStringLiteral("There are no compounds to export."),
                MessageKind::Information);
    return;
  }
  const QString sd = QStringLiteral("SD files (*.sdf)");
  const QString csv = QStringLiteral("CSV files (*.csv)");
  QString filter = sd;
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export compounds"), QString(),
                                              sd + QStringLiteral(";;") + csv, &filter);
  if (path.isEmpty()) return;
  // A name typed without an extension takes the one of the filter chosen.
  if (!tools::exportFormatOf(path.toStdString()))
    path += filter == csv ? QStringLiteral(".csv") : QStringLiteral(".sdf");
  exportList(compounds, path);
}

bool MainWindow::exportCompounds(CellGridPane::ExportChoice choice, const QString& path) {
  return exportList(compoundsToExport(choice), path);
}

bool MainWindow::exportList(const std::vector<std::int32_t>& compounds, const QString& path) {
  // Only the open table's own structures; none when it has none.
  const auto& structures = m_controller->structures();
  const tools::StructureSource source =
      structures ? structures->exportSource() : tools::StructureSource{};
  try {
    const tools::ExportResult result =
        tools::exportCompounds(session(), compounds, source, path.toStdString());
    MemoSink(memo).add(tools::exportedLine(result.written, path.toStdString()));
    if (!result.warning.empty()) showMessage(QString::fromStdString(result.warning), MessageKind::Warning);
    return true;
  } catch (const quillmark::Error& e) {
    showMessage(QString::fromUtf8(e.what()), MessageKind::Warning);
    return false;
  }
}
