/*
 * Lays the open table's compounds out on a flat map computed from their shared fingerprints,
 * colours each point by right or wrong prediction, experimental class or matrix cell, and turns
 * drags, lasso outlines, the wheel and the right button into a selection, a zoom and a pan. A
 * table opening only marks the map wanted; compute runs once the pane shows, asks TableChemistry
 * for the fingerprints first when they are missing and resumes on its ready signal. The layout
 * runs on the analysis pool with a shared cancel flag and a progress counter that a 200 ms timer
 * reads, and finished keeps the result only if it still fits the open table. MapView keeps the
 * points in an image redrawn only when marked stale and paints the current compound's ring over
 * it; MapHover is a frameless popup with a hovered compound's structure, id and classes.
 */
#include "map_pane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRubberBand>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "analysis_pool.h"
#include "chem_features.h"
#include "class_labels.h"
#include "display_names.h"
#include "map_plot.h"
#include "qpainter_canvas.h"
#include "session_controller.h"
#include "space_map.h"
#include "structure_file.h"
#include "table_structures.h"
#include "structure_view.h"
#include "table_chemistry.h"
#include "why_features.h"

namespace app {

namespace {

// The tool's picture draws the same colours.
const QColor kRight = molview::toQColor(molview::kMapRightColor);
const QColor kWrong = molview::toQColor(molview::kMapWrongColor);
const QColor kNone = molview::toQColor(molview::kMapNoneColor);
constexpr int kHoverEdge = 160;  // the popup's structure, pixels
constexpr int kSprite = 7;       // the edge of a selected point's disc and ring, pixels

// A premultiplied colour times a / 255, each channel rounded.
inline QRgb scaled(QRgb c, std::uint32_t a) {
  // Red and blue sit in one word and alpha and green in another, 16 bits apart, so each channel
  // times a (at most 255 × 255 = 65025) fits its own lane; (x + (x >> 8) + 128) >> 8 divides by
  // 255 rounded, e.g. 65025 + 254 + 128 = 65407, >> 8 = 255.
  std::uint32_t rb = (c & 0xFF00FFu) * a;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
  std::uint32_t ag = ((c >> 8) & 0xFF00FFu) * a;
  // This pair was shifted down by 8 first, so the quotients already sit in each lane's upper byte,
  // the alpha and green places, and are masked there without a shift.
  ag = (ag + ((ag >> 8) & 0xFF00FFu) + 0x800080u) & 0xFF00FF00u;
  return rb | ag;
}

// The qualitative colours experimental classes take in turn.
QColor classColour(int cls) {
  static const QColor kColours[] = {{31, 119, 180}, {255, 127, 14}, {44, 160, 44},  {214, 39, 40},
                                    {148, 103, 189}, {140, 86, 75}, {227, 119, 194}, {127, 127, 127},
                                    {188, 189, 34},  {23, 190, 207}};
  // Classes past the ten colours wrap round: class 12 takes the third, green.
  return kColours[static_cast<std::size_t>(cls) % std::size(kColours)];
}

}  // namespace

// One layout run's coordinates per compound, handed from the pool thread to the GUI thread through
// the watcher; cancelled marks a run stopped early.
struct MapPane::Result {
  std::vector<float> x, y;
  bool cancelled = false;
};

MapPane::MapPane(SessionController& controller, TableChemistry& chemistry, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_chemistry(chemistry) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto* top = new QHBoxLayout;
  m_colouring = new QComboBox(this);
  m_colouring->setObjectName(QStringLiteral("mapColouring"));
  m_colouring->addItems({tr("Right / wrong"), tr("Experimental class"), tr("Matrix cell")});
  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("mapStatus"));
  top->addWidget(new QLabel(tr("Colour by"), this));
  top->addWidget(m_colouring);
  m_lasso = new QCheckBox(tr("Lasso"), this);
  m_lasso->setObjectName(QStringLiteral("mapLasso"));
  m_lasso->setToolTip(tr("Drag an outline by hand to select (Shift + drag does it too)"));
  top->addWidget(m_lasso);
  top->addWidget(m_status, 1);
  layout->addLayout(top);
  m_view = new MapView(*this, this);
  m_view->setObjectName(QStringLiteral("mapView"));
  layout->addWidget(m_view, 1);

