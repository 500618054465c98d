/*
 * A pane of three tabs that show where the current model goes wrong. Slices group the compounds by
 * a chemical key and draw each group's accuracy as a bar. Cliffs list pairs of alike compounds
 * with different experimental classes, found on a background thread. Suspect labels list compounds
 * whose experimental class the models' confident predictions disagree with. Each tab reads the
 * open table through the controller and the chemistry source, and slices and cliffs recompute only
 * while visible and stale. A clicked row becomes a named List selection of the controller, which
 * SliceBars reads back to highlight the selected slice.
 */
#include "slices_pane.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <functional>

#include "analysis_pool.h"
#include "class_labels.h"
#include "number_text.h"
#include "session_controller.h"
#include "table_chemistry.h"

namespace app {

// A read-only table whose cells are made when shown: cliffs may be many.
class TextRowsModel : public QAbstractTableModel {
public:
  using Cell = std::function<QString(int row, int column)>;
  // Holds only a row count and a function that makes each cell's text on request, so thousands of
  // rows cost nothing until drawn.
  TextRowsModel(QStringList headers, Cell cell, QObject* parent)
      : QAbstractTableModel(parent), m_headers(std::move(headers)), m_cell(std::move(cell)) {}
  // A full reset, since each call replaces the whole list.
  void setRowCount(int rows) {
    beginResetModel();
    m_rows = rows;
    endResetModel();
  }
  // The texts changed, not the rows (another model's predictions).
  void refreshTexts() {
    // With zero rows there is no valid last index to name, so nothing is emitted.
    if (m_rows > 0) emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
  }
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // The tooltip gives the same text, so a cell cut off by its column can still be read in full.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return m_cell(index.row(), index.column());
    return {};
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return m_headers.value(section);
    return section + 1;
  }

private:
  QStringList m_headers;
  Cell m_cell;
  int m_rows = 0;
};

namespace {

const QColor kRight(44, 160, 44);
const QColor kWrongShare(244, 200, 200);

struct KindChoice {
  tools::SliceKind kind;
  const char* title;
};
// The combo box lists these in this order, so an item's index is its index here. The activated
// handler and setKind rely on that.
constexpr KindChoice kKinds[] = {
    {tools::SliceKind::Scaffold, "Scaffold"},   {tools::SliceKind::GenericScaffold, "Generic scaffold"},
    {tools::SliceKind::Weight, "Weight"},       {tools::SliceKind::LogP, "logP"},
    {tools::SliceKind::Tpsa, "TPSA"},           {tools::SliceKind::HeavyAtoms, "Heavy atoms"},
    {tools::SliceKind::Domain, "Domain"},
};

QTableView* makeList(QWidget* parent, TextRowsModel* model) {
  auto* view = new QTableView(parent);
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setWordWrap(false);
  // Rows as tall as one line of text plus a little margin.
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
  view->verticalHeader()->hide();
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  view->horizontalHeader()->setStretchLastSection(true);
  return view;
}

// A share from 0 to 1 as a whole percentage: 0.756 gives "76%".
QString percent(double x) { return QString::number(x * 100, 'f', 0) + QLatin1Char('%'); }

}  // namespace

// What one background pair search hands back to the GUI thread. It carries the similarity it ran
// for and whether it was told to stop, in which case its pairs are incomplete.
struct SlicesPane::PairRun {
  std::vector<molview::SimilarPair> pairs;
  double similarity = 0;
  bool cancelled = false;
};

