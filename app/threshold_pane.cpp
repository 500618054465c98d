/*
 * Shows one class against the rest at a probability threshold and, in a ReliabilityPlot, that
 * class's calibration bins. rebuild runs when a table opens or closes, the model changes or the
 * class is picked. It makes a ThresholdScores for the current model and class, or leaves it null
 * and disables the controls when there are no probabilities. The slider, the number box, the
 * criterion buttons and setThreshold all lead to showAt. showAt clamps the value, syncs both
 * controls under m_updating, rewrites the counts and measures, and emits thresholdChanged. When
 * the checkbox is on, a short single-shot timer then passes the threshold to the controller
 * through applyToMatrix.
 */
#include "threshold_pane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "class_labels.h"
#include "display_names.h"
#include "probability_columns.h"
#include "session_controller.h"

namespace app {

namespace {

// A NaN measure is written "nan"; any other value gets four significant digits, so 0.123456 shows
// as "0.1235".
QString number(double v) { return std::isnan(v) ? QStringLiteral("nan") : QString::number(v, 'g', 4); }

}  // namespace

ReliabilityPlot::ReliabilityPlot(QWidget* parent) : QWidget(parent) {
  setMinimumSize(160, 120);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void ReliabilityPlot::setBins(std::vector<results::CalibrationBin> bins, QString title) {
  m_bins = std::move(bins);
  m_title = std::move(title);
  update();
}

void ReliabilityPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont small = font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  painter.setFont(small);
  const QFontMetrics fm(small);
  // Margins follow the font: with a height of 12, left is 42, top 18 and bottom 30, leaving room
  // for tick labels and axis captions.
  const int left = fm.height() + 30, top = fm.height() + 6, right = 10, bottom = 2 * fm.height() + 6;
  // The plot never shrinks below 10 by 10 pixels, even in a tiny widget.
  const QRect plot(left, top, std::max(10, width() - left - right), std::max(10, height() - top - bottom));
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 2, width(), fm.height()), Qt::AlignHCenter, m_title);
  // With no bins, only the title and a notice are drawn.
  if (m_bins.empty()) {
    painter.drawText(plot, Qt::AlignCenter, tr("No probabilities"));
    return;
  }
  // Maps the unit square onto the plot, with y flipped: (0, 0) is the bottom-left corner and (0.5,
  // 0.5) its centre.
  auto at = [&](double x, double y) {
    return QPointF(plot.left() + x * plot.width(), plot.bottom() - y * plot.height());
  };
  painter.drawRect(plot);
  for (double v : {0.0, 0.5, 1.0}) {
    const QPointF bx = at(v, 0), ly = at(0, v);
    painter.drawText(QRectF(bx.x() - 20, plot.bottom() + 2, 40, fm.height()), Qt::AlignHCenter, QString::number(v));
    painter.drawText(QRectF(plot.left() - 30, ly.y() - fm.height() / 2.0, 26, fm.height()), Qt::AlignRight,
                     QString::number(v));
  }
  painter.drawText(QRect(plot.left(), plot.bottom() + fm.height() + 2, plot.width(), fm.height()), Qt::AlignHCenter,
                   tr("mean predicted probability"));
  painter.save();
  // Moving to the left margin's middle and turning by -90 degrees makes the y caption read upward
  // along the axis.
  painter.translate(fm.height() / 2.0 + 2, plot.center().y());
  painter.rotate(-90);
  // Rotated, the title has the plot's height and a little more to stand in.
  const int room = plot.height() + top;
  painter.drawText(QRect(-room / 2, -fm.height() / 2, room, fm.height()), Qt::AlignCenter,
                   fm.horizontalAdvance(tr("observed share")) <= room ? tr("observed share") : tr("observed"));
  painter.restore();
  // The diagonal: a perfectly calibrated model.
  painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
  painter.drawLine(at(0, 0), at(1, 1));
  // Each bin's count along the bottom, its point where the compounds fall.
  painter.setPen(QColor(90, 90, 90));
  QPolygonF line;
  for (const results::CalibrationBin& b : m_bins) {
    // A bin's count is drawn under its midpoint: a bin from 0.2 to 0.4 has its count at x = 0.3.
    const QPointF base = at((b.lower + b.upper) / 2, 0);
    if (b.n > 0)
      painter.drawText(QRectF(base.x() - 20, plot.bottom() - fm.height() - 1, 40, fm.height()), Qt::AlignHCenter,
                       QString::number(b.n));
    // Points sit at a bin's mean prediction and observed share, not at its midpoint. Empty bins
    // add no point, so the line joins the bins on either side.
    if (b.n > 0) line << at(b.meanPredicted, b.observed);
  }
  painter.setPen(QPen(QColor(31, 119, 180), 2));
  painter.drawPolyline(line);
  painter.setBrush(QColor(31, 119, 180));
  for (const QPointF& p : line) painter.drawEllipse(p, 3, 3);
}