  // The items above are in Colouring's order, so the chosen index is cast straight to it.
  connect(m_colouring, &QComboBox::activated, this,
          [this](int i) { setColouring(static_cast<Colouring>(i)); });
  connect(m_view, &MapView::rectChosen, this, [this](const QRectF& r) { selectInRect(r); });
  connect(m_view, &MapView::polygonChosen, this, [this](const QPolygonF& p) { selectInPolygon(p); });
  connect(&m_watcher, &QFutureWatcher<std::shared_ptr<Result>>::finished, this, &MapPane::finished);
  connect(&m_chemistry, &TableChemistry::ready, this, [this] {
    // Only a run this pane is waiting for restarts; fingerprints made for another pane leave it
    // alone.
    if (m_awaitingFingerprints && m_chemistry.hasFingerprints()) {
      m_awaitingFingerprints = false;
      compute();
    }
  });
  connect(&m_controller, &SessionController::tableOpened, this, &MapPane::tableOpened);
  connect(&m_controller, &SessionController::tableClosed, this, &MapPane::clear);
  connect(&m_controller, &SessionController::modelChanged, this, [this] {
    // Right/wrong and cell colours depend on the current model's predictions; the positions do
    // not, so only the colours are rebuilt.
    m_colours.clear();
    m_view->refresh();
  });
  connect(&m_controller, &SessionController::selectionChanged, this, &MapPane::followSelection);
  // Only the ring drawn over the cached image moves, so a plain repaint is enough and the points
  // are not redrawn.
  connect(&m_controller, &SessionController::currentCompoundChanged, m_view, qOverload<>(&QWidget::update));
  // Progress of a run, read on the GUI thread.
  auto* timer = new QTimer(this);
  timer->setInterval(200);
  connect(timer, &QTimer::timeout, this, [this] {
    // The timer always runs; outside a run it leaves the status as it is.
    if (computing()) m_status->setText(statusText());
  });
  timer->start();
  clear();
}

MapPane::~MapPane() {
  // The run is told to stop and awaited so it does not finish after the watcher it reports to is
  // gone.
  if (m_cancel) *m_cancel = true;
  m_watcher.waitForFinished();
}

void MapPane::clear() {
  // A run still going keeps its flag set to true, so finished discards whatever it returns.
  if (m_cancel) *m_cancel = true;
  m_x.clear();
  m_y.clear();
  m_highlighted.clear();
  m_colours.clear();
  m_unreadable = 0;
  m_wanted = false;
  m_awaitingFingerprints = false;
  m_status->setText(statusText());
  m_view->reset();
}

void MapPane::tableOpened() {
  clear();
  m_wanted = true;
  // A hidden pane waits: showEvent starts the run when its tab is shown.
  if (isVisible()) compute();
  m_status->setText(statusText());
}

void MapPane::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (m_wanted) compute();
}

void MapPane::compute() {
  if (hasMap() || computing() || !m_controller.session().isOpen()) return;
  // Cleared before the structure check, so a table without structures is not retried on each show.
  m_wanted = false;
  if (!m_chemistry.hasStructures()) {
    m_status->setText(statusText());
    return;
  }
  // The fingerprints are the table's one set, shared with the other panes: made first if need be.
  m_awaitingFingerprints = !m_chemistry.hasFingerprints();
  if (m_awaitingFingerprints) {
    m_chemistry.request();
    m_status->setText(statusText());
    return;
  }
  const std::shared_ptr<const molview::FingerprintSet> fingerprints = m_chemistry.sharedFingerprints();
  // Taken with the fingerprints it belongs to, for the status line's count.
  m_unreadable = m_chemistry.unreadableCount();
  // A fresh flag and counter per run: cancelling an old run cannot stop the new one. Progress is
  // in thousandths, e.g. 250 of 1000 compounds gives 250, shown as 25%.
  m_cancel = std::make_shared<std::atomic<bool>>(false);
  m_progress = std::make_shared<std::atomic<int>>(0);
  // The run holds its own reference: a new table meanwhile only cancels it.
  // Not Qt's global pool, which painting waits on; the layout runs its own threads.
  m_watcher.setFuture(QtConcurrent::run(analysisPool(), [fingerprints, cancel = m_cancel, progress = m_progress] {
    auto result = std::make_shared<Result>();
    molview::MapOptions options;
    // The layout reads the flag through this pointer; the lambda's copy of the shared pointer
    // keeps it alive.
    options.cancel = cancel.get();
    options.progress = [progress](std::size_t done, std::size_t all) {
      *progress = static_cast<int>(all ? 1000 * done / all : 0);
    };
    molview::SpaceMap map = molview::layoutMap(*fingerprints, options);
    result->cancelled = map.cancelled;
    result->x = std::move(map.x);
    result->y = std::move(map.y);
    return result;
  }));
  m_status->setText(statusText());
}

