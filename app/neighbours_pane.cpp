/*
 * Builds the neighbours pane: a row of controls (neighbour count, training-set button, domain
 * threshold), a status line, and two structure grids, one for the current compound and its table
 * neighbours, one for a training set's nearest compounds. Whenever the table, the current
 * compound, the fingerprints, the training set or k change, refresh searches the fingerprints
 * again and hands each grid a fresh source object, which reads the session or training set by
 * reference while drawing. The chemistry's signals and a 200 ms timer keep the status line current
 * while fingerprints or a training set are being made, and resizes of either grid's viewport refit
 * the thumbnail size.
 */
#include "neighbours_pane.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "class_labels.h"
#include "number_text.h"
#include "read_errors.h"
#include "session_controller.h"
#include "smiles_adapter.h"
#include "structure_grid.h"
#include "structure_display.h"
#include "table_chemistry.h"

namespace app {

namespace {

// Every similarity the pane shows, in captions and status, goes through here with four decimals.
QString similarityText(double s) { return QString::fromStdString(results::formatFixed(s, 4)); }

// A compound, first, then its neighbours in the table, with their classes under the current
// model: the structures side by side, as the Structure tab is not in view with this one.
class TableNeighbours : public molview::StructureGridSource {
public:
  // The session is held by reference and read whenever a caption is drawn, so a change of model
  // shows after a mere repaint, with no new source (see the modelChanged connection in the
  // constructor).
  TableNeighbours(const results::AnalysisSession& session, std::shared_ptr<const tools::TableStructures> structures,
                  std::int32_t query, std::vector<molview::Neighbour> neighbours)
      : m_session(session), m_structures(std::move(structures)), m_query(query), m_neighbours(std::move(neighbours)) {}

  // One item more than the neighbours, for the compound itself at item 0: five neighbours give six
  // items.
  int count() const override { return static_cast<int>(m_neighbours.size()) + 1; }
  molview::GridStructure structure(int item) override {
    return gridStructure(*m_structures, static_cast<std::size_t>(index(item)));
  }
  QStringList caption(int item) const override {
    const results::PredictionTable& t = m_session.table();
    const results::Compound& c = t.compounds[static_cast<std::size_t>(index(item))];
    // The prediction is taken from the session's current model at drawing time, not stored with
    // the source.
    const int predicted = c.predicted[static_cast<std::size_t>(m_session.currentModel())];
    // Two caption lines: "ID  current" for item 0 or "ID  0.8123" for a neighbour, then
    // "experimental / predicted" as class labels.
    return {QStringLiteral("%1  %2")
                .arg(QString::fromStdString(results::idText(t, static_cast<std::size_t>(index(item)))),
                     item == 0 ? QObject::tr("current")
                               : similarityText(m_neighbours[static_cast<std::size_t>(item - 1)].similarity)),
            QStringLiteral("%1 / %2").arg(QString::fromStdString(results::classLabel(t, c.experimental)),
                                          QString::fromStdString(results::classLabel(t, predicted)))};
  }

private:
  // Item 0 maps to the query compound, item n to the n-th nearest neighbour's table row: item 3
  // reads m_neighbours[2].index.
  std::int32_t index(int item) const {
    return item == 0 ? m_query : static_cast<std::int32_t>(m_neighbours[static_cast<std::size_t>(item - 1)].index);
  }
  const results::AnalysisSession& m_session;
  std::shared_ptr<const tools::TableStructures> m_structures;
  std::int32_t m_query;
  std::vector<molview::Neighbour> m_neighbours;
};

// A training set's neighbours of a compound, with their labels.
class TrainingNeighbours : public molview::StructureGridSource {
public:
  TrainingNeighbours(const tools::TrainingSet& set, std::vector<molview::Neighbour> neighbours)
      : m_set(set), m_neighbours(std::move(neighbours)) {}

