/*
 * Compares two models of a prediction table off the GUI thread and shows the result as a 2 by 2
 * agreement grid of checkable buttons, a compound count with a McNemar p-value, and two
 * differences with intervals. setTable fills both model boxes and compares models 0 and 1. compare
 * runs compareModels on analysisPool, and a QFutureWatcher brings the result back to this object.
 * The shared counter m_wanted works as a generation number: every compare, clear, new table and
 * the destructor raise it, and a result is shown only while its generation still matches. Clicking
 * a non-empty cell emits cellChosen, after which the window drives browsing through moveRequested
 * and reports back through showBrowsed.
 */
#include "model_comparison_view.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>

#include <QSignalBlocker>
#include <QVBoxLayout>
#include "analysis_pool.h"

#include "number_text.h"

namespace app {

namespace {

QString number(double x) { return QString::fromStdString(results::formatGeneral(x)); }

QString withInterval(double d, const results::Interval& i) {
  return number(d) + QStringLiteral(" [") + number(i.low) + QStringLiteral(", ") + number(i.high) +
         QStringLiteral("]");
}

// Indices into this array are cast to results::Agreement and also index cellButtons and places, so
// all four must keep the same order.
const char* const kCellNames[] = {"Both right", "Only A right", "Only B right", "Both wrong"};

}  // namespace

ModelComparisonView::ModelComparisonView(QWidget* parent) : QWidget(parent) {
  firstModelBox = new QComboBox(this);
  firstModelBox->setObjectName(QStringLiteral("firstModelBox"));
  secondModelBox = new QComboBox(this);
  secondModelBox->setObjectName(QStringLiteral("secondModelBox"));
  auto* choices = new QHBoxLayout;
  choices->addWidget(new QLabel(QStringLiteral("Model A"), this));
  choices->addWidget(firstModelBox);
  choices->addWidget(new QLabel(QStringLiteral("Model B"), this));
  choices->addWidget(secondModelBox);
  choices->addStretch(1);

  // Rows: A right / A wrong; columns: B right / B wrong.
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("B right"), this), 0, 1, Qt::AlignCenter);
  grid->addWidget(new QLabel(QStringLiteral("B wrong"), this), 0, 2, Qt::AlignCenter);
  grid->addWidget(new QLabel(QStringLiteral("A right"), this), 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("A wrong"), this), 2, 0);
  // With the rows A right, A wrong and the columns B right, B wrong, index 1 at (1, 2) is A right
  // with B wrong, which matches "Only A right".
  const int places[4][2] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
  for (int c = 0; c < 4; ++c) {
    auto* b = new QPushButton(this);
    b->setObjectName(QStringLiteral("agreementCell%1").arg(c));
    b->setMinimumSize(110, 48);
    b->setCheckable(true);
    // Auto-exclusion is off, and browseCell checks a single button by hand instead, so a click on
    // an empty cell can be undone.
    b->setAutoExclusive(false);
    grid->addWidget(b, places[c][0], places[c][1]);
    cellButtons[static_cast<std::size_t>(c)] = b;
    connect(b, &QPushButton::clicked, this, [this, c] { browseCell(static_cast<results::Agreement>(c)); });
  }

  pValueLabel = new QLabel(this);
  pValueLabel->setObjectName(QStringLiteral("pValueLabel"));
  accuracyLabel = new QLabel(this);
  accuracyLabel->setObjectName(QStringLiteral("accuracyDifferenceLabel"));
  balancedAccuracyLabel = new QLabel(this);
  balancedAccuracyLabel->setObjectName(QStringLiteral("balancedAccuracyDifferenceLabel"));
  for (QLabel* l : {pValueLabel, accuracyLabel, balancedAccuracyLabel})
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);

  firstButton = new QPushButton(QStringLiteral("|<"), this);
  previousButton = new QPushButton(QStringLiteral("<"), this);
  nextButton = new QPushButton(QStringLiteral(">"), this);
  lastButton = new QPushButton(QStringLiteral(">|"), this);
  positionLabel = new QLabel(this);
  positionLabel->setObjectName(QStringLiteral("positionLabel"));
  auto* browse = new QHBoxLayout;
  const std::pair<QPushButton*, Move> moves[] = {{firstButton, Move::First},
                                                 {previousButton, Move::Previous},
                                                 {nextButton, Move::Next},
                                                 {lastButton, Move::Last}};
  for (const auto& [button, move] : moves) {
    browse->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, move = move] {
      // Moves are requested only while a cell is being browsed; m_cell is -1 otherwise.
      if (m_cell >= 0) emit moveRequested(move);
    });
  }
  browse->addWidget(positionLabel, 1);
  busyBar = new QProgressBar(this);
  busyBar->setObjectName(QStringLiteral("comparisonBusyBar"));
  // A range of 0 to 0 makes the bar an indefinite busy indicator.
  busyBar->setRange(0, 0);
  busyBar->setMaximumHeight(8);
  busyBar->setTextVisible(false);
  busyBar->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addLayout(grid);
  layout->addWidget(pValueLabel);
  layout->addWidget(accuracyLabel);
  layout->addWidget(balancedAccuracyLabel);
  layout->addLayout(browse);
  layout->addWidget(busyBar);
  layout->addStretch(1);

  connect(firstModelBox, &QComboBox::currentIndexChanged, this, [this] { choicesChanged(); });
  connect(secondModelBox, &QComboBox::currentIndexChanged, this, [this] { choicesChanged(); });
  clearComparison(QStringLiteral("Open a table with two or more models."));
}