void MapPane::finished() {
  const std::shared_ptr<Result> result = m_watcher.result();
  // A run whose table is gone, or cancelled, is forgotten.
  if (!result || result->cancelled || (m_cancel && *m_cancel) || !m_controller.session().isOpen() ||
      result->x.size() != static_cast<std::size_t>(m_controller.session().compoundCount())) {
    // A run cut short by a new table, or left without a table, is discarded here; if the map is
    // still wanted and the pane shows, a new run starts for the table now open.
    if (m_controller.session().isOpen() && !hasMap()) m_wanted = true;
    if (m_wanted && isVisible()) compute();
    m_status->setText(statusText());
    return;
  }
  // The size check above guarantees one position per compound before the map is taken.
  setMap(std::move(result->x), std::move(result->y));
}

void MapPane::setMap(std::vector<float> x, std::vector<float> y) {
  m_x = std::move(x);
  m_y = std::move(y);
  m_colours.clear();
  // Run after m_x is set, so the highlight vector takes the new map's size.
  followSelection();
  m_view->reset();
  m_status->setText(statusText());
  emit mapReady();
}

QString MapPane::statusText() const {
  const auto& s = m_controller.session();
  // The checks go from no table, through fingerprints and layout in progress, to a finished map;
  // the first that fits gives the text.
  if (!s.isOpen()) return tr("No table.");
  if (m_awaitingFingerprints)
    return tr("Computing the fingerprints... %1%").arg(m_chemistry.progress() / 10);
  if (computing())
    return tr("Computing the map... %1%").arg(m_progress ? m_progress->load() / 10 : 0);
  if (!hasMap()) return m_controller.structures() ? tr("The map is made when this tab shows.") : tr("No structures to map.");
  // The count leaves out compounds whose structure could not be read.
  QString text = tr("%1 compounds").arg(s.compoundCount() - m_unreadable);
  if (m_unreadable > 0) text += tr(", %1 without a structure RDKit reads").arg(m_unreadable);
  return text + tr("; drag to select, wheel zooms, right button moves");
}

QString MapPane::idText(std::size_t i) const {
  return QString::fromStdString(results::idText(m_controller.session().table(), i));
}

QImage MapPane::thumbnail(std::size_t i, int edge) const {
  const auto& structures = m_controller.structures();
  if (!structures || !m_controller.session().isOpen()) return {};
  // An unreadable structure has no picture: the popup shows the id alone.
  const tools::TableStructures::Structure s = structures->molecule(i);
  // No molecule gives a null image, and the popup then hides its picture.
  if (!s.molecule) return {};
  molview::DrawSettings settings;
  settings.fontSize = 8;
  try {
    return molview::renderStructureImage(*s.molecule, settings, QSize(edge, edge));
  } catch (const quillmark::Error&) {
    return {};
  }
}

QString MapPane::pointText(std::size_t i) const {
  const auto& s = m_controller.session();
  const results::Compound& c = s.table().compounds[i];
  // A predicted index at or past the class count means no prediction and reads "none".
  const std::int32_t p = c.predicted[static_cast<std::size_t>(s.currentModel())];
  return tr("%1: experimental %2, predicted %3")
      .arg(QString::fromStdString(results::idText(s.table(), i)), className(s.table(), c.experimental),
           p < s.classCount() ? className(s.table(), p) : tr("none"));
}

