/*
 * Lays out the items of a StructureGridSource as a vertically scrolling grid of square thumbnails,
 * each with caption lines under it and an optional tick box, and keeps one item current. All
 * geometry is worked out on demand from the shown edge, the viewport size and the scroll bar
 * value, so itemRect, itemAt, visibleRange and ensureVisible agree with what is painted. Painting
 * walks only the visible range and takes each thumbnail through a cache bounded in bytes, with
 * recent_ ordering entries by use. The cache is trimmed once the pass ends. Clicks and navigation
 * keys change the current item or the ticks and emit signals.
 */
#include "structure_grid.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>

#include "chemistry.h"
#include "qpainter_canvas.h"
#include "quillmark_error.h"
#include "structure_view.h"

namespace molview {

namespace {
constexpr int kPad = 6;           // around each thumbnail
constexpr int kCaptionLines = 2;  // room kept under each thumbnail
// Side of the square tick box in pixels; tickRect centres it vertically on the first caption line.
constexpr int kTickEdge = 14;
const QColor kHighlight(0x1e, 0x64, 0xc8);
const QColor kHighlightFill(0xdc, 0xe8, 0xfa);

// The settings with the label size at which the formula line (formula, blanks, weight) fits the
// thumbnail: a small thumbnail takes smaller type rather than cut the weight off.
DrawSettings fittedSettings(const Molecule& m, DrawSettings settings, int edge) {
  // Built once: a 1x1 image at the same dots per meter the thumbnails are rendered at, so the text
  // is measured at the thumbnail's resolution rather than the screen's.
  static const QImage probe = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter96);
    image.setDotsPerMeterY(kDotsPerMeter96);
    return image;
  }();
  const QString line = QString::fromStdString(" " + formulaText(m) + "     " + weightText(m.molecularWeight));
  // Steps the point size down one at a time until the line fits in edge minus 2 pixels, and stops
  // at 5 even if nothing fits. For example, size 10 that is too wide at 10 and 9 but fits at 8
  // returns 8; a starting size of 5 or less is returned unchanged.
  for (; settings.fontSize > 5; --settings.fontSize) {
    QFont font(resolveFontFamily(settings.fontName));
    font.setPointSize(settings.fontSize);
    if (QFontMetrics(font, &probe).horizontalAdvance(line) <= edge - 2) break;
  }
  return settings;
}

bool isNavigationKey(const QKeyEvent* e) {
  // Any modifier except the keypad flag rules the key out, so Shift+arrow or Ctrl+Home go on to
  // the base class and the window's shortcuts.
  if (e->modifiers() & ~Qt::KeypadModifier) return false;
  switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Space:
      return true;
    default:
      return false;
  }
}
}  // namespace

StructureGrid::StructureGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // The column count follows the viewport width, so only vertical scrolling is needed.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setAutoFillBackground(true);
  QPalette pal = viewport()->palette();
  pal.setColor(QPalette::Window, Qt::white);
  viewport()->setPalette(pal);
  QFont small = font();
  // This 11-pixel font's line spacing sets the caption room in cellHeight and edgeFor.
  small.setPixelSize(11);
  setFont(small);
}

StructureGrid::~StructureGrid() = default;

void StructureGrid::setSource(std::shared_ptr<StructureGridSource> source) {
  source_ = std::move(source);
  current_ = -1;
  // ticked_ is sized to the new source's count only here; isTicked and setTicked check against
  // this size.
  ticked_.assign(static_cast<std::size_t>(count()), 0);
  clearCache();
  verticalScrollBar()->setValue(0);
  updateScrollBars();
  viewport()->update();
}

int StructureGrid::count() const { return source_ ? source_->count() : 0; }

void StructureGrid::setCurrent(int item) {
  // -1 clears the current item; other out-of-range values are ignored. Only the old and new cells
  // repaint, and the item is scrolled into view even when it was already current.
  if (item < -1 || item >= count()) return;
  if (item != current_) {
    if (current_ >= 0) viewport()->update(itemRect(current_));
    current_ = item;
    if (item >= 0) viewport()->update(itemRect(item));
  }
  if (item >= 0) ensureVisible(item);
}

void StructureGrid::setTickable(bool on) {
  tickable_ = on;
  viewport()->update();
}

bool StructureGrid::isTicked(int item) const {
  return item >= 0 && static_cast<std::size_t>(item) < ticked_.size() &&
         ticked_[static_cast<std::size_t>(item)];
}

void StructureGrid::setTicked(int item, bool on) {
  // Out-of-range items are ignored; no signal is emitted here, only from user input.
  if (item < 0 || static_cast<std::size_t>(item) >= ticked_.size()) return;
  ticked_[static_cast<std::size_t>(item)] = on ? 1 : 0;
  viewport()->update(itemRect(item));
}

