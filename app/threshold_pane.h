// The "Threshold" pane: one class against the rest at a threshold on its probability. A slider
// over the model's distinct scores and a number box set it; the 2 x 2 counts and their measures
// follow at once, the optimum of a criterion or the least expected cost sets it by a button, and
// the matrix, the cells and their browsing can follow too (a table of more classes then
// becomes the class against the rest). Below, the
// reliability diagram of the class: observed rate against mean probability per bin.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "calibration.h"
#include "thresholds.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace app {

class SessionController;

// Observed rate against mean predicted probability per bin, with the diagonal and each bin's
// count.
class ReliabilityPlot : public QWidget {
  Q_OBJECT
public:
  explicit ReliabilityPlot(QWidget* parent = nullptr);
  void setBins(std::vector<results::CalibrationBin> bins, QString title);
  const std::vector<results::CalibrationBin>& bins() const { return m_bins; }

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  std::vector<results::CalibrationBin> m_bins;
  QString m_title;
};

class ThresholdPane : public QWidget {
  Q_OBJECT
public:
  explicit ThresholdPane(SessionController& controller, QWidget* parent = nullptr);

  // The class against the rest (0-based); the pane follows the class header clicked last.
  void setClass(int cls);
  int shownClass() const { return m_class; }
  // Sets the threshold as the slider and the box do; nothing without scores.
  void setThreshold(double t);
  std::optional<double> threshold() const;
  // Sets the threshold to the best of a criterion (the least cost); false without scores.
  bool optimise(results::ThresholdCriterion criterion);
  // The model's matrix decided at the threshold (live), or as read: a binary table keeps its
  // classes, a table of more classes becomes the class against the rest.
  void setDecidesMatrix(bool on);

  // The counts at the threshold, and the text the pane shows of them.
  std::optional<results::ThresholdScores::Counts> counts() const;
  QString measuresText() const;
  QString stateText() const;
  ReliabilityPlot* reliability() const { return m_reliability; }

signals:
  // The threshold moved (none: no scores), for the curves' marker.
  void thresholdChanged(int cls, std::optional<double> t);

private:
  // keepDecide: a change of class, after which the matrix still follows when it did.
  void rebuild(bool keepDecide = false);
  void showAt(double t);
  void applyToMatrix();

  SessionController& m_controller;
  std::unique_ptr<results::ThresholdScores> m_scores;
  int m_model = -1;
  int m_class = -1;
  double m_t = 0.5;
  bool m_updating = false;
  QComboBox* m_classBox = nullptr;
  QSlider* m_slider = nullptr;
  QDoubleSpinBox* m_box = nullptr;
  QLabel* m_state = nullptr;
  QLabel* m_measures = nullptr;
  QDoubleSpinBox* m_costFp = nullptr;
  QDoubleSpinBox* m_costFn = nullptr;
  QCheckBox* m_decide = nullptr;
  std::vector<QPushButton*> m_buttons;
  QTimer* m_applyTimer = nullptr;
  ReliabilityPlot* m_reliability = nullptr;
};

}  // namespace app