void MapPane::setColouring(Colouring colouring) {
  m_colourBy = colouring;
  m_colouring->setCurrentIndex(static_cast<int>(colouring));
  m_colours.clear();
  m_view->refresh();
}

void MapPane::makeColours() const {
  // The cache is rebuilt when a clear emptied it or the map changed size; an empty map still
  // leaves a one-entry palette, so this test holds afterwards.
  if (m_colours.size() == m_x.size() && !m_palette.empty()) return;
  // Each compound gets an index into a palette of at most 255 colours, so index + 1 still fits the
  // byte drawPoints keeps per pixel, with 0 left for empty.
  m_colours.resize(m_x.size());
  m_palette.clear();
  for (std::size_t i = 0; i < m_x.size(); ++i) {
    const QRgb c = colourOf(i).rgb();
    auto at = std::find(m_palette.begin(), m_palette.end(), c);
    // Past 255 colours the last one stands for the rest (a matrix of over 15 classes by cell).
    if (at == m_palette.end() && m_palette.size() < 255) at = m_palette.insert(m_palette.end(), c);
    // A new colour that found the palette full takes the last entry.
    if (at == m_palette.end()) --at;
    m_colours[i] = static_cast<std::uint8_t>(at - m_palette.begin());
  }
  if (m_palette.empty()) m_palette.push_back(kNone.rgb());
}

const std::vector<std::uint8_t>& MapPane::colourIndices() const {
  makeColours();
  return m_colours;
}

const std::vector<QRgb>& MapPane::palette() const {
  makeColours();
  return m_palette;
}

bool MapPane::lassoMode() const { return m_lasso->isChecked(); }
void MapPane::setLassoMode(bool on) { m_lasso->setChecked(on); }

QColor MapPane::colourOf(std::size_t i) const {
  const auto& s = m_controller.session();
  const results::Compound& c = s.table().compounds[i];
  // Experimental colouring ignores the model; the other two need a prediction, and a compound
  // without one is grey.
  if (m_colourBy == Colouring::Experimental) return classColour(c.experimental);
  const std::int32_t p = c.predicted[static_cast<std::size_t>(s.currentModel())];
  if (p >= s.classCount()) return kNone;
  // The cell's index is row × classes + column: with 3 classes, experimental 1 predicted 2 takes
  // colour 5.
  if (m_colourBy == Colouring::Cell) return classColour(c.experimental * s.classCount() + p);
  return p == c.experimental ? kRight : kWrong;
}

// With no map there is nothing to ring, whatever compound is current.
std::int32_t MapPane::ringed() const { return hasMap() ? m_controller.currentCompound() : -1; }

void MapPane::followSelection() {
  // Sized to the map, all false without one; selected indices outside the map are skipped.
  m_highlighted.assign(m_x.size(), false);
  if (hasMap())
    for (std::int32_t k : m_controller.selection().compounds())
      if (static_cast<std::size_t>(k) < m_highlighted.size()) m_highlighted[static_cast<std::size_t>(k)] = true;
  m_view->refresh();
}

bool MapPane::selectInRect(const QRectF& rect) {
  std::vector<std::int32_t> inside;
  const QRectF r = rect.normalized();
  for (std::size_t i = 0; i < m_x.size(); ++i)
    if (!std::isnan(m_x[i]) && r.contains(m_x[i], m_y[i])) inside.push_back(static_cast<std::int32_t>(i));
  // A drag over empty space keeps the current selection rather than clearing it.
  if (inside.empty()) return false;
  return m_controller.selectCompounds(QStringLiteral("Map"), std::move(inside));
}