  // Unlike the table source there is no query item: item n is the (n+1)-th nearest training
  // compound.
  int count() const override { return static_cast<int>(m_neighbours.size()); }
  // The structure is parsed anew on each call, as SMILES or as a molblock by the set's kind; a
  // SmilesError gives an empty molecule with the text "Cannot be read" instead.
  molview::GridStructure structure(int item) override {
    const std::string& text = m_set.texts[at(item)];
    try {
      molview::Molecule m = m_set.kind == molview::StructureText::Smiles ? molview::moleculeFromSmiles(text)
                                                                         : molview::moleculeFromMolblock(text);
      return {std::make_shared<const molview::Molecule>(std::move(m)), {}};
    } catch (const molview::SmilesError&) {
      return {nullptr, QStringLiteral("Cannot be read")};
    }
  }
  QStringList caption(int item) const override {
    return {QStringLiteral("%1  %2").arg(QString::fromStdString(m_set.ids[at(item)]),
                                         similarityText(m_neighbours[static_cast<std::size_t>(item)].similarity)),
            QString::fromStdString(m_set.labels[at(item)])};
  }

private:
  // Maps a grid item to its row in the training set's texts, ids and labels.
  std::size_t at(int item) const { return m_neighbours[static_cast<std::size_t>(item)].index; }
  const tools::TrainingSet& m_set;
  std::vector<molview::Neighbour> m_neighbours;
};

// Both grids start small and without ticks; fitThumbnails resizes them once their viewports have a
// size.
molview::StructureGrid* makeGrid(QWidget* parent, const QString& name) {
  auto* grid = new molview::StructureGrid(parent);
  grid->setObjectName(name);
  grid->setTickable(false);
  grid->setThumbnailSize(molview::StructureGrid::kSmall);
  return grid;
}

}  // namespace

NeighboursPane::NeighboursPane(SessionController& controller, TableChemistry& chemistry, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_chemistry(chemistry) {
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);
  auto* top = new QHBoxLayout;
  m_k = new QSpinBox(this);
  m_k->setObjectName(QStringLiteral("neighbourCount"));
  // At most 50 neighbours; the thumbnail width is the viewport split into k + 1 columns.
  m_k->setRange(1, 50);
  m_k->setValue(kDefaultK);
  m_k->setToolTip(tr("How many neighbours"));
  m_trainingButton = new QPushButton(tr("Training set..."), this);
  m_trainingButton->setObjectName(QStringLiteral("trainingButton"));
  m_trainingButton->setToolTip(
      tr("A CSV/TSV file with a SMILES column and a label column, or an SD file with a label data item"));
  m_domainBox = new QDoubleSpinBox(this);
  m_domainBox->setObjectName(QStringLiteral("domainSimilarity"));
  m_domainBox->setRange(0.0, 1.0);
  m_domainBox->setDecimals(2);
  m_domainBox->setSingleStep(0.05);
  // Starts from the chemistry's threshold, which the box and the chemistry then keep in step
  // through the two connections below.
  m_domainBox->setValue(m_chemistry.domainSimilarity());
  m_domainBox->setToolTip(tr("In domain from this similarity to the nearest training compound"));
  top->addWidget(new QLabel(tr("Nearest"), this));
  top->addWidget(m_k);
  top->addStretch(1);
  top->addWidget(m_trainingButton);
  top->addWidget(new QLabel(tr("Domain from"), this));
  top->addWidget(m_domainBox);
  layout->addLayout(top);
  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("neighboursStatus"));
  m_status->setTextFormat(Qt::PlainText);
  m_status->setWordWrap(true);
  layout->addWidget(m_status);
  m_grid = makeGrid(this, QStringLiteral("neighbourGrid"));
  layout->addWidget(m_grid, 1);
  m_trainingCaption = new QLabel(this);
  m_trainingCaption->setObjectName(QStringLiteral("trainingCaption"));
  m_trainingCaption->setTextFormat(Qt::PlainText);
  layout->addWidget(m_trainingCaption);
  m_trainingGrid = makeGrid(this, QStringLiteral("trainingGrid"));
  layout->addWidget(m_trainingGrid, 1);
  // The training caption and grid stay hidden until a training set is loaded; refresh shows them.
  m_trainingCaption->hide();
  m_trainingGrid->hide();

