/*
 * Turns a compound's stored structure into what a view shows: a molecule when it can be built,
 * else a note saying why not.
 */
#include "structure_display.h"

#include "class_labels.h"
#include "structure_view.h"

namespace app {

void showCompound(molview::StructureView& view, const tools::TableStructures& structures,
                  const results::PredictionTable& table, std::size_t k, const molview::MessageFn& onMessage) {
  if (k >= structures.size()) {
    view.showRecord(0);
    return;
  }
  const tools::TableStructures::Structure s = structures.molecule(k, onMessage);
  // Three outcomes: the molecule drawn, a notice naming the compound and why its SMILES failed, or
  // showRecord(0) when neither applies.
  if (s.molecule)
    view.showMolecule(*s.molecule);
  else if (s.unreadableSmiles)
    view.showNotice(molview::unreadableSmilesNotice(QString::fromStdString(results::idText(table, k)),
                                                    structures.smiles(k), s.why));
  else
    view.showRecord(0);
}

molview::GridStructure gridStructure(const tools::TableStructures& structures, std::size_t k) {
  const tools::TableStructures::Structure s = structures.molecule(k);
  if (s.molecule) return {s.molecule, {}};
  // The grid gets either the molecule with no text, or no molecule with a short reason.
  return {nullptr, s.unreadableSmiles ? QStringLiteral("SMILES cannot be read") : QString::fromStdString(s.why)};
}

}  // namespace app