bool MapPane::selectInPolygon(const QPolygonF& outline) {
  // Fewer than three corners enclose nothing.
  if (outline.size() < 3) return false;
  const QRectF box = outline.boundingRect();
  std::vector<std::int32_t> inside;
  for (std::size_t i = 0; i < m_x.size(); ++i) {
    if (std::isnan(m_x[i])) continue;
    const QPointF p(m_x[i], m_y[i]);
    // The bounding box is a cheap test before the polygon's; odd-even fill counts a region a
    // crossing outline encloses twice as outside.
    if (box.contains(p) && outline.containsPoint(p, Qt::OddEvenFill)) inside.push_back(static_cast<std::int32_t>(i));
  }
  if (inside.empty()) return false;
  return m_controller.selectCompounds(QStringLiteral("Map"), std::move(inside));
}

MapView::MapView(MapPane& pane, QWidget* parent) : QWidget(parent), m_pane(pane) {
  // Tracking lets hover popups follow the pointer with no button held.
  setMouseTracking(true);
  setMinimumSize(120, 90);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  m_band = new QRubberBand(QRubberBand::Rectangle, this);
  m_hover = new MapHover(this);
}

void MapView::reset() {
  // The next use refits the whole map to the widget, dropping any zoom or pan.
  m_fitted = false;
  hideHover();
  refresh();
}

void MapView::refresh() {
  // The cached image of the points is redrawn at the next paint.
  m_stale = true;
  update();
}

void MapView::fit() const {
  // Computed lazily on first use after a reset or resize; const because painting and hit tests
  // call it.
  if (m_fitted) return;
  // The tool's picture frames the map the same way (the wheel brings far islands back).
  const molview::MapBounds b =
      molview::mapBounds(m_pane.xs(), m_pane.ys()).value_or(molview::MapBounds{0, 1, 0, 1});
  // Without any bounds the unit square is framed.
  m_bounds = QRectF(b.lowX, b.lowY, b.highX - b.lowX, b.highY - b.lowY);
  const double margin = 8;
  // The axis with less room decides: a 400 × 300 widget and a 10 × 5 map give min(384 / 10, 284 /
  // 5) = 38.4 pixels per unit.
  m_scale = std::min((width() - 2 * margin) / m_bounds.width(), (height() - 2 * margin) / m_bounds.height());
  // A NaN or negative scale, as from a widget smaller than its margins, falls back to 1.
  if (!(m_scale > 0)) m_scale = 1;
  // Centred; y up as in every plot.
  m_offset = QPointF(width() / 2.0 - m_bounds.center().x() * m_scale, height() / 2.0 + m_bounds.center().y() * m_scale);
  m_fitted = true;
  m_stale = true;
}

QPointF MapView::toPixel(double x, double y) const {
  fit();
  return {m_offset.x() + x * m_scale, m_offset.y() - y * m_scale};
}

QPointF MapView::toMap(const QPointF& pixel) const {
  fit();
  // The inverse of toPixel under the same scale and offset.
  return {(pixel.x() - m_offset.x()) / m_scale, (m_offset.y() - pixel.y()) / m_scale};
}

