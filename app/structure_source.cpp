#include "structure_source.h"

#include <QFile>
#include <QFileInfo>

#include "compound_smiles.h"
#include "structure_file.h"
#include "structure_view.h"

namespace app {

std::shared_ptr<StructureSource> StructureSource::open(const results::PredictionTable& table,
                                                       const QString& sdPath,
                                                       const molview::MessageFn& onMessage) {
  std::shared_ptr<StructureSource> source(new StructureSource);
  source->m_onMessage = onMessage;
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

}  // namespace app