void ModelComparisonView::setTable(std::shared_ptr<const results::PredictionTable> table,
                                   const results::BootstrapSettings& settings) {
  m_table = std::move(table);
  m_settings = settings;
  // Raising the counter before the boxes change means a run still going on the old table is
  // dropped when it finishes.
  ++*m_wanted;  // a run on the earlier table is not wanted any more
  {
    // Without the blockers, every clear and addItem would fire choicesChanged and start
    // comparisons on partial lists.
    const QSignalBlocker blockFirst(firstModelBox), blockSecond(secondModelBox);
    firstModelBox->clear();
    secondModelBox->clear();
    // A table without compounds lists no models, so it falls into the fewer-than-two message
    // below.
    const int models = m_table && !m_table->compounds.empty() ? m_table->modelCount : 0;
    for (int m = 1; m <= models; ++m) {
      // A CSV/TSV table names its models by their prediction columns.
      QString text = QStringLiteral("Model %1").arg(m);
      // Models beyond the end of modelNames keep the plain "Model m". m is 1-based and indexes
      // modelNames at m - 1.
      if (static_cast<std::size_t>(m) <= m_table->modelNames.size())
        text += QStringLiteral(" (%1)").arg(
            QString::fromStdString(m_table->modelNames[static_cast<std::size_t>(m - 1)]));
      firstModelBox->addItem(text);
      secondModelBox->addItem(text);
    }
  }
  if (firstModelBox->count() < 2) {
    clearComparison(QStringLiteral("Open a table with two or more models."));
    return;
  }
  compare(0, 1);
}

void ModelComparisonView::compare(int first, int second) {
  // Equal, negative or out-of-range indices do nothing, and the current display stays as it is.
  if (!m_table || first == second || first < 0 || second < 0 || first >= firstModelBox->count() ||
      second >= secondModelBox->count())
    return;
  {
    // The blockers keep these programmatic changes from calling choicesChanged and re-entering
    // compare.
    const QSignalBlocker blockFirst(firstModelBox), blockSecond(secondModelBox);
    firstModelBox->setCurrentIndex(first);
    secondModelBox->setCurrentIndex(second);
  }
  // clearComparison also raises m_wanted, so this run's generation is the value after both
  // increases.
  clearComparison(QStringLiteral("Comparing models %1 and %2...").arg(first + 1).arg(second + 1));
  const std::uint64_t generation = ++*m_wanted;
  // m_running counts every outstanding run, stale ones too. After two quick compares, the first
  // one finishing takes it from 2 to 1 and the bar stays; the second takes it to 0 and the bar
  // hides.
  ++m_running;
  busyBar->show();
  using Result = std::optional<results::ModelComparison>;
  auto* watcher = new QFutureWatcher<Result>(this);
  connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher, generation] {
    // The watcher is deleted later because this slot runs inside its own finished signal.
    watcher->deleteLater();
    if (--m_running == 0) busyBar->hide();
    // A newer compare, clear, table or destruction has raised the counter, so this result is
    // discarded.
    if (generation != *m_wanted) return;
    try {
      // An exception from the task surfaces through result(), and its text replaces the results.
      const Result result = watcher->result();
      // An empty result means the task skipped itself as unwanted.
      if (!result) return;
      m_comparison = *result;
    } catch (const std::exception& e) {
      clearComparison(QString::fromUtf8(e.what()));
      return;
    }
    showComparison();
  });
  watcher->setFuture(QtConcurrent::run(
      analysisPool(), [table = m_table, first, second, settings = m_settings, wanted = m_wanted, generation] {
        // A run that waited behind others and is no longer wanted does nothing.
        if (*wanted != generation) return Result();
        return Result(results::compareModels(*table, first, second, settings));
      }));
}