std::optional<std::size_t> MapView::pointAt(const QPointF& pixel) const {
  std::optional<std::size_t> best;
  // Squared pixels: only a point within 5 pixels counts, the nearest winning and ties going to the
  // lower index.
  double bestDistance = 5 * 5;
  const auto& x = m_pane.xs();
  const auto& y = m_pane.ys();
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (std::isnan(x[i])) continue;
    const QPointF p = toPixel(x[i], y[i]) - pixel;
    const double d = p.x() * p.x() + p.y() * p.y();
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void MapView::zoomAt(const QPointF& pixel, double factor) {
  // Nothing to zoom on an empty map; a NaN or non-positive factor is refused.
  if (m_pane.xs().empty() || !(factor > 0)) return;
  fit();
  const QPointF mapAt = toMap(pixel);
  m_scale *= factor;
  // The offset is solved so the map point under the pointer stays under it after the scale
  // changes.
  m_offset = QPointF(pixel.x() - mapAt.x() * m_scale, pixel.y() + mapAt.y() * m_scale);
  hideHover();
  refresh();
}

void MapView::panBy(const QPointF& pixels) {
  fit();
  m_offset += pixels;
  hideHover();
  refresh();
}

void MapView::resizeEvent(QResizeEvent*) {
  // A resize refits the map, so zoom and pan are lost.
  m_fitted = false;
  m_stale = true;
}

void MapView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const auto& x = m_pane.xs();
  const auto& y = m_pane.ys();
  if (x.empty()) {
    painter.setPen(Qt::gray);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_pane.statusText());
    return;
  }
  fit();
  // The points are redrawn only when stale or the widget's size changed; otherwise the cached
  // image is reused.
  if (m_stale || m_points.size() != size()) drawPoints();
  painter.drawImage(0, 0, m_points);
  const std::int32_t current = m_pane.ringed();
  if (current >= 0 && static_cast<std::size_t>(current) < x.size() && !std::isnan(x[static_cast<std::size_t>(current)])) {
    const auto k = static_cast<std::size_t>(current);
    // Its own point over any that covered it, then the ring.
    const QPointF at = toPixel(x[k], y[k]);
    // Snapped to the middle of the pixel drawPoints put the point in, matching its 3 × 3 square.
    const QPointF centre(std::floor(at.x()) + 0.5, std::floor(at.y()) + 0.5);
    if (k < m_pane.highlighted().size() && m_pane.highlighted()[k]) {
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(QPen(Qt::black, 1));
      painter.setBrush(m_pane.colourOf(k));
      painter.drawEllipse(centre, 2.5, 2.5);
    } else {
      painter.fillRect(QRectF(centre.x() - 1.5, centre.y() - 1.5, 3, 3), m_pane.colourOf(k));
    }
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    // The ring is centred on the exact position, not the snapped one.
    painter.drawEllipse(toPixel(x[k], y[k]), 7, 7);
  }
  if (m_lassoing && m_lasso.size() > 1) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(30, 30, 30), 1, Qt::DashLine));
    painter.setBrush(QColor(80, 120, 220, 40));
    painter.drawPolygon(m_lasso);
  }
}