SlicesPane::SlicesPane(SessionController& controller, TableChemistry& chemistry, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_chemistry(chemistry) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_tabs = new QTabWidget(this);
  m_tabs->setObjectName(QStringLiteral("slicesModes"));
  m_tabs->setDocumentMode(true);
  layout->addWidget(m_tabs);
  auto* slices = new QWidget;
  auto* cliffs = new QWidget;
  auto* suspects = new QWidget;
  buildSlicesPage(slices);
  buildCliffsPage(cliffs);
  buildSuspectsPage(suspects);
  m_tabs->addTab(slices, tr("Slices"));
  m_tabs->addTab(cliffs, tr("Cliffs"));
  m_tabs->addTab(suspects, tr("Suspect labels"));
  // Switching tabs refreshes, because slices and cliffs are only computed for the tab that is
  // showing.
  connect(m_tabs, &QTabWidget::currentChanged, this, [this] { refresh(); });

  connect(&m_controller, &SessionController::tableOpened, this, &SlicesPane::tableOpened);
  connect(&m_controller, &SessionController::tableClosed, this, &SlicesPane::clear);
  connect(&m_controller, &SessionController::modelChanged, this, [this] {
    // The slices count the model's predictions; the pairs stay, their predictions change.
    dropRows();
    m_cliffsModel->refreshTexts();
    refresh();
  });
  // Only a repaint: the highlighted row follows the controller's selection, while the rows
  // themselves stay.
  connect(&m_controller, &SessionController::selectionChanged, m_bars, qOverload<>(&QWidget::update));
  connect(&m_chemistry, &TableChemistry::ready, this, &SlicesPane::refresh);
  // A new training set or domain threshold: the domain keys are made anew.
  for (auto changed : {&TableChemistry::trainingReady, &TableChemistry::domainSimilarityChanged})
    connect(&m_chemistry, changed, this, [this] {
      // Keys of another kind stay valid. Only domain keys depend on the training set and its
      // threshold.
      if (m_keysKind == tools::SliceKind::Domain) m_keysKind.reset();
      dropRows();
      refresh();
    });
  connect(&m_pairWatcher, &QFutureWatcher<std::shared_ptr<PairRun>>::finished, this, &SlicesPane::pairsFound);
  // Progress of the background work, read on the GUI thread.
  auto* timer = new QTimer(this);
  // Every 200 ms while work runs, so the percentages in the status lines advance. While idle, the
  // tick changes nothing.
  timer->setInterval(200);
  connect(timer, &QTimer::timeout, this, [this] {
    if (m_chemistry.computing() || m_pairWatcher.isRunning()) showStatus();
  });
  timer->start();
  // Starts from the empty state, so the status lines report that no table is open.
  clear();
}

SlicesPane::~SlicesPane() {
  // Tells a running search to stop and waits for it, so no background run outlives the pane. The
  // run owns its inputs through shared pointers.
  if (m_pairCancel) *m_pairCancel = true;
  m_pairWatcher.waitForFinished();
}

void SlicesPane::buildSlicesPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto* top = new QHBoxLayout;
  m_kindBox = new QComboBox(page);
  m_kindBox->setObjectName(QStringLiteral("sliceKind"));
  for (const KindChoice& k : kKinds) m_kindBox->addItem(tr(k.title));
  m_minSizeBox = new QSpinBox(page);
  m_minSizeBox->setObjectName(QStringLiteral("sliceMinSize"));
  m_minSizeBox->setRange(1, 1000000);
  m_minSizeBox->setValue(5);
  m_minSizeBox->setToolTip(tr("Slices with fewer compounds are pooled into (other)"));
  top->addWidget(m_kindBox);
  top->addWidget(new QLabel(tr("min. size"), page));
  top->addWidget(m_minSizeBox);
  top->addStretch(1);
  layout->addLayout(top);
  m_slicesStatus = new QLabel(page);
  m_slicesStatus->setObjectName(QStringLiteral("slicesStatus"));
  m_slicesStatus->setWordWrap(true);
  layout->addWidget(m_slicesStatus);
  m_scroll = new QScrollArea(page);
  m_scroll->setWidgetResizable(true);
  m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_bars = new SliceBars(*this);
  m_bars->setObjectName(QStringLiteral("sliceBars"));
  m_scroll->setWidget(m_bars);
  layout->addWidget(m_scroll, 1);

  // activated fires only on a user's choice, so setKind setting the index itself does not come
  // back here.
  connect(m_kindBox, &QComboBox::activated, this, [this](int i) { setKind(kKinds[i].kind); });
  // A new minimum size regroups the rows but keeps the keys, which depend only on the kind.
  connect(m_minSizeBox, &QSpinBox::valueChanged, this, [this] {
    dropRows();
    refresh();
  });
  connect(m_bars, &SliceBars::rowClicked, this, [this](int row) { selectSlice(row); });
}

