#include "compound_smiles.h"

#include "class_labels.h"
#include "read_errors.h"
#include "structure_view.h"

CompoundSmiles::CompoundSmiles(const results::PredictionTable& table) : structures_(table.smiles) {
  idTexts_.reserve(table.compounds.size());
  for (std::size_t k = 0; k < table.compounds.size(); ++k) {
    const std::int32_t id = table.compounds[k].id;
    indexOfId_.try_emplace(id, k);
    idTexts_.push_back(results::idText(table, k));
  }
}

bool CompoundSmiles::show(molview::StructureView& view, std::int32_t id) {
  const auto found = indexOfId_.find(id);
  if (found == indexOfId_.end() || found->second >= structures_.size()) {
    view.showRecord(0);
    return false;
  }
  const std::size_t k = found->second;
  try {
    view.showMolecule(*structures_.molecule(k));
  } catch (const molview::SmilesError& e) {
    view.showNotice(molview::unreadableSmilesNotice(QString::fromStdString(idTexts_[k]),
                                                    structures_.smiles(k), e.what()));
  }
  return true;
}