std::vector<int> StructureGrid::tickedItems() const {
  std::vector<int> items;
  for (std::size_t i = 0; i < ticked_.size(); ++i)
    if (ticked_[i]) items.push_back(static_cast<int>(i));
  return items;
}

void StructureGrid::setThumbnailSize(int pixels) {
  pixels = std::clamp(pixels, 40, 600);
  // The early return keeps the cache when the clamped size is unchanged.
  if (pixels == thumbSize_) return;
  thumbSize_ = pixels;
  clearCache();
  updateScrollBars();
  if (current_ >= 0) ensureVisible(current_);
  viewport()->update();
}

void StructureGrid::setFitRows(bool on) {
  if (on == fitRows_) return;
  fitRows_ = on;
  updateScrollBars();
  if (current_ >= 0) ensureVisible(current_);
  viewport()->update();
}

void StructureGrid::setDrawSettings(const DrawSettings& settings) {
  settings_ = settings;
  clearCache();
  viewport()->update();
}

void StructureGrid::setCacheLimit(qint64 bytes) {
  // Negative limits become 0, and a limit of 0 makes every trim empty the cache.
  cacheLimit_ = std::max<qint64>(0, bytes);
  trimCache();
}

// ---- geometry ---------------------------------------------------------------------------------

int StructureGrid::edgeFor(int viewportHeight) const {
  // Example with thumbSize_ 150 and line spacing 13: around = 12 + 26 = 38. A 600-pixel viewport
  // gives round(600/188) = 3 rows and edge 200 - 38 = 162, which lies within 105..187 and is used.
  // A 250-pixel viewport gives 1 row and edge 212, which is above 187, so 150 is drawn.
  if (!fitRows_) return thumbSize_;
  const int around = 2 * kPad + kCaptionLines * fontMetrics().lineSpacing();
  const int rows =
      std::max(1, static_cast<int>(std::lround(static_cast<double>(viewportHeight) / (thumbSize_ + around))));
  const int edge = viewportHeight / rows - around;
  return edge >= thumbSize_ * 7 / 10 && edge <= thumbSize_ * 5 / 4 ? edge : thumbSize_;
}

int StructureGrid::shownEdge() const { return edgeFor(viewport()->height()); }

int StructureGrid::cellWidth() const {
  // Example: width 700 and least 162 give 700/162 = 4 columns, each 700/4 = 175 wide.
  const int least = shownEdge() + 2 * kPad;
  // Fitted, the columns share the width, so the grid has no ragged strip at its right.
  return fitRows_ ? std::max(least, viewport()->width() / std::max(1, viewport()->width() / least)) : least;
}

int StructureGrid::cellHeight() const {
  return shownEdge() + 2 * kPad + kCaptionLines * fontMetrics().lineSpacing();
}

// At least one column, even when the viewport is narrower than a cell.
int StructureGrid::columns() const { return std::max(1, viewport()->width() / cellWidth()); }

// Ceiling division: 10 items in 4 columns take 3 rows.
int StructureGrid::rows() const { return (count() + columns() - 1) / columns(); }

QRect StructureGrid::itemRect(int item) const {
  // An empty rect, so update(itemRect(-1)) repaints nothing.
  if (item < 0) return {};
  const int c = columns();
  return QRect((item % c) * cellWidth(), (item / c) * cellHeight() - verticalScrollBar()->value(),
               cellWidth(), cellHeight());
}

QRect StructureGrid::tickRect(int item) const {
  // Beside the caption's first line, where it covers no part of the drawing.
  const QRect r = itemRect(item);
  const int line = fontMetrics().lineSpacing();
  const int inset = (r.width() - shownEdge()) / 2;
  return QRect(r.left() + inset + 2, r.top() + kPad + shownEdge() + 2 + (line - kTickEdge) / 2, kTickEdge,
               kTickEdge);
}

int StructureGrid::itemAt(const QPoint& pos) const {
  // Points in the strip right of the last column, or past the last item of the final row, give -1.
  if (pos.x() < 0 || pos.x() >= columns() * cellWidth()) return -1;
  const int y = pos.y() + verticalScrollBar()->value();
  if (y < 0) return -1;
  const int item = (y / cellHeight()) * columns() + pos.x() / cellWidth();
  return item < count() ? item : -1;
}

// Half-open [first, end), counting partly visible rows. Example: scroll 100, height 400, cell
// height 188 and 4 columns give rows 0..2, that is items 0 to 11, each bounded by count().
std::pair<int, int> StructureGrid::visibleRange() const {
  const int top = verticalScrollBar()->value();
  const int firstRow = top / cellHeight();
  const int lastRow = (top + viewport()->height() - 1) / cellHeight();
  const int first = std::min(count(), firstRow * columns());
  const int end = std::min(count(), (lastRow + 1) * columns());
  return {first, end};
}