void SlicesPane::buildCliffsPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto* top = new QHBoxLayout;
  m_similarityBox = new QDoubleSpinBox(page);
  m_similarityBox->setObjectName(QStringLiteral("cliffSimilarity"));
  // Below this the pairs grow with the square of the table.
  m_similarityBox->setRange(0.3, 1.0);
  m_similarityBox->setDecimals(2);
  m_similarityBox->setSingleStep(0.05);
  m_similarityBox->setValue(0.7);
  // valueChanged fires when typing ends, not per keystroke, so typing 0.85 does not first start a
  // search at 0.8.
  m_similarityBox->setKeyboardTracking(false);
  top->addWidget(new QLabel(tr("similarity at least"), page));
  top->addWidget(m_similarityBox);
  top->addStretch(1);
  layout->addLayout(top);
  m_cliffsStatus = new QLabel(page);
  m_cliffsStatus->setObjectName(QStringLiteral("cliffsStatus"));
  m_cliffsStatus->setWordWrap(true);
  layout->addWidget(m_cliffsStatus);
  m_cliffsModel = new TextRowsModel(
      {tr("id a"), tr("id b"), tr("similarity"), tr("exp. a"), tr("exp. b"), tr("pred. a"), tr("pred. b")},
      [this](int row, int column) -> QString {
        const auto& s = m_controller.session();
        // Rows past the pair list, or a closed session, give empty text instead of reading out of
        // range.
        if (!s.isOpen() || row >= static_cast<int>(m_cliffs.size())) return {};
        const results::PredictionTable& t = s.table();
        const molview::SimilarPair& p = m_cliffs[static_cast<std::size_t>(row)];
        // Columns 0, 3 and 5 describe compound a, and columns 1, 4 and 6 compound b. The branches
        // below then pick the field: id, similarity, experimental class, or predicted class under
        // the current model.
        const bool ofA = column == 0 || column == 3 || column == 5;
        const auto k = static_cast<std::size_t>(ofA ? p.a : p.b);
        const results::Compound& c = t.compounds[k];
        const std::size_t model = static_cast<std::size_t>(s.currentModel());
        if (column <= 1) return QString::fromStdString(results::idText(t, k));
        if (column == 2) return QString::fromStdString(results::formatFixed(p.similarity, 4));
        if (column <= 4) return QString::fromStdString(results::classLabel(t, c.experimental));
        // A predicted value at or beyond classCount is not looked up as a label, and the cell
        // stays empty.
        return c.predicted[model] < t.classCount ? QString::fromStdString(results::classLabel(t, c.predicted[model]))
                                                 : QString();
      },
      this);
  m_cliffsView = makeList(page, m_cliffsModel);
  m_cliffsView->setObjectName(QStringLiteral("cliffsView"));
  layout->addWidget(m_cliffsView, 1);
  connect(m_similarityBox, &QDoubleSpinBox::valueChanged, this, [this] { refresh(); });
  // Both clicked and activated select, so the keyboard reaches the same pair as the mouse.
  connect(m_cliffsView, &QTableView::clicked, this, [this](const QModelIndex& i) { selectCliff(i.row()); });
  connect(m_cliffsView, &QTableView::activated, this, [this](const QModelIndex& i) { selectCliff(i.row()); });
}

void SlicesPane::buildSuspectsPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto* top = new QHBoxLayout;
  m_confidenceBox = new QDoubleSpinBox(page);
  m_confidenceBox->setObjectName(QStringLiteral("suspectConfidence"));
  m_confidenceBox->setRange(0.0, 1.0);
  m_confidenceBox->setDecimals(2);
  m_confidenceBox->setSingleStep(0.05);
  m_confidenceBox->setValue(0.9);
  m_confidenceBox->setKeyboardTracking(false);
  top->addWidget(new QLabel(tr("min. confidence"), page));
  top->addWidget(m_confidenceBox);
  top->addStretch(1);
  layout->addLayout(top);
  m_suspectsStatus = new QLabel(page);
  m_suspectsStatus->setObjectName(QStringLiteral("suspectsStatus"));
  m_suspectsStatus->setWordWrap(true);
  layout->addWidget(m_suspectsStatus);
  m_suspectsModel = new TextRowsModel(
      {tr("id"), tr("experimental"), tr("predicted"), tr("min. confidence")},
      [this](int row, int column) -> QString {
        const auto& s = m_controller.session();
        if (!s.isOpen() || row >= static_cast<int>(m_suspects.size())) return {};
        const results::PredictionTable& t = s.table();
        const results::SuspectLabel& l = m_suspects[static_cast<std::size_t>(row)];
        switch (column) {
          case 0:
            return QString::fromStdString(results::idText(t, l.index));
          case 1:
            return QString::fromStdString(results::classLabel(t, t.compounds[l.index].experimental));
          case 2:
            return QString::fromStdString(results::classLabel(t, l.predicted));
          default:
            return QString::fromStdString(results::formatGeneral(l.minConfidence));
        }
      },
      this);
  m_suspectsView = makeList(page, m_suspectsModel);
  m_suspectsView->setObjectName(QStringLiteral("suspectsView"));
  layout->addWidget(m_suspectsView, 1);
  // Suspects need no chemistry, so they refresh at once, visible or not.
  connect(m_confidenceBox, &QDoubleSpinBox::valueChanged, this, [this] { refreshSuspects(); });
  connect(m_suspectsView, &QTableView::clicked, this, [this](const QModelIndex& i) { selectSuspect(i.row()); });
  connect(m_suspectsView, &QTableView::activated, this, [this](const QModelIndex& i) { selectSuspect(i.row()); });
}

