/*
 * Keeps the open table's structures from one of two places: its SMILES, held by a CompoundSmiles,
 * or an SD file paired to the rows by record. open picks the source once, and show, thumbnail and
 * exportSource each branch on whether m_smiles is set. exportSource hands out plain pointers into
 * these members, so they hold only while this object lives.
 */
#include "structure_source.h"

#include <QFile>
#include <QFileInfo>

#include "compound_smiles.h"
#include "read_errors.h"
#include "structure_file.h"
#include "structure_grid.h"
#include "structure_view.h"

namespace app {

std::shared_ptr<StructureSource> StructureSource::open(const results::PredictionTable& table,
                                                       const QString& sdPath,
                                                       const molview::MessageFn& onMessage) {
  std::shared_ptr<StructureSource> source(new StructureSource);
  source->m_onMessage = onMessage;
  // SMILES take precedence: with SMILES present, the SD path is never looked at and the pairing
  // stays empty.
  if (!table.smiles.empty()) {
    source->m_smiles = std::make_unique<CompoundSmiles>(table);
    return source;
  }
  // Folders do not count as files.
  if (sdPath.isEmpty() || !QFileInfo(sdPath).isFile()) return nullptr;
  source->m_sdFile = std::make_unique<molview::StructureFile>(onMessage);
  source->m_sdFile->loadSdFile(QFile::encodeName(sdPath).toStdString());
  source->m_pairing = tools::pairRecords(table, *source->m_sdFile);
  return source;
}

StructureSource::~StructureSource() = default;

void StructureSource::show(molview::StructureView& view, std::int32_t id) const {
  if (m_smiles) {
    m_smiles->show(view, id);
    return;
  }
  // recordOf gives 0 for an id without a record, and when no molecule comes back the view is given
  // showRecord(0).
  std::optional<molview::Molecule> molecule = m_sdFile->readRecord(recordOf(id), m_onMessage);
  if (molecule)
    view.showMolecule(*molecule);
  else
    view.showRecord(0);
}

tools::StructureSource StructureSource::exportSource() const {
  tools::StructureSource source;
  if (m_smiles) source.smiles = &m_smiles->structures();
  source.sdFile = m_sdFile.get();
  if (m_sdFile) source.pairing = &m_pairing;
  return source;
}

molview::GridStructure StructureSource::thumbnail(const results::PredictionTable& table,
                                                  std::int32_t compound) const {
  if (m_smiles) {
    try {
      // A SMILES that cannot be read raises SmilesError, which becomes the thumbnail's notice.
      return {m_smiles->structures().molecule(static_cast<std::size_t>(compound)), {}};
    } catch (const molview::SmilesError&) {
      return {nullptr, QStringLiteral("SMILES cannot be read")};
    }
  }
  const std::int32_t record = recordOf(table.compounds[static_cast<std::size_t>(compound)].id);
  // The range check comes before any read, so a compound without a record reads "No record 0".
  if (record < 1 || record > m_sdFile->recordCount()) return {nullptr, QStringLiteral("No record %1").arg(record)};
  std::string why;
  // Only the first message the read reports becomes the notice. The generic text is used when the
  // read reports none.
  auto molecule = m_sdFile->readRecord(record, [&why](molview::MessageKind, const std::string& text) {
    if (why.empty()) why = text;
  });
  if (!molecule)
    return {nullptr, why.empty() ? QStringLiteral("Record %1 cannot be read").arg(record) : QString::fromStdString(why)};
  return {std::make_shared<const molview::Molecule>(std::move(*molecule)), {}};
}

}  // namespace app
