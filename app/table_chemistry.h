// The chemistry of the open table (Morgan fingerprints, and the descriptors slices are cut by),
// made in the background on every core when a pane first asks for it and shared by every pane
// until the table changes. A structure RDKit cannot read has none; the panes count them.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "chem_features.h"
#include "why_features.h"

namespace results {
struct PredictionTable;
}

namespace app {

class SessionController;

class TableChemistry : public QObject {
  Q_OBJECT
public:
  explicit TableChemistry(SessionController& controller, QObject* parent = nullptr);
  ~TableChemistry() override;

  // Asks for the fingerprints and the descriptors in flags (molview::DescriptorFlags): a pass
  // starts for whatever is not there yet, unless one is running (it is asked again when that
  // ends); ready() when it is done. Nothing without a table or without structures.
  void request(unsigned descriptors = 0);

  bool hasFingerprints() const { return m_fingerprints != nullptr; }
  // Every flag in descriptors computed.
  bool hasDescriptors(unsigned descriptors) const { return (m_descriptorFlags & descriptors) == descriptors; }
  // Per compound of the table; valid when has...() says so, until the table changes.
  const molview::FingerprintSet& fingerprints() const { return m_fingerprints ? *m_fingerprints : kNone; }
  // The same for work off the GUI thread: it stays valid for whoever holds it. Null until made.
  const std::shared_ptr<const molview::FingerprintSet>& sharedFingerprints() const { return m_fingerprints; }
  const std::vector<molview::Descriptors>& descriptors() const { return m_descriptors; }
  // The compounds RDKit could not read (the first pass's count).
  int unreadableCount() const { return m_unreadable; }

  bool computing() const { return m_watcher.isRunning(); }
  // Of the running pass, 0..1000.
  int progress() const { return m_progress ? m_progress->load() : 0; }
  // Whether the open table has structures for the pass to read.
  bool hasStructures() const;

  // A training set (tools::readTrainingSet's files), read and fingerprinted in the background;
  // trainingReady() or trainingFailed(message) when done. It stays loaded whatever table opens.
  void loadTraining(const QString& path, const std::optional<std::string>& labelColumn = std::nullopt);
  void clearTraining();
  bool hasTraining() const { return m_training != nullptr; }
  bool loadingTraining() const { return m_trainingWatcher.isRunning(); }
  // Valid when hasTraining().
  const tools::TrainingSet& training() const { return m_training->set; }
  const molview::FingerprintSet& trainingFingerprints() const { return m_training->fingerprints; }
  // The file's name, for captions.
  const QString& trainingName() const { return m_trainingName; }
  // A compound is "in domain" when its largest similarity to the training set is at least this;
  // one value for every pane. domainSimilarityChanged when it changes.
  double domainSimilarity() const { return m_domainSimilarity; }
  void setDomainSimilarity(double similarity);

signals:
  void ready();
  // A table closed: what was there is gone.
  void cleared();
  void trainingReady();
  void trainingFailed(const QString& message);
  void domainSimilarityChanged();

private:
  struct Pass;
  struct Training {
    tools::TrainingSet set;
    molview::FingerprintSet fingerprints;
    std::string error;  // the read's failure; nothing else set then
  };
  void clear();
  void start();
  void finished();

  SessionController& m_controller;
  static const molview::FingerprintSet kNone;
  std::shared_ptr<const molview::FingerprintSet> m_fingerprints;
  std::vector<molview::Descriptors> m_descriptors;
  unsigned m_descriptorFlags = 0;
  unsigned m_wanted = 0;       // descriptor flags asked for
  bool m_wantFingerprints = false;
  int m_unreadable = 0;
  std::shared_ptr<std::atomic<bool>> m_cancel;
  std::shared_ptr<std::atomic<int>> m_progress;
  QFutureWatcher<std::shared_ptr<Pass>> m_watcher;
  std::shared_ptr<const Training> m_training;
  QString m_trainingName, m_trainingLoading;
  double m_domainSimilarity = tools::kDefaultDomainSimilarity;
  QFutureWatcher<std::shared_ptr<Training>> m_trainingWatcher;
};

}  // namespace app