void SlicesPane::dropRows() {
  m_rows.clear();
  // With the rows marked not ready, the next refresh of a visible slices tab rebuilds them.
  m_slicesReady = false;
  m_bars->rowsChanged();
  // New rows start from the worst.
  m_scroll->verticalScrollBar()->setValue(0);
}

void SlicesPane::setMode(Mode mode) { m_tabs->setCurrentIndex(static_cast<int>(mode)); }

SlicesPane::Mode SlicesPane::mode() const { return static_cast<Mode>(m_tabs->currentIndex()); }

void SlicesPane::clear() {
  // A running search is only told to stop. pairsFound drops its result when it ends.
  if (m_pairCancel) *m_pairCancel = true;
  dropRows();
  m_keysKind.reset();
  m_keys.clear();
  m_cliffs.clear();
  m_cliffsReady = false;
  // -1 matches no value of the similarity box, whose range starts at 0.3, so the next cliffs
  // refresh searches anew.
  m_cliffsFor = -1;
  m_cliffsModel->setRowCount(0);
  m_suspects.clear();
  m_hasConfidences = false;
  m_suspectsModel->setRowCount(0);
  showStatus();
}

void SlicesPane::tableOpened() {
  clear();
  // Suspect labels need only the table and are made at once. Slices and cliffs wait in refresh
  // until their tab is visible.
  refreshSuspects();
  refresh();
}

void SlicesPane::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  refresh();
}

void SlicesPane::refresh() {
  // The chemistry costs a pass over every structure: only for a pane someone looks at.
  if (isVisible()) {
    if (mode() == Mode::Slices) refreshSlices();
    if (mode() == Mode::Cliffs) refreshCliffs();
  }
  showStatus();
}

void SlicesPane::setKind(tools::SliceKind kind) {
  // The box is set to match, for when setKind is called from code rather than from the box.
  m_kind = kind;
  for (std::size_t i = 0; i < std::size(kKinds); ++i)
    if (kKinds[i].kind == kind) m_kindBox->setCurrentIndex(static_cast<int>(i));
  dropRows();
  refresh();
}

void SlicesPane::setMinSize(int minSize) { m_minSizeBox->setValue(minSize); }

void SlicesPane::setSimilarity(double similarity) { m_similarityBox->setValue(similarity); }

void SlicesPane::setMinConfidence(double confidence) { m_confidenceBox->setValue(confidence); }

// Domain keys compare each compound's fingerprint with the training set at the domain threshold.
// Every other kind takes its keys from the descriptors.
std::vector<std::string> SlicesPane::keysOf(tools::SliceKind kind) {
  if (kind == tools::SliceKind::Domain)
    return tools::domainKeys(m_chemistry.fingerprints(), m_chemistry.trainingFingerprints(),
                             m_chemistry.domainSimilarity());
  // descriptorKeys reads a pass's features: the table's descriptors, readable where a
  // fingerprint was made (the same reading of each structure).
  molview::ChemFeatures f;
  f.descriptors = m_chemistry.descriptors();
  const molview::FingerprintSet& fp = m_chemistry.fingerprints();
  f.readable.resize(f.descriptors.size());
  // A compound counts as readable only where the fingerprint set has an entry for it. Indices past
  // the set's end are unreadable.
  for (std::size_t k = 0; k < f.readable.size(); ++k) f.readable[k] = k < fp.size() && fp.has(k);
  return tools::descriptorKeys(f, kind);
}

void SlicesPane::refreshSlices() {
  // Nothing to do when the rows are current, no table is open, or the table has no structures. The
  // status line says which.
  if (m_slicesReady || !m_controller.session().isOpen() || !m_chemistry.hasStructures()) return;
  const bool domain = m_kind == tools::SliceKind::Domain;
  // Domain slices wait for a training set, and the trainingReady signal refreshes once one
  // arrives.
  if (domain && !m_chemistry.hasTraining()) return;
  const unsigned flags = tools::descriptorsOf(m_kind);
  // Missing fingerprints or descriptors are requested, and the method returns. The chemistry's
  // ready signal calls refresh, which comes back here with the data.
  if (!m_chemistry.hasFingerprints() || !m_chemistry.hasDescriptors(flags)) {
    m_chemistry.request(flags);
    return;
  }
  // The keys are kept per kind: a new model or minimum size regroups without remaking them. For
  // Domain, the training and threshold signals reset m_keysKind.
  if (m_keysKind != m_kind) {
    m_keys = keysOf(m_kind);
    m_keysKind = m_kind;
  }
  const auto& s = m_controller.session();
  // Grouped by the current model's predictions, so a model change needs new rows but not new keys.
  m_rows = results::sliceRows(s.table(), s.currentModel(), m_keys, m_minSizeBox->value());
  m_slicesReady = true;
  m_bars->rowsChanged();
  emit slicesShown();
}

