/*
 * Computes the table's fingerprints and descriptors on analysisPool, one pass at a time. request
 * adds to what is wanted, and start launches a pass for only what is still missing. finished keeps
 * a pass's result if it is still current, merges it, and calls start again for anything asked for
 * in the meantime. A shared atomic flag per pass lets clear, on tableClosed, and the destructor
 * cancel it. A second watcher reads and fingerprints a training set, apart from the table.
 */
#include "table_chemistry.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include "analysis_pool.h"
#include "session_controller.h"
#include "table_structures.h"
#include "why_features.h"

namespace app {

const molview::FingerprintSet TableChemistry::kNone;

// Records what the pass was asked for, so finished knows which of its features to take.
struct TableChemistry::Pass {
  molview::ChemFeatures features;
  bool fingerprints = false;
  unsigned descriptors = 0;
  std::size_t compounds = 0;
};

TableChemistry::TableChemistry(SessionController& controller, QObject* parent)
    : QObject(parent), m_controller(controller) {
  connect(&m_watcher, &QFutureWatcher<std::shared_ptr<Pass>>::finished, this, &TableChemistry::finished);
  connect(&m_controller, &SessionController::tableClosed, this, &TableChemistry::clear);
  connect(&m_trainingWatcher, &QFutureWatcher<std::shared_ptr<Training>>::finished, this, [this] {
    const std::shared_ptr<Training> t = m_trainingWatcher.result();
    // A failed read leaves the training set that was loaded before in place.
    if (!t->error.empty()) {
      emit trainingFailed(QString::fromStdString(t->error));
      return;
    }
    m_training = t;
    m_trainingName = m_trainingLoading;
    emit trainingReady();
  });
}

// Waiting on both watchers keeps any pool task from ending after the object is gone.
TableChemistry::~TableChemistry() {
  if (m_cancel) *m_cancel = true;
  m_watcher.waitForFinished();
  m_trainingWatcher.waitForFinished();
}

bool TableChemistry::hasStructures() const {
  return m_controller.session().isOpen() && m_controller.structures() != nullptr;
}

void TableChemistry::clear() {
  // A running pass is cancelled; its result is dropped when it ends.
  if (m_cancel) *m_cancel = true;
  m_fingerprints.reset();
  m_descriptors.clear();
  m_descriptorFlags = 0;
  m_wanted = 0;
  m_wantFingerprints = false;
  m_unreadable = 0;
  emit cleared();
}

void TableChemistry::request(unsigned descriptors) {
  m_wantFingerprints = true;
  m_wanted |= descriptors;
  start();
}

void TableChemistry::start() {
  // Only one pass runs at a time. A request made during a pass is picked up by the start call in
  // finished.
  if (computing() || !hasStructures()) return;
  const bool fingerprints = m_wantFingerprints && !hasFingerprints();
  const unsigned descriptors = m_wanted & ~m_descriptorFlags;
  if (!fingerprints && descriptors == 0) return;
  const std::shared_ptr<const results::PredictionTable> table = m_controller.sharedTable();
  if (!table) return;
  // Each pass gets a fresh flag. Since no pass starts while one runs, m_cancel is still this
  // pass's flag when finished checks it.
  m_cancel = std::make_shared<std::atomic<bool>>(false);
  m_progress = std::make_shared<std::atomic<int>>(0);
  const molview::StructureInputs inputs = tools::structureInputs(m_controller.structures());
  m_watcher.setFuture(QtConcurrent::run(
      analysisPool(), [inputs, fingerprints, descriptors, cancel = m_cancel, progress = m_progress] {
        auto pass = std::make_shared<Pass>();
        pass->fingerprints = fingerprints;
        pass->descriptors = descriptors;
        pass->compounds = inputs.count;
        molview::ChemRun run;
        run.cancel = cancel.get();
        // Progress is kept in thousandths: 250 done of 1000 gives 250, and a count of zero gives
        // 0.
        run.progress = [progress](std::size_t done, std::size_t all) {
          *progress = static_cast<int>(all ? 1000 * done / all : 0);
        };
        pass->features = molview::computeChemFeatures(inputs, {fingerprints, descriptors}, run);
        return pass;
      }));
}

void TableChemistry::loadTraining(const QString& path, const std::optional<std::string>& labelColumn) {
  if (loadingTraining()) return;
  m_trainingLoading = QFileInfo(path).fileName();
  m_trainingWatcher.setFuture(QtConcurrent::run(analysisPool(), [path = path.toStdString(), labelColumn] {
    auto t = std::make_shared<Training>();
    try {
      t->set = tools::readTrainingSet(path, labelColumn);
      molview::ChemFeatures f = molview::computeChemFeatures(t->set.inputs(), {true, 0});
      t->fingerprints = std::move(f.fingerprints);
    } catch (const std::exception& e) {
      t->error = e.what();
    }
    return t;
  }));
}

void TableChemistry::setDomainSimilarity(double similarity) {
  if (similarity == m_domainSimilarity) return;
  m_domainSimilarity = similarity;
  emit domainSimilarityChanged();
}

void TableChemistry::clearTraining() {
  m_training.reset();
  m_trainingName.clear();
}

void TableChemistry::finished() {
  const std::shared_ptr<Pass> pass = m_watcher.result();
  // A pass counts only if nothing cancelled it and the open table still has as many compounds as
  // the pass read.
  const bool current = pass && !pass->features.cancelled && m_cancel && !*m_cancel &&
                       m_controller.session().isOpen() &&
                       pass->compounds == static_cast<std::size_t>(m_controller.session().compoundCount());
  if (current) {
    molview::ChemFeatures& f = pass->features;
    if (pass->fingerprints) {
      m_fingerprints = std::make_shared<const molview::FingerprintSet>(std::move(f.fingerprints));
      // The unreadable count changes only on a pass that made fingerprints.
      m_unreadable = static_cast<int>(f.unreadable.size());
    }
    if (pass->descriptors != 0) {
      // A different size, as on the first pass when m_descriptors is empty, replaces the whole
      // vector.
      if (m_descriptors.size() != f.descriptors.size()) {
        m_descriptors = std::move(f.descriptors);
      } else {
        // Each field belongs to one flag: a later pass adds its own to what is there.
        for (std::size_t k = 0; k < m_descriptors.size(); ++k) {
          molview::Descriptors& d = m_descriptors[k];
          molview::Descriptors& n = f.descriptors[k];
          if (pass->descriptors & molview::kScaffolds) {
            d.scaffold = std::move(n.scaffold);
            d.genericScaffold = std::move(n.genericScaffold);
          }
          if (pass->descriptors & molview::kWeight) d.weight = n.weight;
          if (pass->descriptors & molview::kLogP) d.logP = n.logP;
          if (pass->descriptors & molview::kTpsa) d.tpsa = n.tpsa;
          if (pass->descriptors & molview::kHeavyAtoms) d.heavyAtoms = n.heavyAtoms;
        }
      }
      m_descriptorFlags |= pass->descriptors;
    }
  }
  // Asked for more meanwhile, or a table opened while an old pass ran.
  start();
  // ready is emitted after start, so computing() may already be true for a following pass.
  if (current) emit ready();
}

}  // namespace app