void StructureGrid::ensureVisible(int item) {
  if (item < 0 || item >= count()) return;
  const int top = (item / columns()) * cellHeight();
  QScrollBar* bar = verticalScrollBar();
  // Scrolls the least amount: an item above the top is aligned to the top, one below the bottom to
  // the bottom.
  if (top < bar->value())
    bar->setValue(top);
  else if (top + cellHeight() > bar->value() + viewport()->height())
    bar->setValue(top + cellHeight() - viewport()->height());
}

void StructureGrid::updateScrollBars() {
  QScrollBar* bar = verticalScrollBar();
  // The range never goes below 0, so a grid shorter than the viewport cannot scroll.
  bar->setRange(0, std::max(0, rows() * cellHeight() - viewport()->height()));
  bar->setPageStep(std::max(1, viewport()->height()));
  bar->setSingleStep(std::max(1, cellHeight() / 4));
}

// ---- the cache --------------------------------------------------------------------------------

const StructureGrid::Cached& StructureGrid::thumbnail(int item) {
  if (auto found = cache_.find(item); found != cache_.end()) {
    // A hit moves the item to the front of recent_; splice keeps the stored iterator valid.
    recent_.splice(recent_.begin(), recent_, found->second.recent);
    return found->second;
  }
  // A miss renders the thumbnail now. A null molecule or a reading error yields a notice instead
  // of an image.
  Cached entry;
  try {
    GridStructure s = source_->structure(item);
    if (s.molecule)
      entry.image = renderStructureImage(*s.molecule, fittedSettings(*s.molecule, settings_, shownEdge()),
                                         QSize(shownEdge(), shownEdge()));
    else
      entry.notice = s.notice.isEmpty() ? QStringLiteral("No structure") : s.notice;
  } catch (const quillmark::Error& e) {
    // A structure that cannot be read shows why in its own box; the others still draw.
    entry.notice = QString::fromStdString(e.what());
  }
  // Counts notices as well as images, since both miss the cache.
  ++renderCount_;
  // An estimate: the image's bytes, two bytes per UTF-16 notice character and 64 for the entry.
  // Nothing is trimmed here, so a paint pass can take the cache over its limit until trimCache
  // runs.
  entry.bytes = entry.image.sizeInBytes() + entry.notice.size() * 2 + 64;
  recent_.push_front(item);
  entry.recent = recent_.begin();
  cacheBytes_ += entry.bytes;
  // The stored entry's recent iterator points at the node just pushed, so trimCache and later hits
  // can find it.
  Cached& kept = cache_[item] = std::move(entry);
  return kept;
}

void StructureGrid::trimCache() {
  // Evicts from the back of recent_, the least recently used, until the bytes fit the limit or
  // nothing is left.
  while (cacheBytes_ > cacheLimit_ && !recent_.empty()) {
    const auto found = cache_.find(recent_.back());
    cacheBytes_ -= found->second.bytes;
    cache_.erase(found);
    recent_.pop_back();
  }
}

void StructureGrid::clearCache() {
  cache_.clear();
  recent_.clear();
  cacheBytes_ = 0;
}

// ---- painting ---------------------------------------------------------------------------------

void StructureGrid::paintItems(QPainter& painter, const QRect& area) {
  const int edge = shownEdge();
  // In fit mode the edge changes with the viewport height, and setThumbnailSize never sees that,
  // so cached images drawn at another edge are dropped here.
  if (edge != cachedEdge_) {
    clearCache();
    cachedEdge_ = edge;
  }
  const auto [first, end] = visibleRange();
  const QFontMetrics metrics(font());
  painter.setFont(font());
  for (int item = first; item < end; ++item) {
    const QRect cell = itemRect(item);
    if (!cell.intersects(area)) continue;
    // Copied: drawing the thumbnail may trim the cache, the copy shares the pixels.
    const Cached entry = thumbnail(item);
    // Centred in its cell, which a fitted grid makes wider than the thumbnail.
    const QRect box(cell.left() + (cell.width() - edge) / 2, cell.top() + kPad, edge, edge);
    // The fill goes down before the image, so the thumbnail draws over it.
    if (item == current_) painter.fillRect(cell.adjusted(1, 1, -1, -1), kHighlightFill);
    if (!entry.image.isNull()) {
      painter.drawImage(box.topLeft(), entry.image);
    } else {
      painter.fillRect(box, Qt::white);
      painter.setPen(Qt::darkRed);
      painter.drawText(box.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, entry.notice);
    }
    // The current item gets a 3-pixel highlight frame just inside its cell; the others get a
    // 1-pixel grey border around the thumbnail only.
    painter.setPen(item == current_ ? QPen(kHighlight, 3) : QPen(QColor(0xc8, 0xc8, 0xc8), 1));
    painter.drawRect(item == current_ ? cell.adjusted(2, 2, -2, -2) : box.adjusted(0, 0, -1, -1));

    if (tickable_) {
      QStyleOptionButton tick;
      tick.rect = tickRect(item);
      tick.state = QStyle::State_Enabled | (isTicked(item) ? QStyle::State_On : QStyle::State_Off);
      style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &tick, &painter, this);
    }

    painter.setPen(Qt::black);
    int y = box.bottom() + 2;
    // The lines take the cell's width; the first leaves the tick box its room on both sides, so it
    // stays centred.
    int inset = tickable_ ? box.left() - cell.left() + kTickEdge + 6 : 2;
    for (const QString& line : source_->caption(item)) {
      const QRect lineRect(cell.left() + inset, y, cell.width() - 2 * inset, metrics.lineSpacing());
      painter.drawText(lineRect, Qt::AlignHCenter | Qt::AlignTop,
                       metrics.elidedText(line, Qt::ElideRight, lineRect.width()));
      y += metrics.lineSpacing();
      // Only the first line keeps room for the tick box; the following lines use the cell's width
      // less 2 pixels each side.
      inset = 2;
    }
  }
  // Trimmed once after the loop, so no entry is evicted between being fetched and being drawn.
  trimCache();
}