std::vector<std::int32_t> SlicesPane::sliceCompounds(int row) const {
  if (!m_slicesReady || row < 0 || row >= static_cast<int>(m_rows.size())) return {};
  return m_rows[static_cast<std::size_t>(row)].compounds;
}

bool SlicesPane::selectSlice(int row) {
  std::vector<std::int32_t> compounds = sliceCompounds(row);
  if (compounds.empty()) return false;
  // The name is how selectedSlice finds the row again: "Slice " followed by the row's name.
  return m_controller.selectCompounds(
      QStringLiteral("Slice ") + QString::fromStdString(m_rows[static_cast<std::size_t>(row)].name), std::move(compounds));
}

int SlicesPane::selectedSlice() const {
  // The selected slice is recognised by its name alone. A List named "Slice X" maps to the current
  // row named X, or to -1 when no row has that name now.
  if (m_controller.origin() != SessionController::Origin::List) return -1;
  const QString& name = m_controller.selectionName();
  if (!name.startsWith(QStringLiteral("Slice "))) return -1;
  // 6 is the length of "Slice ".
  const std::string slice = name.mid(6).toStdString();
  for (std::size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].name == slice) return static_cast<int>(i);
  return -1;
}

void SlicesPane::refreshCliffs() {
  if (!m_controller.session().isOpen() || !m_chemistry.hasStructures()) return;
  if (!m_chemistry.hasFingerprints()) {
    // Cliffs need fingerprints only, so no descriptor flags are requested.
    m_chemistry.request(0);
    return;
  }
  // A finished result for the box's current similarity is kept. Any other value starts a search.
  if (m_cliffsReady && m_cliffsFor == m_similarityBox->value()) return;
  startPairSearch();
}

void SlicesPane::startPairSearch() {
  // While a search runs, none is started. Only a search for another value is told to stop, and its
  // end in pairsFound calls refresh, which then starts the search the box asks for.
  if (m_pairWatcher.isRunning()) {
    // Another similarity: that result is dropped when it ends, and the search starts again then.
    if (m_searchingFor != m_similarityBox->value()) *m_pairCancel = true;
    return;
  }
  m_cliffsReady = false;
  const results::PredictionTable& t = m_controller.session().table();
  // The experimental classes are copied into a vector the run owns, so the background thread does
  // not read the table.
  auto classes = std::make_shared<std::vector<std::int32_t>>(t.compounds.size());
  for (std::size_t k = 0; k < classes->size(); ++k) (*classes)[k] = t.compounds[k].experimental;
  // The run holds its own reference: the table's chemistry lets go of them when the table closes.
  std::shared_ptr<const molview::FingerprintSet> fingerprints = m_chemistry.sharedFingerprints();
  // New flags for each run, so a run's cancel flag and counter belong to that run alone.
  m_pairCancel = std::make_shared<std::atomic<bool>>(false);
  m_pairProgress = std::make_shared<std::atomic<int>>(0);
  const double similarity = m_similarityBox->value();
  m_searchingFor = similarity;
  m_pairWatcher.setFuture(QtConcurrent::run(
      analysisPool(), [fingerprints, classes, similarity, cancel = m_pairCancel, progress = m_pairProgress] {
        auto run = std::make_shared<PairRun>();
        run->similarity = similarity;
        molview::PairSearch search;
        search.classes = *classes;
        search.cancel = cancel.get();
        // Progress in thousandths: 250 of 1000 done stores 250, shown as 25% after the status
        // divides by 10.
        search.progress = [progress](std::size_t done, std::size_t all) {
          *progress = static_cast<int>(all ? 1000 * done / all : 0);
        };
        run->pairs = molview::similarPairs(*fingerprints, similarity, search);
        // The cancel flag is read after the search ends, so a stop asked during the search marks
        // the result cancelled.
        run->cancelled = *cancel;
        return run;
      }));
  showStatus();
}

void SlicesPane::pairsFound() {
  const std::shared_ptr<PairRun> run = m_pairWatcher.result();
  m_searchingFor = -1;
  // The pairs are taken only when neither the run nor the current flag was cancelled, and the
  // table and fingerprints are still there. Otherwise refresh decides whether to search again.
  if (run && !run->cancelled && !*m_pairCancel && m_controller.session().isOpen() && m_chemistry.hasFingerprints()) {
    m_cliffs = std::move(run->pairs);
    m_cliffsFor = run->similarity;
    m_cliffsReady = true;
    m_cliffsModel->setRowCount(static_cast<int>(m_cliffs.size()));
    m_cliffsView->resizeColumnsToContents();
    showStatus();
    // Another similarity asked for meanwhile.
    if (m_cliffsFor == m_similarityBox->value()) {
      emit cliffsShown();
      return;
    }
  }
  // Reached for a dropped result or an outdated similarity. If the pane is visible, refresh starts
  // the search the box now asks for.
  refresh();
}