// Raising the counter makes any queued or running task find itself unwanted.
ModelComparisonView::~ModelComparisonView() { ++*m_wanted; }

void ModelComparisonView::choicesChanged() {
  const int first = firstModelBox->currentIndex(), second = secondModelBox->currentIndex();
  if (first == second) {
    // Choosing the same model twice only shows the message; clearComparison also discards any
    // comparison still running.
    clearComparison(QStringLiteral("Choose two different models."));
    return;
  }
  compare(first, second);
}

void ModelComparisonView::clearComparison(const QString& why) {
  ++*m_wanted;
  // With an empty comparison, browseCell finds every cell empty until new results arrive.
  m_comparison = results::ModelComparison{};
  for (int c = 0; c < 4; ++c) {
    cellButtons[static_cast<std::size_t>(c)]->setText(QString::fromLatin1(kCellNames[c]));
    cellButtons[static_cast<std::size_t>(c)]->setEnabled(false);
  }
  clearBrowsed();
  pValueLabel->setText(why);
  accuracyLabel->clear();
  balancedAccuracyLabel->clear();
}

void ModelComparisonView::showComparison() {
  const results::ModelComparison& c = m_comparison;
  for (int k = 0; k < 4; ++k) {
    QPushButton* b = cellButtons[static_cast<std::size_t>(k)];
    // Each button shows its name, a line break and its count, and is enabled only when the count
    // is above 0.
    const auto n = c.count(static_cast<results::Agreement>(k));
    b->setText(QStringLiteral("%1\n%2").arg(QString::fromLatin1(kCellNames[k])).arg(n));
    b->setEnabled(n > 0);
    b->setChecked(false);
  }
  // Model numbers are shown 1-based, as in the model boxes.
  const QString a = QString::number(c.first + 1), b = QString::number(c.second + 1);
  pValueLabel->setText(QStringLiteral("Compounds: %1 (left out: %2)    McNemar exact p: %3")
                           .arg(c.compared)
                           .arg(c.leftOut)
                           .arg(number(c.mcnemarP)));
  accuracyLabel->setText(QStringLiteral("Accuracy difference (%1 - %2): %3")
                             .arg(a, b, withInterval(c.accuracyDifference, c.accuracyInterval)));
  balancedAccuracyLabel->setText(
      QStringLiteral("Balanced accuracy difference (%1 - %2): %3")
          .arg(a, b, withInterval(c.balancedAccuracyDifference, c.balancedAccuracyInterval)));
  // New results end any browsing of an earlier cell.
  clearBrowsed();
}

bool ModelComparisonView::browseCell(results::Agreement cell) {
  const auto k = static_cast<std::size_t>(cell);
  // A checkable button toggles itself when clicked, so an empty cell is set back to checked only
  // if it was already the browsed one.
  if (m_comparison.cells[k].empty()) {
    cellButtons[k]->setChecked(m_cell == static_cast<int>(k));
    return false;
  }
  m_cell = static_cast<int>(k);
  // Exactly one button ends up checked, standing in for the auto-exclusion that is switched off.
  for (std::size_t j = 0; j < 4; ++j) cellButtons[j]->setChecked(j == k);
  // The window makes it its selection and tells where its current compound stands.
  emit cellChosen(QString::fromLatin1(kCellNames[k]), m_comparison.cells[k]);
  return true;
}

void ModelComparisonView::showBrowsed(int position, int size, int id) {
  // Reports arriving while no cell is browsed are ignored; the position comes in 0-based and is
  // shown 1-based.
  if (m_cell < 0) return;
  positionLabel->setText(QStringLiteral("%1: %2 of %3 (compound %4)")
                             .arg(QString::fromLatin1(kCellNames[m_cell]))
                             .arg(position + 1)
                             .arg(size)
                             .arg(id));
}

void ModelComparisonView::clearBrowsed() {
  // -1 marks that no cell is being browsed, which also stops move requests.
  m_cell = -1;
  for (QPushButton* b : cellButtons) b->setChecked(false);
  positionLabel->clear();
}

}  // namespace app