  // The pane watches both viewports so that any resize refits the thumbnails (see eventFilter).
  m_grid->viewport()->installEventFilter(this);
  m_trainingGrid->viewport()->installEventFilter(this);
  // A new k changes both the column width and the lists, so both are redone.
  connect(m_k, &QSpinBox::valueChanged, this, [this] {
    fitThumbnails();
    refresh();
  });
  // Box to chemistry here, chemistry back to box below; QDoubleSpinBox emits valueChanged only on
  // a real change, so the round trip stops after one turn.
  connect(m_domainBox, &QDoubleSpinBox::valueChanged, &m_chemistry, &TableChemistry::setDomainSimilarity);
  // Only the status text is redone on a new threshold, since the domain verdict compares m_largest
  // with it and needs no new search.
  connect(&m_chemistry, &TableChemistry::domainSimilarityChanged, this, [this] {
    m_domainBox->setValue(m_chemistry.domainSimilarity());
    m_status->setText(statusText());
  });
  connect(m_trainingButton, &QPushButton::clicked, this, &NeighboursPane::askTraining);
  connect(m_grid, &molview::StructureGrid::currentActivated, this, [this](int item) { choose(item); });
  // A new table drops any earlier training error; fingerprints are requested now only when the
  // pane is visible, otherwise showEvent requests them.
  connect(&m_controller, &SessionController::tableOpened, this, [this] {
    m_trainingError.clear();
    if (isVisible()) m_chemistry.request();
    refresh();
  });
  connect(&m_controller, &SessionController::tableClosed, this, &NeighboursPane::refresh);
  connect(&m_controller, &SessionController::currentCompoundChanged, this, &NeighboursPane::refresh);
  // The prediction in the captions is read at drawing time, so a repaint of the table grid is
  // enough.
  connect(&m_controller, &SessionController::modelChanged, m_grid, [this] { m_grid->viewport()->update(); });
  connect(&m_chemistry, &TableChemistry::ready, this, &NeighboursPane::refresh);
  connect(&m_chemistry, &TableChemistry::trainingReady, this, [this] {
    m_trainingError.clear();
    refresh();
  });
  // The status shows the error; the label is asked for only when the file came from the dialog
  // (m_askLabel), not for a path given to loadTraining directly.
  connect(&m_chemistry, &TableChemistry::trainingFailed, this, [this](const QString& message) {
    m_trainingError = message;
    m_status->setText(statusText());
    // A label column the reader does not know by its name: the user names it.
    if (m_askLabel && message.contains(QStringLiteral("no label"))) askLabel();
  });
  // Progress of the fingerprints, read on the GUI thread.
  auto* timer = new QTimer(this);
  timer->setInterval(200);
  connect(timer, &QTimer::timeout, this, [this] {
    // The status is redone only while fingerprints are computed or a training set read, the states
    // whose text carries progress.
    if (m_chemistry.computing() || m_chemistry.loadingTraining()) m_status->setText(statusText());
  });
  timer->start();
  // Fills the status and grids for whatever state the table and chemistry are in at construction.
  refresh();
}

// Each showing asks the chemistry for the fingerprints; the status before that reads "found when
// this tab shows".
void NeighboursPane::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  m_chemistry.request();
}

// Goes through the spin box so that its valueChanged connection refits the thumbnails and
// refreshes the lists.
void NeighboursPane::setK(int k) { m_k->setValue(k); }

// The event is not consumed: a resize only triggers a refit and is then passed on.
bool NeighboursPane::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Resize) fitThumbnails();
  return QWidget::eventFilter(watched, e);
}

