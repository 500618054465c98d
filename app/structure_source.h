// The structures of the open table, from its SMILES column or from its SD file's records: the one
// object the viewer, the Cell pane and the exports read. It is read whole before it replaces the
// previous table's, so a read that fails leaves nothing half made.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "compound_export.h"
#include "messages.h"
#include "prediction_table.h"
#include "record_pairing.h"

namespace molview {
struct GridStructure;
class StructureFile;
class StructureView;
}  // namespace molview

namespace app {

class CompoundSmiles;

class StructureSource {
public:
  // The table's SMILES when it has them, else the SD file at sdPath; null when neither is there.
  // Throws molview::FileReadError when the SD file is there but cannot be read.
  static std::shared_ptr<StructureSource> open(const results::PredictionTable& table, const QString& sdPath,
                                               const molview::MessageFn& onMessage);
  ~StructureSource();

  // Exactly one of them is set.
  CompoundSmiles* smiles() const { return m_smiles.get(); }
  const molview::StructureFile* sdFile() const { return m_sdFile.get(); }

  // Which SD record each row takes (by id or by position); empty for SMILES.
  const tools::RecordPairing& pairing() const { return m_pairing; }
  // The SD record of the compound with this id; 0 when it has none.
  std::int32_t recordOf(std::int32_t id) const { return m_pairing.record(id); }

  // Draws the compound with this record id in the view; clears the view when there is none.
  void show(molview::StructureView& view, std::int32_t id) const;
  tools::StructureSource exportSource() const;
  // The molecule of the table's compound (an index) for a thumbnail, or the notice in its place.
  molview::GridStructure thumbnail(const results::PredictionTable& table, std::int32_t compound) const;

private:
  StructureSource() = default;

  std::unique_ptr<CompoundSmiles> m_smiles;
  std::unique_ptr<molview::StructureFile> m_sdFile;
  tools::RecordPairing m_pairing;
  molview::MessageFn m_onMessage;
};

}  // namespace app
