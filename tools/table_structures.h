// The one answer to "which structure is compound k?": the table's SMILES column, or its SD file's
// records paired with the compounds by RecordPairing. The tool's actions, the exports, --draw and
// every view of the window read structures here and nowhere else.
//
// It keeps no reference to the table (a threshold may replace the table's predictions, never its
// compounds), so it may be shared with work off the GUI thread; every member is safe to call from
// several threads at once.
//
// Typical use:
//   const auto structures = TableStructures::open(table, sdPath, onMessage);
//   for (const std::string& w : structures->warnings()) tell(w);
//   computeChemFeatures(structureInputs(structures), request);
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "chem_features.h"
#include "messages.h"
#include "molecule.h"
#include "prediction_table.h"
#include "record_pairing.h"
#include "smiles_structures.h"
#include "structure_file.h"

namespace tools {

class TableStructures {
public:
  // The table's SMILES when it has a SMILES column, else the SD file at sdPath (read whole, its
  // messages to onMessage) paired with the compounds; null when there is neither. Throws
  // molview::FileReadError when the SD file is there but cannot be read.
  static std::shared_ptr<const TableStructures> open(const results::PredictionTable& table,
                                                     const std::string& sdPath,
                                                     const molview::MessageFn& onMessage = {});
  // The table's SMILES column.
  static std::shared_ptr<const TableStructures> ofSmiles(const results::PredictionTable& table);
  // An SD file already read.
  static std::shared_ptr<const TableStructures> ofSdFile(const results::PredictionTable& table,
                                                         std::shared_ptr<const molview::StructureFile> file);

  std::size_t size() const { return m_size; }
  bool hasSmiles() const { return !m_sdFile; }
  molview::StructureText kind() const { return hasSmiles() ? molview::StructureText::Smiles : molview::StructureText::Molblock; }
  // Null for SMILES.
  const molview::StructureFile* sdFile() const { return m_sdFile.get(); }
  // How the compounds found their records (empty for SMILES).
  const RecordPairing& pairing() const { return m_pairing; }
  // What the user should know of the pairing, one complete sentence each.
  const std::vector<std::string>& warnings() const { return m_pairing.warnings; }

  // Compound k's SD record (from 1); 0 for SMILES and for a compound without a record.
  std::int32_t record(std::size_t k) const { return m_pairing.record(k); }
  // Compound k's SMILES (SMILES tables only; empty otherwise).
  const std::string& smiles(std::size_t k) const;
  // Compound k's structure as text, the SMILES or its record's molblock; empty without one.
  std::string text(std::size_t k) const;

  // Compound k's molecule, laid out for drawing; or none with the reason. The SD reader's messages
  // also go to onMessage, as the viewer shows them.
  struct Structure {
    std::shared_ptr<const molview::Molecule> molecule;
    std::string why;          // when there is no molecule
    bool unreadableSmiles = false;
  };
  Structure molecule(std::size_t k, const molview::MessageFn& onMessage = {}) const;

  // How many SMILES have been read and laid out so far (each is read once while it stays cached).
  std::int64_t smilesReadCount() const;

private:
  TableStructures() = default;

  std::size_t m_size = 0;
  mutable molview::SmilesStructures m_smiles;
  mutable std::mutex m_smilesLock;
  std::shared_ptr<const molview::StructureFile> m_sdFile;
  RecordPairing m_pairing;
};

// The structures as the chemistry pass reads them; the inputs hold their own reference.
molview::StructureInputs structureInputs(std::shared_ptr<const TableStructures> structures);

// The molfile part of an SD record (through "M  END"), as RDKit's MolBlockToMol takes it.
std::string molblockOf(const molview::StructureFile& file, std::int32_t record);

}  // namespace tools