// Worked through: a 700 x 200 viewport with k = 5 and a line spacing of 16 gives around = 44,
// across = 700 / 6 - 12 = 104, room in height 156; the edge is min(156, 104) = 104, then clamped
// between 52 and kLarge.
void NeighboursPane::fitThumbnails() {
  // The compound and its k neighbours in one row, as large as the grid's height and width allow;
  // the training set's row in the same size.
  const int around = 2 * fontMetrics().lineSpacing() + 12;
  // The training grid uses the same k + 1 columns though it holds k items, so both rows keep one
  // thumbnail size.
  for (molview::StructureGrid* grid : {m_grid, m_trainingGrid}) {
    const QSize v = grid->viewport()->size();
    const int across = v.width() / (m_k->value() + 1) - 12;
    const int edge = std::clamp(std::min(v.height() - around, across), 52, molview::StructureGrid::kLarge);
    if (edge != grid->thumbnailSize()) grid->setThumbnailSize(edge);
  }
}

// Goes through the box, whose connection passes the value on to the chemistry.
void NeighboursPane::setDomainSimilarity(double similarity) { m_domainBox->setValue(similarity); }

void NeighboursPane::askTraining() {
  const QString path = QFileDialog::getOpenFileName(this, tr("Training set"), QString(),
                                                    tr("Training sets (*.csv *.tsv *.txt *.sdf *.sd);;All files (*)"));
  // An empty path means the dialog was cancelled; nothing changes.
  if (path.isEmpty()) return;
  loadTraining(path);
  // Set after loadTraining, which clears it: a file chosen in the dialog may lead to the label
  // question when reading fails for want of a label column.
  m_askLabel = true;
}

void NeighboursPane::askLabel() {
  // Cleared before asking, so a second failure with the named column shows its error without
  // asking again.
  m_askLabel = false;
  bool ok = false;
  const QString label = QInputDialog::getText(
      this, tr("Training set"), tr("The column (or SD data item) holding the labels, by name or number:"),
      QLineEdit::Normal, QString(), &ok);
  // A cancelled or blank answer leaves the training error shown and loads nothing; the answer is
  // used with the path remembered by loadTraining.
  if (ok && !label.trimmed().isEmpty()) loadTraining(m_trainingPath, label.trimmed());
}

// Clears the error and the label question, and remembers the path for askLabel; an empty
// labelColumn becomes nullopt, leaving the reader to find the column by its name.
void NeighboursPane::loadTraining(const QString& path, const QString& labelColumn) {
  m_trainingError.clear();
  m_askLabel = false;
  m_trainingPath = path;
  m_chemistry.loadTraining(path, labelColumn.isEmpty() ? std::nullopt : std::optional(labelColumn.toStdString()));
  m_status->setText(statusText());
}

// Results are cleared first, so without an open table, a fingerprint set or a readable structure
// the lists stay empty and m_largest stays -1.
void NeighboursPane::refresh() {
  m_neighbours.clear();
  m_training.clear();
  m_largest = -1;
  m_query = m_controller.session().isOpen() ? m_controller.currentCompound() : -1;
  const std::size_t k = static_cast<std::size_t>(m_k->value());
  const molview::FingerprintSet& set = m_chemistry.fingerprints();
  // The query must lie inside the fingerprint set and have a fingerprint of its own: a compound
  // whose structure could not be read has none.
  const bool fingerprinted = m_query >= 0 && m_chemistry.hasFingerprints() &&
                             static_cast<std::size_t>(m_query) < set.size() &&
                             set.has(static_cast<std::size_t>(m_query));
  if (fingerprinted) {
    const molview::FingerprintWords& words = set.words(static_cast<std::size_t>(m_query));
    // Passing the query's index leaves the compound itself out of its own neighbours; the training
    // search below has nothing to leave out.
    m_neighbours = molview::nearestNeighbours(set, words, k, static_cast<std::size_t>(m_query));
    if (m_chemistry.hasTraining()) {
      m_training = molview::nearestNeighbours(m_chemistry.trainingFingerprints(), words, k);
      m_largest = molview::largestSimilarity(m_chemistry.trainingFingerprints(), words);
    }
  }
  // A new source each time; null empties the table grid.
  if (fingerprinted)
    m_grid->setSource(
        std::make_shared<TableNeighbours>(m_controller.session(), m_controller.structures(), m_query, m_neighbours));
  else
    m_grid->setSource(nullptr);
  // The training widgets show whenever a set is loaded, even when the query has no fingerprint;
  // the training grid is then emptied.
  const bool training = m_chemistry.hasTraining();
  m_trainingCaption->setVisible(training);
  m_trainingGrid->setVisible(training);
  if (training) {
    m_trainingCaption->setText(tr("Nearest in %1 (%2 compounds)")
                                   .arg(m_chemistry.trainingName())
                                   .arg(m_chemistry.training().labels.size()));
    m_trainingGrid->setSource(fingerprinted ? std::make_shared<TrainingNeighbours>(m_chemistry.training(), m_training)
                                            : nullptr);
  }
  m_status->setText(statusText());
  // Emitted on every refresh, with or without results.
  emit shown();
}