ThresholdPane::ThresholdPane(SessionController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);
  auto* top = new QHBoxLayout;
  m_classBox = new QComboBox(this);
  m_classBox->setObjectName(QStringLiteral("thresholdClass"));
  m_slider = new QSlider(Qt::Horizontal, this);
  m_slider->setObjectName(QStringLiteral("thresholdSlider"));
  m_box = new QDoubleSpinBox(this);
  m_box->setObjectName(QStringLiteral("thresholdBox"));
  m_box->setRange(0, 1);
  m_box->setDecimals(4);
  m_box->setSingleStep(0.01);
  m_box->setValue(0.5);
  top->addWidget(new QLabel(tr("Class"), this));
  top->addWidget(m_classBox);
  top->addWidget(new QLabel(tr("Threshold"), this));
  top->addWidget(m_slider, 1);
  top->addWidget(m_box);
  layout->addLayout(top);

  // Short captions: at the window's default size the pane is 422 pixels wide.
  auto* optimum = new QHBoxLayout;
  optimum->addWidget(new QLabel(tr("Best by"), this));
  // Each button's short caption, its tooltip and the criterion it optimises. A pane about 422
  // pixels wide leaves room only for short captions.
  const struct {
    QString text, tip;
    results::ThresholdCriterion criterion;
  } criteria[] = {
      {tr("J"), tr("Youden's J: recall + specificity - 1"), results::ThresholdCriterion::Youden},
      {tr("F1"), tr("F1 of the class"), results::ThresholdCriterion::F1},
      {tr("MCC"), tr("MCC of the class against the rest"), results::ThresholdCriterion::Mcc},
      {tr("BA"), tr("Balanced accuracy"), results::ThresholdCriterion::BalancedAccuracy},
  };
  for (const auto& c : criteria) {
    auto* b = new QPushButton(c.text, this);
    b->setToolTip(c.tip);
    // The criterion is captured by value, so each button keeps its own.
    connect(b, &QPushButton::clicked, this, [this, k = c.criterion] { optimise(k); });
    optimum->addWidget(b);
    m_buttons.push_back(b);
  }
  optimum->addStretch();
  layout->addLayout(optimum);
  auto* cost = new QHBoxLayout;
  m_costFp = new QDoubleSpinBox(this);
  m_costFn = new QDoubleSpinBox(this);
  // Both costs start at 1, in the range 0 to 1e6. They feed the cost measure and the least-cost
  // button.
  for (QDoubleSpinBox* b : {m_costFp, m_costFn}) {
    b->setRange(0, 1e6);
    b->setDecimals(2);
    b->setValue(1);
  }
  m_costFp->setObjectName(QStringLiteral("costFalsePositive"));
  m_costFn->setObjectName(QStringLiteral("costFalseNegative"));
  m_costFp->setToolTip(tr("Cost of a false positive"));
  m_costFn->setToolTip(tr("Cost of a false negative"));
  cost->addWidget(new QLabel(tr("FP cost"), this));
  cost->addWidget(m_costFp);
  cost->addWidget(new QLabel(tr("FN cost"), this));
  cost->addWidget(m_costFn);
  auto* least = new QPushButton(tr("Least cost"), this);
  least->setObjectName(QStringLiteral("leastCost"));
  connect(least, &QPushButton::clicked, this, [this] { optimise(results::ThresholdCriterion::Cost); });
  m_buttons.push_back(least);
  cost->addWidget(least);
  cost->addStretch();
  layout->addLayout(cost);

  m_decide = new QCheckBox(tr("The matrix follows the threshold"), this);
  m_decide->setObjectName(QStringLiteral("thresholdDecides"));
  layout->addWidget(m_decide);
  m_state = new QLabel(this);
  m_measures = new QLabel(this);
  m_measures->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_measures->setWordWrap(true);
  layout->addWidget(m_state);
  layout->addWidget(m_measures);
  m_reliability = new ReliabilityPlot(this);
  m_reliability->setObjectName(QStringLiteral("reliabilityPlot"));
  layout->addWidget(m_reliability, 1);

  // Recounting the whole matrix is for a pause in the slider's motion, the 2 x 2 counts for
  // every step.
  m_applyTimer = new QTimer(this);
  // Each showAt restarts this single-shot timer, so the matrix is recounted only after 120 ms
  // without a move.
  m_applyTimer->setSingleShot(true);
  m_applyTimer->setInterval(120);
  connect(m_applyTimer, &QTimer::timeout, this, &ThresholdPane::applyToMatrix);

  // Candidates are ordered highest first, so the slider's index is reversed. With 5 candidates,
  // position 0 is c[4], the lowest, and position 4 is c[0], so moving right raises the threshold.
  // The m_updating guard ignores the setValue calls made by showAt.
  connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
    if (m_updating || !m_scores || m_scores->candidates().empty()) return;
    const auto& c = m_scores->candidates();
    showAt(c[c.size() - 1 - static_cast<std::size_t>(std::clamp(v, 0, static_cast<int>(c.size()) - 1))]);
  });
  connect(m_box, &QDoubleSpinBox::valueChanged, this, [this](double t) {
    if (!m_updating) showAt(t);
  });
  // activated fires only on the user's pick, not on the setCurrentIndex calls in rebuild.
  connect(m_classBox, &QComboBox::activated, this, [this](int cls) { setClass(cls); });
  connect(m_decide, &QCheckBox::toggled, this, [this] { applyToMatrix(); });
  // Clearing class and model lets rebuild pick the new table's default class.
  connect(&m_controller, &SessionController::tableOpened, this, [this] {
    m_class = -1;
    m_model = -1;
    rebuild();
  });
  connect(&m_controller, &SessionController::tableClosed, this, [this] {
    m_scores.reset();
    m_model = m_class = -1;
    rebuild();
  });
  connect(&m_controller, &SessionController::modelChanged, this, [this] {
    // A threshold the pane set changes the model's predictions, not its scores.
    if (m_controller.session().isOpen() && m_controller.session().currentModel() == m_model && m_scores) return;
    rebuild();
  });
  rebuild();
}

