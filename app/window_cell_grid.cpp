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
#include "compound_smiles.h"
#include "main_window.h"
#include "matrix_grid.h"
#include "quillmark_app.h"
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

void MainWindow::refreshCellGrid(bool tableChanged) {
  // The SD file's records serve only when the table takes its structures from it.
  const molview::StructureFile& file = structureView->file();
  const molview::StructureFile* sdFile = m_sdStructures ? &file : nullptr;
  cellGridPane->showSession(m_session, m_smiles.get(), sdFile, file.settings(), tableChanged, &m_pairing);
}

void MainWindow::cellPositionChosen(int position) {
  // The same path as the browse buttons: the cursor moves, then everything shown follows it.
  if (m_session.moveInCell(position)) showCurrentCompound();
}

void MainWindow::findCompound(const QString& id) {
  if (!m_session.goToCompound(std::string_view(id.toStdString()))) return;
  // As a click on the compound's cell would, and the compound itself current.
  m_highlightedCell = m_session.currentCell();
  matrixGrid->setCurrentCell(m_highlightedCell.predicted + 1, m_highlightedCell.experimental + 1);
  matrixGrid->repaintCells();
  showCurrentCompound();
}

// ---- exports of compounds ----------------------------------------------------------------------

std::vector<std::int32_t> MainWindow::compoundsToExport(CellGridPane::ExportChoice choice) const {
  if (!m_session.isOpen()) return {};
  switch (choice) {
    case CellGridPane::ExportChoice::Cell: {
      const results::CellRef cell = m_session.currentCell();
      return results::cellCompounds(m_session.modelView(), cell.experimental, cell.predicted);
    }
    case CellGridPane::ExportChoice::Ticked:
      return cellGridPane->tickedCompounds();
    case CellGridPane::ExportChoice::WrongPredictions:
      return results::wrongPredictions(m_session.modelView());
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
  if (!qmexport::exportFormatOf(path.toStdString()))
    path += filter == csv ? QStringLiteral(".csv") : QStringLiteral(".sdf");
  exportList(compounds, path);
}

bool MainWindow::exportCompounds(CellGridPane::ExportChoice choice, const QString& path) {
  return exportList(compoundsToExport(choice), path);
}

bool MainWindow::exportList(const std::vector<std::int32_t>& compounds, const QString& path) {
  qmexport::StructureSource source;
  if (m_smiles)
    source.smiles = &m_smiles->structures();
  else if (m_sdStructures)
    source.sdFile = &structureView->file();
  source.pairing = &m_pairing;
  try {
    const qmexport::ExportResult result =
        qmexport::exportCompounds(m_session, compounds, source, path.toStdString());
    MemoSink(memo).add(qmexport::exportedLine(result.written, path.toStdString()));
    if (!result.warning.empty()) showMessage(QString::fromStdString(result.warning), MessageKind::Warning);
    return true;
  } catch (const quillmark::Error& e) {
    showMessage(QString::fromUtf8(e.what()), MessageKind::Warning);
    return false;
  }
}