void MapView::drawPoints() {
  // At least one pixel each way, so the image and layers are never empty.
  const int w = std::max(1, width()), h = std::max(1, height());
  if (m_points.size() != QSize(w, h)) m_points = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  m_points.fill(Qt::white);
  m_stale = false;
  const auto& x = m_pane.xs();
  const auto& y = m_pane.ys();
  const std::vector<std::uint8_t>& colour = m_pane.colourIndices();
  const std::vector<QRgb>& palette = m_pane.palette();
  const std::vector<bool>& chosen = m_pane.highlighted();
  // Per pixel, plain and selected: the colour (index + 1) of the last compound there. Cleared
  // as it is read, so it is all zero between draws.
  const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (m_owner.size() != 2 * pixels) m_owner.assign(2 * pixels, 0);
  std::uint8_t* plain = m_owner.data();
  std::uint8_t* lit = plain + pixels;
  bool anyLit = false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double fx = m_offset.x() + x[i] * m_scale, fy = m_offset.y() - y[i] * m_scale;
    if (!(fx >= 0 && fy >= 0 && fx < w && fy < h)) continue;  // NaN too
    // The float position truncates to a pixel; a later compound in the same pixel overwrites an
    // earlier one.
    const std::size_t at = static_cast<std::size_t>(fy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(fx);
    const bool selected = i < chosen.size() && chosen[i];
    (selected ? lit : plain)[at] = static_cast<std::uint8_t>(colour[i] + 1);
    anyLit |= selected;
  }
  auto* bits = reinterpret_cast<QRgb*>(m_points.bits());
  const std::size_t stride = static_cast<std::size_t>(m_points.bytesPerLine()) / sizeof(QRgb);
  // Each covered pixel of a layer in raster order, eight empty pixels at a time skipped.
  auto sweep = [&](std::uint8_t* layer, const auto& draw) {
    std::size_t at = 0;
    while (at < pixels) {
      if (at + 8 <= pixels) {
        std::uint64_t eight;
        std::memcpy(&eight, layer + at, 8);
        // Eight bytes read as one word: zero means eight empty pixels skipped with one test.
        if (eight == 0) {
          at += 8;
          continue;
        }
      }
      for (const std::size_t end = std::min(pixels, at + 8); at < end; ++at) {
        if (layer[at] == 0) continue;
        draw(static_cast<int>(at % static_cast<std::size_t>(w)), static_cast<int>(at / static_cast<std::size_t>(w)),
             layer[at] - 1);
        layer[at] = 0;
      }
    }
  };
  // A plain point: a 3 x 3 square written straight into the image.
  sweep(plain, [&](int px, int py, int c) {
    // Forced opaque, so the premultiplied image takes the colour unchanged.
    const QRgb rgb = palette[static_cast<std::size_t>(c)] | 0xFF000000u;
    for (int sy = std::max(0, py - 1); sy <= std::min(h - 1, py + 1); ++sy) {
      QRgb* row = bits + static_cast<std::size_t>(sy) * stride;
      for (int sx = std::max(0, px - 1); sx <= std::min(w - 1, px + 1); ++sx) row[sx] = rgb;
    }
  });
  // With nothing selected the lit layer is already all zero, so it needs no sweep.
  if (!anyLit) return;
  // The selection's over them: a ringed disc, drawn once per colour and blended in.
  std::vector<QImage> sprites(palette.size());
  // The 7-pixel sprite reaches 3 pixels each side of its point.
  constexpr int half = kSprite / 2;
  sweep(lit, [&](int px, int py, int c) {
    QImage& sprite = sprites[static_cast<std::size_t>(c)];
    // Painted with antialiasing the first time its colour is needed, then reused for every point
    // of that colour.
    if (sprite.isNull()) {
      sprite = QImage(kSprite, kSprite, QImage::Format_ARGB32_Premultiplied);
      sprite.fill(Qt::transparent);
      QPainter p(&sprite);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(QColor(palette[static_cast<std::size_t>(c)]));
      p.drawEllipse(QPointF(kSprite / 2.0, kSprite / 2.0), 2.5, 2.5);
    }
    for (int sy = 0; sy < kSprite; ++sy) {
      const int ty = py - half + sy;
      if (ty < 0 || ty >= h) continue;
      const auto* src = reinterpret_cast<const QRgb*>(sprite.constScanLine(sy));
      QRgb* row = bits + static_cast<std::size_t>(ty) * stride;
      for (int sx = 0; sx < kSprite; ++sx) {
        const int tx = px - half + sx;
        const QRgb s = src[sx];
        const std::uint32_t alpha = qAlpha(s);
        if (tx < 0 || tx >= w || alpha == 0) continue;
        // Source over, premultiplied.
        row[tx] = alpha == 255 ? s : s + scaled(row[tx], 255 - alpha);
      }
    }
  });
}

// One wheel notch of 120 zooms by 1.0015^120, about 1.2; a turn the other way gives the inverse.
void MapView::wheelEvent(QWheelEvent* e) { zoomAt(e->position(), std::pow(1.0015, e->angleDelta().y())); }

void MapView::mousePressEvent(QMouseEvent* e) {
  hideHover();
  if (e->button() == Qt::LeftButton) {
    m_pressAt = e->position().toPoint();
    // Left drag draws a lasso with the box ticked or Shift held, otherwise a rubber band; any
    // other button pans.
    if (m_pane.lassoMode() || (e->modifiers() & Qt::ShiftModifier)) {
      m_lassoing = true;
      m_lasso = QPolygonF{e->position()};
    } else {
      m_band->setGeometry(QRect(m_pressAt, QSize()));
      m_band->show();
    }
  } else {
    m_panning = true;
    m_panFrom = e->position();
  }
}

void MapView::mouseMoveEvent(QMouseEvent* e) {
  if (m_lassoing) {
    // A new corner each few pixels keeps the outline short on a long drag.
    const QPointF d = e->position() - m_lasso.back();
    // A new corner only when the pointer moved at least 2 pixels (4 squared).
    if (d.x() * d.x() + d.y() * d.y() >= 4) {
      m_lasso << e->position();
      update();
    }
  } else if (m_band->isVisible()) {
    m_band->setGeometry(QRect(m_pressAt, e->position().toPoint()).normalized());
  } else if (m_panning) {
    panBy(e->position() - m_panFrom);
    m_panFrom = e->position();
  } else {
    hoverAt(e->position(), e->globalPosition().toPoint());
  }
}