// A closed table, an out-of-range class or the class already shown is ignored.
void ThresholdPane::setClass(int cls) {
  const auto& s = m_controller.session();
  if (!s.isOpen() || cls < 0 || cls >= s.tableAsRead().classCount || cls == m_class) return;
  // The matrix, when it follows, follows the new class: the old one's predictions go first.
  if (s.threshold()) m_controller.setThreshold(s.thresholdClass(), std::nullopt);
  m_class = cls;
  // rebuild(true) keeps the checkbox checked, so the matrix goes on following for the new class.
  m_model = -1;
  rebuild(true);
}

void ThresholdPane::rebuild(bool keepDecide) {
  // Stops a pending apply, so a stale threshold never reaches the controller after the scores
  // change.
  m_applyTimer->stop();
  const results::AnalysisSession& s = m_controller.session();
  const bool open = s.isOpen();
  // The scores, classes and names are those of the table as read, whatever a threshold decided.
  const results::PredictionTable& table = s.tableAsRead();
  const int classes = open ? table.classCount : 0;
  // Scores are dropped and m_updating is raised first, so the signals fired while the combo box
  // fills find nothing to act on.
  m_scores.reset();
  m_updating = true;
  m_classBox->clear();
  for (int k = 0; k < classes; ++k)
    m_classBox->addItem(classes == 2 ? className(table, k) : className(table, k) + tr(" vs rest"));
  const int model = open ? s.currentModel() : -1;
  const bool probabilities = open && table.hasProbabilities(model);
  if (probabilities) {
    // The default class is the table's positive class. If there is none and the table is binary,
    // it comes from the labels, then falls back to 1. In any other case it is 0, so a three-class
    // table without a positive class starts at 0.
    if (m_class < 0 || m_class >= classes) {
      m_class = table.positiveClass;
      if (m_class < 0 && classes == 2) {
        std::vector<std::string> labels;
        for (int k = 0; k < 2; ++k) labels.push_back(results::classLabel(table, k));
        m_class = results::defaultPositiveClass(labels);
        if (m_class < 0) m_class = 1;
      }
      if (m_class < 0) m_class = 0;
    }
    m_scores = std::make_unique<results::ThresholdScores>(table, model, m_class);
    m_classBox->setCurrentIndex(m_class);
    m_model = model;
  }
  // Scores with no candidates count as unusable, just like missing scores.
  const bool usable = m_scores && !m_scores->candidates().empty();
  for (QWidget* w : std::initializer_list<QWidget*>{m_classBox, m_slider, m_box, m_costFp, m_costFn}) w->setEnabled(usable);
  for (QPushButton* b : m_buttons) b->setEnabled(usable);
  m_decide->setEnabled(usable);
  // A new table or model starts from its predictions as read.
  if (!usable || !keepDecide) m_decide->setChecked(false);
  // The slider has one step per candidate: 4 candidates give positions 0 to 3.
  m_slider->setRange(0, usable ? static_cast<int>(m_scores->candidates().size()) - 1 : 0);
  m_updating = false;
  if (!usable) {
    m_state->setText(open ? tr("%1 gives no probabilities: the threshold needs them.").arg(modelName(table, model))
                          : tr("No table."));
    m_measures->clear();
    m_reliability->setBins({}, QString());
    // -1 and no value tell listeners there is nothing to mark.
    emit thresholdChanged(-1, std::nullopt);
    return;
  }
  m_reliability->setBins(results::calibrationBins(table, model, m_class),
                         tr("Reliability: %1, %2").arg(className(table, m_class), modelName(table, model)));
  // Resumes at the session's threshold if it was set for this class, otherwise at the pane's last
  // value.
  showAt(s.threshold() && s.thresholdClass() == m_class ? *s.threshold() : m_t);
}