// Compares with the box's threshold at each call: with a threshold of 0.60, a largest similarity
// of 0.62 is in domain and 0.58 outside; -1 gives an empty string.
QString NeighboursPane::domain() const {
  if (m_largest < 0) return {};
  return QString::fromUtf8(m_largest >= m_chemistry.domainSimilarity() ? tools::kInDomain : tools::kOutsideDomain);
}

// The checks run in order and the first that holds wins: reading a training set or its error
// outranks the fingerprint progress, which outranks the missing-compound and unreadable-structure
// messages.
QString NeighboursPane::statusText() const {
  const auto& s = m_controller.session();
  if (!s.isOpen()) return tr("No table.");
  if (!m_chemistry.hasStructures()) return tr("No structures: neighbours need a SMILES column or an SD file.");
  if (m_chemistry.loadingTraining()) return tr("Reading the training set...");
  if (!m_trainingError.isEmpty()) return tr("The training set cannot be read: %1").arg(m_trainingError);
  // Progress is divided by ten for the percentage shown, so 450 reads as 45%.
  if (m_chemistry.computing() && !m_chemistry.hasFingerprints())
    return tr("Computing the fingerprints... %1%").arg(m_chemistry.progress() / 10);
  if (!m_chemistry.hasFingerprints()) return tr("The neighbours are found when this tab shows.");
  if (m_query < 0) return tr("No compound.");
  const QString id = QString::fromStdString(results::idText(s.table(), static_cast<std::size_t>(m_query)));
  // The query has an index but no fingerprint: its structure could not be read.
  if (!m_chemistry.fingerprints().has(static_cast<std::size_t>(m_query)))
    return tr("%1: RDKit cannot read its structure.").arg(id);
  QString text = tr("Most like %1 (similarity; experimental / predicted):").arg(id);
  // With a training set the heading also gives the domain verdict and the nearest training
  // similarity.
  if (m_largest >= 0) {
    // The domain follows its box at once; the lists need no new search for it.
    const bool in = m_largest >= m_chemistry.domainSimilarity();
    text = tr("%1: %2 (nearest training compound %3). Most alike (similarity; experimental / predicted):")
               .arg(id, QString::fromUtf8(in ? tools::kInDomain : tools::kOutsideDomain), similarityText(m_largest));
  }
  return text;
}

// Item may equal the neighbour count, since item 0 is the compound: with five neighbours, items 0
// to 5 are valid.
bool NeighboursPane::choose(int item) {
  if (item < 0 || static_cast<std::size_t>(item) > m_neighbours.size() || m_query < 0) return false;
  // The selection lists the compound first and its neighbours in order, so a grid item's number is
  // its position in the selection.
  std::vector<std::int32_t> compounds{m_query};
  for (const molview::Neighbour& n : m_neighbours) compounds.push_back(static_cast<std::int32_t>(n.index));
  const QString id =
      QString::fromStdString(results::idText(m_controller.session().table(), static_cast<std::size_t>(m_query)));
  // When the controller refuses the selection nothing is moved and false is returned.
  if (!m_controller.selectCompounds(tr("Neighbours of %1").arg(id), std::move(compounds))) return false;
  m_controller.moveTo(item);
  return true;
}

}  // namespace app