void MapView::mouseReleaseEvent(QMouseEvent* e) {
  if (m_lassoing) {
    m_lassoing = false;
    m_lasso << e->position();
    QPolygonF outline;
    // The outline is converted to map coordinates before it leaves the view.
    for (const QPointF& p : m_lasso) outline << toMap(p);
    m_lasso.clear();
    update();
    // A lasso with no width or under three corners selects nothing.
    if (outline.boundingRect().width() > 0 && outline.size() >= 3 && !m_pane.xs().empty()) emit polygonChosen(outline);
  } else if (m_band->isVisible()) {
    m_band->hide();
    const QRect r = QRect(m_pressAt, e->position().toPoint()).normalized();
    // More than 2 pixels each way, so a plain click does not select.
    if (r.width() > 2 && r.height() > 2 && !m_pane.xs().empty())
      emit rectChosen(QRectF(toMap(r.topLeft()), toMap(r.bottomRight())).normalized());
  }
  // Panning ends on any button's release.
  m_panning = false;
}

void MapView::leaveEvent(QEvent* e) {
  hideHover();
  QWidget::leaveEvent(e);
}

void MapView::hideEvent(QHideEvent* e) {
  hideHover();
  QWidget::hideEvent(e);
}

void MapView::hoverAt(const QPointF& pixel, const QPoint& global) {
  const std::optional<std::size_t> i = m_pane.xs().empty() ? std::nullopt : pointAt(pixel);
  if (!i) {
    hideHover();
    return;
  }
  // The popup is rebuilt only for a new point or after it hid, so moving over one point does not
  // redraw its structure.
  if (i != m_hovered || !m_hover->isVisible())
    m_hover->showCompound(m_pane.thumbnail(*i, kHoverEdge), m_pane.idText(*i), m_pane.pointText(*i), global);
  m_hovered = i;
}

void MapView::hideHover() {
  m_hovered.reset();
  if (m_hover) m_hover->hide();
}

// A tool tip window without a frame that shows without taking the focus.
MapHover::MapHover(QWidget* parent) : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("mapHover"));
  setFrameShape(QFrame::Box);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(2);
  m_picture = new QLabel(this);
  m_picture->setObjectName(QStringLiteral("mapHoverPicture"));
  m_picture->setAlignment(Qt::AlignCenter);
  m_id = new QLabel(this);
  m_id->setObjectName(QStringLiteral("mapHoverId"));
  m_id->setTextFormat(Qt::PlainText);
  QFont bold = m_id->font();
  bold.setBold(true);
  m_id->setFont(bold);
  m_detail = new QLabel(this);
  m_detail->setObjectName(QStringLiteral("mapHoverDetail"));
  m_detail->setTextFormat(Qt::PlainText);
  layout->addWidget(m_picture);
  layout->addWidget(m_id);
  layout->addWidget(m_detail);
}

void MapHover::showCompound(const QImage& picture, const QString& id, const QString& detail, const QPoint& global) {
  m_image = picture;
  m_picture->setPixmap(QPixmap::fromImage(picture));
  m_picture->setVisible(!picture.isNull());
  m_id->setText(id);
  // The detail repeats the id first: the part after it.
  m_detail->setText(detail.startsWith(id + QLatin1String(": ")) ? detail.mid(id.size() + 2) : detail);
  adjustSize();
  // Beside the pointer, below and to the right, kept on the screen.
  QPoint at = global + QPoint(16, 16);
  if (const QScreen* screen = QGuiApplication::screenAt(global)) {
    const QRect room = screen->availableGeometry();
    // Near the screen's right or bottom edge the popup flips to the pointer's left or above it.
    if (at.x() + width() > room.right()) at.setX(global.x() - 16 - width());
    if (at.y() + height() > room.bottom()) at.setY(global.y() - 16 - height());
  }
  move(at);
  show();
}

QString MapHover::idText() const { return m_id->text(); }

}  // namespace app
