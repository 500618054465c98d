/*
 * Maps each compound id to its table row and draws that row's structure on demand, falling back to
 * a notice for an unreadable SMILES.
 */
#include "compound_smiles.h"

#include "class_labels.h"
#include "read_errors.h"
#include "structure_view.h"

namespace app {

CompoundSmiles::CompoundSmiles(const results::PredictionTable& table) : m_structures(table.smiles) {
  m_idTexts.reserve(table.compounds.size());
  for (std::size_t k = 0; k < table.compounds.size(); ++k) {
    const std::int32_t id = table.compounds[k].id;
    // try_emplace keeps the first row of a repeated id.
    m_indexOfId.try_emplace(id, k);
    m_idTexts.push_back(results::idText(table, k));
  }
}

bool CompoundSmiles::show(molview::StructureView& view, std::int32_t id) {
  const auto found = m_indexOfId.find(id);
  // An unknown id, or a row past the structures held, clears the view.
  if (found == m_indexOfId.end() || found->second >= m_structures.size()) {
    view.showRecord(0);
    return false;
  }
  const std::size_t k = found->second;
  try {
    view.showMolecule(*m_structures.molecule(k));
  } catch (const molview::SmilesError& e) {
    view.showNotice(molview::unreadableSmilesNotice(QString::fromStdString(m_idTexts[k]),
                                                    m_structures.smiles(k), e.what()));
  }
  // True even after a notice: the compound exists, only its SMILES is unreadable.
  return true;
}

}  // namespace app
