// The Cell pane in the window: the current cell's compounds as thumbnails, moved with the
// cursor, and the find box that goes to a compound by its id.
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QTabBar>

#include "cell_grid_pane.h"
#include "main_window.h"
#include "matrix_grid.h"
#include "quillmark_app.h"
#include "structure_view.h"

void MainWindow::buildCellGrid() {
  cellGridPane = new CellGridPane(this);
  cellGridPane->setObjectName(QStringLiteral("cellGridPane"));
  addPane(QStringLiteral("Cell"), cellGridPane);
  const int tab = paneTabs->count() - 1;
  connect(cellGridPane, &CellGridPane::positionChosen, this,
          [this](int position) { runHandler([&] { cellPositionChosen(position); }); });
  connect(cellGridPane, &CellGridPane::idChosen, this,
          [this](const QString& id) { runHandler([&] { findCompound(id); }); });
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this), &QShortcut::activated, this, [this, tab] {
    paneTabs->setCurrentIndex(tab);
    cellGridPane->findEdit->setFocus(Qt::ShortcutFocusReason);
    cellGridPane->findEdit->selectAll();
  });
}

void MainWindow::refreshCellGrid(bool tableChanged) {
  // The SD file's records serve only when the table takes its structures from it.
  const molview::StructureFile& file = structureView->file();
  const molview::StructureFile* sdFile = !m_smiles && file.recordCount() > 0 ? &file : nullptr;
  cellGridPane->showSession(m_session, m_smiles.get(), sdFile, file.settings(), tableChanged);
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