bool SlicesPane::selectCliff(int row) {
  if (!m_cliffsReady || row < 0 || row >= static_cast<int>(m_cliffs.size())) return false;
  const molview::SimilarPair& p = m_cliffs[static_cast<std::size_t>(row)];
  const results::PredictionTable& t = m_controller.session().table();
  const QString name = QStringLiteral("Cliff %1 %2").arg(
      QString::fromStdString(results::idText(t, static_cast<std::size_t>(p.a))),
      QString::fromStdString(results::idText(t, static_cast<std::size_t>(p.b))));
  // A cliff selects just its two compounds, a first, named "Cliff" with both ids.
  return m_controller.selectCompounds(name, {p.a, p.b});
}

void SlicesPane::refreshSuspects() {
  const auto& s = m_controller.session();
  m_suspects.clear();
  m_hasConfidences = s.isOpen() && results::hasConfidences(s.table());
  if (m_hasConfidences) m_suspects = results::suspectLabels(s.table(), m_confidenceBox->value());
  m_suspectsModel->setRowCount(static_cast<int>(m_suspects.size()));
  m_suspectsView->resizeColumnsToContents();
  showStatus();
}

bool SlicesPane::selectSuspect(int row) {
  if (row < 0 || row >= static_cast<int>(m_suspects.size())) return false;
  // The whole suspect list becomes the selection, so next and previous walk through every suspect.
  std::vector<std::int32_t> compounds;
  compounds.reserve(m_suspects.size());
  for (const results::SuspectLabel& l : m_suspects) compounds.push_back(static_cast<std::int32_t>(l.index));
  if (!m_controller.selectCompounds(QStringLiteral("Suspect labels"), std::move(compounds))) return false;
  // Row 0 is already current after selectCompounds. Other rows move to their position, which
  // matches the row because the list keeps its order.
  return row == 0 || m_controller.moveTo(row);
}

QString SlicesPane::slicesStatus() const {
  const auto& s = m_controller.session();
  if (!s.isOpen()) return tr("No table.");
  if (!m_chemistry.hasStructures()) return tr("The table has no structures to slice by.");
  if (m_kind == tools::SliceKind::Domain && !m_chemistry.hasTraining())
    return m_chemistry.loadingTraining() ? tr("Reading the training set...")
                                         : tr("Load a training set in the Neighbours tab to slice by its domain.");
  // Visible and not ready: a pass is running, or has ended and its result is on its way.
  if (!m_slicesReady)
    return isVisible() ? tr("Reading the structures... %1%").arg(m_chemistry.progress() / 10)
                       : tr("The slices are made when this tab shows.");
  // n sums the sizes of all rows shown.
  std::int64_t n = 0;
  for (const results::SliceRow& r : m_rows) n += r.n;
  QString text = tr("%1 compounds in %2 slices, worst first; a click selects a slice.")
                     .arg(n)
                     .arg(m_rows.size());
  if (m_kind == tools::SliceKind::Domain)
    text += tr(" Training set %1, in domain from similarity %2.")
                .arg(m_chemistry.trainingName())
                .arg(m_chemistry.domainSimilarity());
  if (m_chemistry.unreadableCount() > 0)
    text += tr(" %1 without a structure RDKit reads.").arg(m_chemistry.unreadableCount());
  return text;
}

QString SlicesPane::cliffsStatus() const {
  const auto& s = m_controller.session();
  if (!s.isOpen()) return tr("No table.");
  if (!m_chemistry.hasStructures()) return tr("The table has no structures to compare.");
  // A running search is reported before anything that depends on visibility or fingerprints. Its
  // progress is in thousandths, shown as a whole percent.
  if (m_pairWatcher.isRunning()) return tr("Comparing the compounds... %1%").arg(m_pairProgress->load() / 10);
  if (!isVisible() && !m_cliffsReady) return tr("The pairs are searched when this tab shows.");
  if (!m_chemistry.hasFingerprints()) return tr("Reading the structures... %1%").arg(m_chemistry.progress() / 10);
  if (!m_cliffsReady) return tr("Comparing the compounds...");
  if (m_cliffs.empty()) return tr("No pair this alike has different experimental classes.");
  return tr("%1 pairs with different experimental classes, most alike first; a click selects a pair.")
      .arg(m_cliffs.size());
}

QString SlicesPane::suspectsStatus() const {
  const auto& s = m_controller.session();
  if (!s.isOpen()) return tr("No table.");
  if (!m_hasConfidences) return tr("The table has no confidences: suspect labels need them.");
  if (m_suspects.empty()) return tr("No compound that every model predicts as the same other class this confidently.");
  return tr("%1 compounds every model predicts as one other class: labels to check.").arg(m_suspects.size());
}

