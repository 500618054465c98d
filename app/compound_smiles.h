// The structures of a table with a SMILES column, as the window browses them: compound by its
// id, read and laid out only when shown, an unreadable SMILES shown as a notice in the viewer.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "prediction_table.h"
#include "smiles_structures.h"

namespace molview {
class StructureView;
}

namespace app {

class CompoundSmiles {
public:
  explicit CompoundSmiles(const results::PredictionTable& table);

  // Draws the structure of the compound with this id in the view, or, when its SMILES cannot be
  // read, a notice with the id, the SMILES and the reason. False (the view cleared) when no
  // compound has this id.
  bool show(molview::StructureView& view, std::int32_t id);

  const molview::SmilesStructures& structures() const { return m_structures; }
  molview::SmilesStructures& structures() { return m_structures; }

private:
  std::unordered_map<std::int32_t, std::size_t> m_indexOfId;  // the first compound of each id
  std::vector<std::string> m_idTexts;                         // per compound: the id as the table shows it
  molview::SmilesStructures m_structures;
};

}  // namespace app
