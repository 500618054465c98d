// Two models of the table side by side: the 2 x 2 agreement grid, McNemar's p and the accuracy
// differences; a grid cell is browsed compound by compound like a confusion-matrix cell.
#pragma once

#include <QWidget>
#include <array>

#include "comparison.h"
#include "compound_selection.h"

class QComboBox;
class QLabel;
class QPushButton;

class ModelComparisonView : public QWidget {
  Q_OBJECT
public:
  explicit ModelComparisonView(QWidget* parent = nullptr);

  // The table the models come from (not owned; null for none): fills the model choices with its
  // models, model 1 against model 2, and compares them when it has two or more.
  void setTable(const results::PredictionTable* table, const results::BootstrapSettings& settings = {});
  // Chooses and compares models first and second (0-based); nothing when they are equal or not
  // the table's.
  void compare(int first, int second);

  const results::ModelComparison& comparison() const { return m_comparison; }
  const results::CompoundSelection& selection() const { return m_selection; }
  // Selects an agreement cell and shows its first compound; false when it is empty.
  bool browseCell(results::Agreement cell);

  QComboBox* firstModelBox;
  QComboBox* secondModelBox;
  // Indexed by results::Agreement: both right, only A, only B, both wrong.
  std::array<QPushButton*, 4> cellButtons{};
  QLabel* pValueLabel;
  QLabel* accuracyLabel;
  QLabel* balancedAccuracyLabel;
  QLabel* positionLabel;
  QPushButton* firstButton;
  QPushButton* previousButton;
  QPushButton* nextButton;
  QPushButton* lastButton;

signals:
  // The record (1-based id in the structure file) the viewer should show.
  void compoundChosen(int id);

private:
  void choicesChanged();
  void showComparison();
  void showSelected();
  void clearComparison(const QString& why);

  const results::PredictionTable* m_table = nullptr;
  results::BootstrapSettings m_settings;
  results::ModelComparison m_comparison;
  results::CompoundSelection m_selection;
  int m_cell = -1;  // the browsed agreement cell, -1 for none
};