void SlicesPane::showStatus() {
  m_slicesStatus->setText(slicesStatus());
  m_cliffsStatus->setText(cliffsStatus());
  m_suspectsStatus->setText(suspectsStatus());
  m_bars->update();
}

// ---- the bars ---------------------------------------------------------------------------------

SliceBars::SliceBars(const SlicesPane& pane, QWidget* parent) : QWidget(parent), m_pane(pane) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setMouseTracking(true);
  // Strong focus, so the bars take the arrow, Enter and Space keys handled below.
  setFocusPolicy(Qt::StrongFocus);
}

QSize SliceBars::sizeHint() const {
  // The axis band plus one fixed-height row per slice, so the scroll area can reach every row.
  return {300, kAxisHeight + kRowHeight * static_cast<int>(m_pane.rows().size()) + 4};
}

void SliceBars::rowsChanged() {
  // A focus row past the new end is dropped rather than clamped.
  if (m_focusRow >= static_cast<int>(m_pane.rows().size())) m_focusRow = -1;
  // The minimum height follows the row count. Without it, the resizable scroll area would squeeze
  // the bars to its own height.
  setMinimumHeight(sizeHint().height());
  updateGeometry();
  update();
}

// Two fifths of the width, kept between 60 and 260 pixels: 400 wide gives 160, and 1000 wide gives
// 260.
int SliceBars::nameWidth() const { return std::clamp(width() * 2 / 5, 60, 260); }

QRect SliceBars::rowRect(int row) const { return {0, kAxisHeight + row * kRowHeight, width(), kRowHeight}; }

int SliceBars::rowAt(const QPoint& p) const {
  if (p.y() < kAxisHeight) return -1;
  // Integer division maps each band of kRowHeight pixels below the axis to one row. Points past
  // the last row give -1.
  const int row = (p.y() - kAxisHeight) / kRowHeight;
  return row < static_cast<int>(m_pane.rows().size()) ? row : -1;
}

void SliceBars::paintEvent(QPaintEvent* e) {
  QPainter painter(this);
  const auto& rows = m_pane.rows();
  if (rows.empty()) return;  // the status line above says why
  const QFontMetrics fm = fontMetrics();
  const int nameW = nameWidth();
  const auto countText = [](const results::SliceRow& r) {
    return QStringLiteral("%1/%2 %3").arg(r.correct).arg(r.n).arg(percent(r.accuracy));
  };
  // The count column is as wide as its widest text, header included, plus 4 pixels.
  int countW = fm.horizontalAdvance(tr("right / n"));
  for (const results::SliceRow& r : rows) countW = std::max(countW, fm.horizontalAdvance(countText(r)));
  countW += 4;
  // x0 and x1 bound the bar area, which stays at least 40 pixels wide even in a narrow window.
  const int x0 = nameW + 8, x1 = std::max(x0 + 40, width() - countW - 6);
  // Maps a share in 0..1 to an x position: 0.5 lands midway between x0 and x1.
  const auto xOf = [&](double a) { return x0 + a * (x1 - x0); };
  // The axis: labels at 0, 0.5 and 1, the grid through the rows at every quarter.
  painter.setPen(QColor(110, 110, 110));
  // q takes 0, 2 and 4, giving labels 0, 0.5 and 1.
  for (int q = 0; q <= 4; q += 2)
    painter.drawText(QRectF(xOf(q / 4.0) - 20, 0, 40, kAxisHeight - 2), Qt::AlignHCenter | Qt::AlignBottom,
                     QString::number(q / 4.0));
  painter.drawText(QRect(2, 0, nameW, kAxisHeight - 2), Qt::AlignLeft | Qt::AlignBottom, tr("slice"));
  painter.drawText(QRect(x1 + 6, 0, countW, kAxisHeight - 2), Qt::AlignLeft | Qt::AlignBottom, tr("right / n"));
  const int bottom = kAxisHeight + kRowHeight * static_cast<int>(rows.size());
  painter.setPen(QPen(QColor(225, 225, 225), 1));
  for (int q = 0; q <= 4; ++q) painter.drawLine(QPointF(xOf(q / 4.0), kAxisHeight), QPointF(xOf(q / 4.0), bottom));

  const int selected = m_pane.selectedSlice();
  // Only the rows in view: a large table has thousands of scaffolds.
  const int from = std::max(0, (e->rect().top() - kAxisHeight) / kRowHeight);
  // The repaint rectangle's bottom gives one past the last row to draw, capped at the row count.
  const int to = std::min(static_cast<int>(rows.size()), (e->rect().bottom() - kAxisHeight) / kRowHeight + 1);
  for (int i = from; i < to; ++i) {
    const results::SliceRow& r = rows[static_cast<std::size_t>(i)];
    const QRect row = rowRect(i);
    if (i == selected) painter.fillRect(row, palette().color(QPalette::Highlight).lighter(170));
    const double top = row.top() + 4, h = kRowHeight - 8;
    // The wrong share pale behind the right share: the bar reads as the slice's compounds.
    painter.fillRect(QRectF(x0, top, x1 - x0, h), kWrongShare);
    // The green part is as wide as the accuracy's share: a slice at 0.75 is three quarters green.
    painter.fillRect(QRectF(x0, top, xOf(r.accuracy) - x0, h), kRight);
    painter.setPen(QPen(Qt::black, 1.5));
    const double mid = row.top() + kRowHeight / 2.0;
    // The interval from low to high is drawn as a line across the bar, with ticks at both ends.
    painter.drawLine(QPointF(xOf(r.low), mid), QPointF(xOf(r.high), mid));
    painter.drawLine(QPointF(xOf(r.low), top - 2), QPointF(xOf(r.low), top + h + 2));
    painter.drawLine(QPointF(xOf(r.high), top - 2), QPointF(xOf(r.high), top + h + 2));
    painter.setPen(palette().color(QPalette::Text));
    const QString name = QString::fromStdString(r.name);
    painter.drawText(QRect(2, row.top(), nameW, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     fm.elidedText(name, Qt::ElideMiddle, nameW - 2));
    painter.drawText(QRect(x1 + 6, row.top(), countW, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     countText(r));
    // The dotted frame marks the keyboard row only while the bars have focus.
    if (i == m_focusRow && hasFocus()) {
      painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
      painter.drawRect(row.adjusted(0, 0, -1, -1));
    }
  }
}

void SliceBars::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const int row = rowAt(e->position().toPoint());
  if (row < 0) return;
  m_focusRow = row;
  emit rowClicked(row);
}

void SliceBars::moveFocusRow(int row) {
  // Clamped into the rows. The bars sit inside the scroll area's viewport, so the scroll area is
  // found among the ancestors and scrolled to show the row.
  m_focusRow = std::clamp(row, 0, static_cast<int>(m_pane.rows().size()) - 1);
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
      scroll->ensureVisible(0, rowRect(m_focusRow).center().y(), 0, kRowHeight);
      break;
    }
  update();
}