void StructureGrid::paintEvent(QPaintEvent* e) {
  // With no source nothing is painted, and the viewport's white auto-filled background shows.
  if (!source_) return;
  QPainter painter(viewport());
  paintItems(painter, e->rect());
}

void StructureGrid::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  updateScrollBars();
  // A hidden grid learns its size only when shown: the current item, scrolled into a viewport
  // of the size before, comes into the real one.
  if (current_ >= 0) ensureVisible(current_);
}

// All geometry reads the scroll bar value, so the whole viewport is repainted rather than its
// pixels shifted.
void StructureGrid::scrollContentsBy(int, int) { viewport()->update(); }

// ---- mouse and keys ---------------------------------------------------------------------------

void StructureGrid::activate(int item) {
  if (item < 0 || item >= count()) return;
  setCurrent(item);
  // Emitted after setCurrent, so handlers see the item already current and scrolled into view.
  emit currentActivated(item);
}

void StructureGrid::mousePressEvent(QMouseEvent* e) {
  const int item = itemAt(e->position().toPoint());
  // Other buttons, and clicks on empty space, go to the base class.
  if (e->button() != Qt::LeftButton || item < 0) return QAbstractScrollArea::mousePressEvent(e);
  // The hit area is 2 pixels larger than the drawn box on every side.
  if (tickable_ && tickRect(item).adjusted(-2, -2, 2, 2).contains(e->position().toPoint())) {
    setTicked(item, !isTicked(item));
    emit tickToggled(item, isTicked(item));
    return;
  }
  activate(item);
}

bool StructureGrid::event(QEvent* e) {
  // The window binds some of these keys to its own buttons; inside the grid they move in it.
  if (e->type() == QEvent::ShortcutOverride && isNavigationKey(static_cast<QKeyEvent*>(e))) {
    e->accept();
    return true;
  }
  return QAbstractScrollArea::event(e);
}

void StructureGrid::keyPressEvent(QKeyEvent* e) {
  if (!isNavigationKey(e) || count() == 0) return QAbstractScrollArea::keyPressEvent(e);
  const int c = columns();
  // A page is the whole rows that fit in the viewport, at least one, times the columns.
  const int page = c * std::max(1, viewport()->height() / cellHeight());
  // With no item current, moves start from 0. Right then gives 1, and Left gives -1, which is
  // clamped to 0 and makes item 0 current.
  const int at = std::max(current_, 0);
  int to = at;
  switch (e->key()) {
    case Qt::Key_Left:
      to = at - 1;
      break;
    case Qt::Key_Right:
      to = at + 1;
      break;
    case Qt::Key_Up:
      to = at - c;
      break;
    case Qt::Key_Down:
      to = at + c;
      break;
    case Qt::Key_PageUp:
      to = at - page;
      break;
    case Qt::Key_PageDown:
      to = at + page;
      break;
    case Qt::Key_Home:
      to = 0;
      break;
    case Qt::Key_End:
      to = count() - 1;
      break;
    case Qt::Key_Space:
      // Space toggles only the current item's tick and never moves it.
      if (tickable_ && current_ >= 0) {
        setTicked(current_, !isTicked(current_));
        emit tickToggled(current_, isTicked(current_));
      }
      return;
  }
  // Overshoots land on the ends, so PageDown near the end makes the last item current.
  to = std::clamp(to, 0, count() - 1);
  if (to != current_) activate(to);
}

}  // namespace molview
