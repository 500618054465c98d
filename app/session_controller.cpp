/*
 * Holds one analysis session and the compound selection the views browse, and turns each user
 * action into a session change followed by signals in a fixed order. Changes that rebuild the
 * selection from the session cursor go through selectCursorCell, which makes the cursor's matrix
 * cell the selection. A List selection instead takes a named set of compound indices. The shared
 * table copy and the structures are dropped on close: the copy is rebuilt on request, the
 * structures by start.
 */
#include "session_controller.h"

#include "compound_lists.h"

namespace app {

SessionController::SessionController(molview::MessageFn onMessage, QObject* parent)
    : QObject(parent), m_onMessage(std::move(onMessage)) {}

SessionController::~SessionController() = default;

std::shared_ptr<const results::PredictionTable> SessionController::sharedTable() {
  // Made on first request and kept until close or a threshold change, so successive callers share
  // one copy.
  if (!m_sharedTable && m_session.isOpen())
    m_sharedTable = std::make_shared<const results::PredictionTable>(m_session.table());
  return m_sharedTable;
}

void SessionController::close() {
  m_structures.reset();
  m_sharedTable.reset();
  m_selection = {};
  m_origin = Origin::None;
  m_name.clear();
}

bool SessionController::start(const std::function<bool(results::AnalysisSession&)>& read) {
  // The views let go of the table before it goes.
  emit tableClosed();
  close();
  try {
    if (!read(m_session)) return false;
    const std::string sd = results::expandPath(m_session.structureFile());
    m_structures = tools::TableStructures::open(m_session.table(), sd, m_onMessage);
  } catch (...) {
    // The session is reset to a default one as well, so no half-read table stays open while the
    // exception reaches the caller.
    m_session = results::AnalysisSession();
    close();
    throw;
  }
  selectCursorCell();
  emit tableOpened();
  emit selectionChanged();
  emit currentCompoundChanged();
  return true;
}

bool SessionController::selectModel(int model) {
  if (!m_session.selectModel(model)) return false;
  selectCursorCell();
  emit modelChanged();
  emit selectionChanged();
  emit currentCompoundChanged();
  return true;
}

bool SessionController::setThreshold(int cls, std::optional<double> t) {
  if (!m_session.setThreshold(cls, t)) return false;
  // Work off the GUI thread must see the predictions as decided now.
  m_sharedTable.reset();
  // The model's predictions changed: every view re-reads it as after a model switch.
  selectCursorCell();
  emit modelChanged();
  emit selectionChanged();
  emit currentCompoundChanged();
  return true;
}

void SessionController::selectCursorCell() {
  const results::CellRef cell = m_session.currentCell();
  m_origin = Origin::MatrixCell;
  m_name.clear();
  m_selection = results::CompoundSelection(
      results::cellCompounds(m_session.modelView(), cell.experimental, cell.predicted));
  // positionInCell counts from 1 while the selection counts from 0: a cursor on the third compound
  // of its cell gives position 2.
  m_selection.moveTo(m_session.positionInCell() - 1);
}

results::CellRef SessionController::selectedCell() const {
  return m_origin == Origin::MatrixCell ? m_session.currentCell() : results::CellRef{};
}

bool SessionController::selectCell(int experimental, int predicted) {
  if (!m_session.selectCell(experimental, predicted)) return false;
  selectCursorCell();
  emit selectionChanged();
  emit currentCompoundChanged();
  return true;
}

bool SessionController::selectCompounds(const QString& name, std::vector<std::int32_t> compounds) {
  // Every index must lie in the table. One out-of-range index rejects the whole set and leaves the
  // previous selection as it was.
  if (!m_session.isOpen() || compounds.empty()) return false;
  for (const std::int32_t k : compounds)
    if (k < 0 || k >= m_session.compoundCount()) return false;
  m_origin = Origin::List;
  m_name = name;
  m_selection = results::CompoundSelection(std::move(compounds));
  emit selectionChanged();
  emit currentCompoundChanged();
  return true;
}

bool SessionController::goToCompound(std::string_view text) {
  if (!m_session.goToCompound(text)) return false;
  selectCursorCell();
  emit selectionChanged();
  emit currentCompoundChanged();
  return true;
}

bool SessionController::move(int position) {
  if (!m_selection.moveTo(position)) return false;
  // A matrix cell is browsed with the session's cursor, which the record line reads.
  if (m_origin == Origin::MatrixCell) {
    const results::CellRef cell = m_session.currentCell();
    // The cell's first value plus the position is what moveInCell receives: with first 40 and
    // position 3, the cursor goes to 43.
    m_session.moveInCell(m_session.modelView().cell(cell.experimental, cell.predicted).first + position);
  }
  emit currentCompoundChanged();
  return true;
}

bool SessionController::first() { return move(0); }
// At either end of the selection these fail through move, since moveTo rejects a position outside
// it.
bool SessionController::previous() { return move(m_selection.position() - 1); }
bool SessionController::next() { return move(m_selection.position() + 1); }
bool SessionController::last() { return move(m_selection.size() - 1); }
bool SessionController::moveTo(int position) { return move(position); }

std::int32_t SessionController::currentId() const {
  const std::int32_t k = currentCompound();
  // No current compound gives 0, which is not a record id, since ids count from 1.
  return k < 0 ? 0 : m_session.table().compounds[static_cast<std::size_t>(k)].id;
}

}  // namespace app