void ThresholdPane::setThreshold(double t) {
  if (m_scores) showAt(t);
}

std::optional<double> ThresholdPane::threshold() const {
  if (!m_scores) return std::nullopt;
  return m_t;
}

bool ThresholdPane::optimise(results::ThresholdCriterion criterion) {
  if (!m_scores) return false;
  // The current false-positive and false-negative costs are passed along with every criterion.
  const auto best = results::optimalThreshold(*m_scores, criterion, {m_costFp->value(), m_costFn->value()});
  // When there is no optimum, the threshold stays where it was and false is returned.
  if (!best) return false;
  showAt(best->threshold);
  return true;
}

void ThresholdPane::setDecidesMatrix(bool on) { m_decide->setChecked(on); }

std::optional<results::ThresholdScores::Counts> ThresholdPane::counts() const {
  if (!m_scores) return std::nullopt;
  return m_scores->countsAt(m_t);
}

QString ThresholdPane::measuresText() const { return m_measures->text(); }
QString ThresholdPane::stateText() const { return m_state->text(); }

void ThresholdPane::showAt(double t) {
  if (!m_scores) return;
  // Values outside 0 to 1, from setThreshold or an optimum, are clamped before use.
  m_t = std::clamp(t, 0.0, 1.0);
  m_updating = true;
  m_box->setValue(m_t);
  // The slider stands on the lowest candidate that still predicts what t predicts.
  const auto& c = m_scores->candidates();  // highest first
  // On the descending list, upper_bound with greater finds the first candidate below t. With {0.9,
  // 0.7, 0.4, 0.1} and t = 0.5, that is 0.4 at index 2. index is then 1 (0.7) and the slider is
  // set to 4 - 1 - 1 = 2, which the slider's handler maps back to c[1].
  const auto below = std::upper_bound(c.begin(), c.end(), m_t, std::greater<>());  // first < t
  const int index = static_cast<int>(below - c.begin()) - 1;                      // last >= t
  m_slider->setValue(index < 0 ? 0 : static_cast<int>(c.size()) - 1 - index);
  m_updating = false;

  const results::ThresholdScores::Counts k = m_scores->countsAt(m_t);
  // The counts become a 2 x 2 matrix, and each criterion below is asked of its class 0.
  const results::ConfusionMatrix matrix = results::ThresholdScores::matrixOf(k, 0);
  using C = results::ThresholdCriterion;
  const results::Costs costs{m_costFp->value(), m_costFn->value()};
  // A ratio with a zero denominator shows as 0: with no positives, recall reads 0, not nan.
  auto share = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  const auto& s = m_controller.session();
  m_state->setText(tr("%1 at P(%1) >= %2 under %3")
                       .arg(className(s.tableAsRead(), m_class), number(m_t), modelName(s.tableAsRead(), m_model)));
  m_measures->setText(
      tr("TP %1   FP %2   FN %3   TN %4\n"
         "recall %5   specificity %6   precision %7   F1 %8   MCC %9   balanced accuracy %10   "
         "Youden's J %11   cost %12")
          .arg(k.truePositives)
          .arg(k.falsePositives)
          .arg(k.falseNegatives)
          .arg(k.trueNegatives)
          .arg(number(share(double(k.truePositives), double(k.truePositives + k.falseNegatives))),
               number(share(double(k.trueNegatives), double(k.trueNegatives + k.falsePositives))),
               number(share(double(k.truePositives), double(k.truePositives + k.falsePositives))),
               number(results::criterionValue(matrix, 0, C::F1)), number(results::criterionValue(matrix, 0, C::Mcc)),
               number(results::criterionValue(matrix, 0, C::BalancedAccuracy)),
               number(results::criterionValue(matrix, 0, C::Youden)),
               number(results::criterionValue(matrix, 0, C::Cost, costs))));
  emit thresholdChanged(m_class, m_t);
  // Restarting the timer here is what delays the matrix recount while the slider keeps moving.
  if (m_decide->isChecked()) m_applyTimer->start();
}

// Checked, the controller gets this class and threshold. Unchecked, any threshold the session
// holds is removed, so the matrix goes back to the predictions as read.
void ThresholdPane::applyToMatrix() {
  m_applyTimer->stop();
  const auto& s = m_controller.session();
  if (!s.isOpen() || !m_scores) return;
  if (m_decide->isChecked())
    m_controller.setThreshold(m_class, m_t);
  else if (s.threshold())
    m_controller.setThreshold(s.thresholdClass(), std::nullopt);
}

}  // namespace app
