// The "Slices" pane: where the current model fails, cut three ways. Slices: its accuracy per
// scaffold, property bin or training domain, a bar each with its Wilson interval, worst first,
// as `quillmark-report --slices` gives them. Cliffs: pairs of near-identical compounds with
// different experimental classes. Suspect labels: compounds every model confidently puts in the
// same other class. A click on any of them makes its compounds the controller's selection, so
// the record line, the viewer, the Cell pane and the matrix follow. The chemistry comes from the
// window's one TableChemistry, asked for only when the pane shows.
#pragma once

#include <QFutureWatcher>
#include <QString>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "fingerprint_set.h"
#include "label_checks.h"
#include "slices.h"
#include "why_features.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace app {

class SessionController;
class TableChemistry;
class SliceBars;
class TextRowsModel;

class SlicesPane : public QWidget {
  Q_OBJECT
public:
  enum class Mode { Slices, Cliffs, Suspects };

  SlicesPane(SessionController& controller, TableChemistry& chemistry, QWidget* parent = nullptr);
  ~SlicesPane() override;

  void setMode(Mode mode);
  Mode mode() const;

  // ---- slices
  void setKind(tools::SliceKind kind);
  tools::SliceKind kind() const { return m_kind; }
  void setMinSize(int minSize);
  // The rows shown, in the tool's order; empty until the chemistry they need is there.
  const std::vector<results::SliceRow>& rows() const { return m_rows; }
  bool slicesReady() const { return m_slicesReady; }
  // Row i's compounds (those the model predicts in it; for the pooled row, the pooled ones), in
  // table order, as the selection "Slice <name>"; what a click on the bar does.
  bool selectSlice(int row);
  // The compounds of row i, in table order.
  std::vector<std::int32_t> sliceCompounds(int row) const;
  // The row whose compounds are the controller's selection; -1 for none.
  int selectedSlice() const;
  QString slicesStatus() const;
  SliceBars* bars() const { return m_bars; }

  // ---- cliffs
  void setSimilarity(double similarity);
  const std::vector<molview::SimilarPair>& cliffs() const { return m_cliffs; }
  bool cliffsReady() const { return m_cliffsReady; }
  // Both compounds as the selection "Cliff <id a> <id b>", a current.
  bool selectCliff(int row);
  QString cliffsStatus() const;
  QTableView* cliffsView() const { return m_cliffsView; }

  // ---- suspect labels
  void setMinConfidence(double confidence);
  const std::vector<results::SuspectLabel>& suspects() const { return m_suspects; }
  // Every suspect as the selection "Suspect labels", row's compound current.
  bool selectSuspect(int row);
  QString suspectsStatus() const;
  QTableView* suspectsView() const { return m_suspectsView; }

signals:
  // The rows of the slices, the pairs of the cliffs: shown (or known to be none).
  void slicesShown();
  void cliffsShown();

protected:
  void showEvent(QShowEvent* e) override;

private:
  struct PairRun;
  void buildSlicesPage(QWidget* page);
  void buildCliffsPage(QWidget* page);
  void buildSuspectsPage(QWidget* page);
  void tableOpened();
  void clear();
  void dropRows();
  // Whatever the shown mode needs, asked for or shown; nothing while the pane is hidden.
  void refresh();
  void refreshSlices();
  void refreshCliffs();
  void refreshSuspects();
  void startPairSearch();
  void pairsFound();
  void showStatus();
  std::vector<std::string> keysOf(tools::SliceKind kind);

  SessionController& m_controller;
  TableChemistry& m_chemistry;
  QTabWidget* m_tabs = nullptr;

  QComboBox* m_kindBox = nullptr;
  QSpinBox* m_minSizeBox = nullptr;
  QLabel* m_slicesStatus = nullptr;
  QScrollArea* m_scroll = nullptr;
  SliceBars* m_bars = nullptr;
  tools::SliceKind m_kind = tools::SliceKind::Scaffold;
  std::vector<results::SliceRow> m_rows;
  bool m_slicesReady = false;
  // The keys of one kind, kept while the table, the chemistry and the training set stay.
  std::optional<tools::SliceKind> m_keysKind;
  std::vector<std::string> m_keys;

  QDoubleSpinBox* m_similarityBox = nullptr;
  QLabel* m_cliffsStatus = nullptr;
  QTableView* m_cliffsView = nullptr;
  TextRowsModel* m_cliffsModel = nullptr;
  std::vector<molview::SimilarPair> m_cliffs;
  bool m_cliffsReady = false;
  double m_cliffsFor = -1;     // the similarity m_cliffs were searched at
  double m_searchingFor = -1;  // that of the running search
  QFutureWatcher<std::shared_ptr<PairRun>> m_pairWatcher;
  std::shared_ptr<std::atomic<bool>> m_pairCancel;
  std::shared_ptr<std::atomic<int>> m_pairProgress;  // per mille

  QDoubleSpinBox* m_confidenceBox = nullptr;
  QLabel* m_suspectsStatus = nullptr;
  QTableView* m_suspectsView = nullptr;
  TextRowsModel* m_suspectsModel = nullptr;
  std::vector<results::SuspectLabel> m_suspects;
  bool m_hasConfidences = false;
};

// The slices as bars on one accuracy axis: the accuracy filled, the Wilson interval as a
// whisker, the slice's name (elided; whole in the tooltip) and its counts beside it.
class SliceBars : public QWidget {
  Q_OBJECT
public:
  static constexpr int kRowHeight = 20;
  static constexpr int kAxisHeight = 18;

  explicit SliceBars(const SlicesPane& pane, QWidget* parent = nullptr);
  // Where row i is drawn; a click inside it chooses it.
  QRect rowRect(int row) const;
  int rowAt(const QPoint& p) const;
  void rowsChanged();
  QSize sizeHint() const override;
  // The row the keys are on (framed while the bars have the focus); -1 before any.
  int focusRow() const { return m_focusRow; }

signals:
  void rowClicked(int row);

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  // Up and Down move between the rows, Return or Space chooses one, as a click does.
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;

private:
  int nameWidth() const;
  void moveFocusRow(int row);
  const SlicesPane& m_pane;
  int m_focusRow = -1;
};

}  // namespace app
