// The "Neighbours" pane: the compounds most similar to the current one (Morgan fingerprints,
// Tanimoto, as RDKit computes them), each drawn with its similarity, experimental class and the
// current model's prediction, so that a wrong prediction can be read against its neighbours'. A
// training set loaded in the pane adds its nearest compounds with their labels, and whether the
// current compound lies in the training domain.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "fingerprint_set.h"

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace molview {
class StructureGrid;
}

namespace app {

class SessionController;
class TableChemistry;

class NeighboursPane : public QWidget {
  Q_OBJECT
public:
  static constexpr int kDefaultK = 5;

  NeighboursPane(SessionController& controller, TableChemistry& chemistry, QWidget* parent = nullptr);

  // The current compound's k most similar compounds of the table (itself left out, ties in table
  // order), and of the training set; empty until the fingerprints are there.
  const std::vector<molview::Neighbour>& neighbours() const { return m_neighbours; }
  const std::vector<molview::Neighbour>& trainingNeighbours() const { return m_training; }
  void setK(int k);
  void setDomainSimilarity(double similarity);
  // "in domain" or "outside the training domain" for the current compound; empty without a
  // training set or without its fingerprint.
  QString domain() const;
  // The largest similarity of the current compound to the training set (-1 when there is none).
  double domainSimilarity() const { return m_largest; }
  // Makes the grid's item current: the compound and its neighbours become the selection
  // ("Neighbours of ID"), the one chosen current. Item 0 is the compound itself, drawn first
  // beside its neighbours; 1 its nearest. False when there is no such item.
  bool choose(int item);
  // Reads a training set in the background (the pane's button asks for the file); labelColumn:
  // a header name or number, or an SD data item; empty: found by its name.
  void loadTraining(const QString& path, const QString& labelColumn = {});
  QString statusText() const;

  molview::StructureGrid* grid() const { return m_grid; }
  molview::StructureGrid* trainingGrid() const { return m_trainingGrid; }

signals:
  // The lists were made anew for the current compound.
  void shown();

protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void refresh();
  void askTraining();
  void askLabel();
  void fitThumbnails();

  SessionController& m_controller;
  TableChemistry& m_chemistry;
  QSpinBox* m_k = nullptr;
  QDoubleSpinBox* m_domainBox = nullptr;
  QPushButton* m_trainingButton = nullptr;
  QLabel* m_status = nullptr;
  QLabel* m_trainingCaption = nullptr;
  molview::StructureGrid* m_grid = nullptr;
  molview::StructureGrid* m_trainingGrid = nullptr;
  std::vector<molview::Neighbour> m_neighbours, m_training;
  std::int32_t m_query = -1;  // the compound the lists are of
  double m_largest = -1;
  QString m_trainingError;
  QString m_trainingPath;
  bool m_askLabel = false;  // the file was chosen in the dialog: a missing label column is asked for
};

}  // namespace app