void SliceBars::keyPressEvent(QKeyEvent* e) {
  const int rows = static_cast<int>(m_pane.rows().size());
  const int key = e->key();
  // Only the arrow keys, Return, Enter and Space are handled here, and only while there are rows.
  if (rows == 0 || !(key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter ||
                     key == Qt::Key_Space)) {
    QWidget::keyPressEvent(e);
    return;
  }
  // The keys start from the chosen slice, or the first.
  const int from = m_focusRow >= 0 ? m_focusRow : std::clamp(m_pane.selectedSlice(), 0, rows - 1);
  // Without a focus row, the keys begin at the selected slice, or at row 0 when none is selected
  // (-1 clamps to 0). The first Up or Down only puts the frame there, and later presses move it.
  // Return, Enter and Space select the row, and auto-repeat is ignored, so a held key selects
  // once.
  if (key == Qt::Key_Up || key == Qt::Key_Down)
    moveFocusRow(m_focusRow < 0 ? from : from + (key == Qt::Key_Down ? 1 : -1));
  else if (!e->isAutoRepeat())
    emit rowClicked(m_focusRow = from);
}

bool SliceBars::event(QEvent* e) {
  if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) update();  // the frame of the key's row
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const int row = rowAt(help->pos());
    if (row < 0) {
      QToolTip::hideText();
      // The event is consumed either way, so no other tooltip appears over the axis or below the
      // rows.
      return true;
    }
    const results::SliceRow& r = m_pane.rows()[static_cast<std::size_t>(row)];
    QToolTip::showText(help->globalPos(),
                       tr("%1\n%2 of %3 right: accuracy %4 (95% interval %5 to %6), balanced accuracy %7")
                           .arg(QString::fromStdString(r.name))
                           .arg(r.correct)
                           .arg(r.n)
                           .arg(QString::fromStdString(results::formatFixed(r.accuracy, 3)),
                                QString::fromStdString(results::formatFixed(r.low, 3)),
                                QString::fromStdString(results::formatFixed(r.high, 3)),
                                QString::fromStdString(results::formatFixed(r.balancedAccuracy, 3))),
                       this);
    return true;
  }
  return QWidget::event(e);
}

}  // namespace app
