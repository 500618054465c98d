#include "anchor_layout.h"

#include <QWidget>
#include <QWidgetItem>
#include <algorithm>
#include <cmath>

namespace app {

AnchorLayout::AnchorLayout(QWidget* parent, QSize base) : QLayout(parent), m_base(base) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
  // The parent may be enlarged but not made smaller than the form it was built at.
  setSizeConstraint(QLayout::SetMinimumSize);
}

AnchorLayout::~AnchorLayout() {
  for (const Entry& e : m_entries) delete e.item;
}

void AnchorLayout::addAnchored(QWidget* w, const QRect& rect, Anchor anchor) {
  addChildWidget(w);
  m_entries.append({new QWidgetItem(w), rect, anchor});
  w->setGeometry(rect);
  invalidate();
}

void AnchorLayout::addItem(QLayoutItem* item) { m_entries.append({item, item->geometry(), {}}); }

QLayoutItem* AnchorLayout::itemAt(int index) const {
  return index >= 0 && index < m_entries.size() ? m_entries[index].item : nullptr;
}

QLayoutItem* AnchorLayout::takeAt(int index) {
  if (index < 0 || index >= m_entries.size()) return nullptr;
  return m_entries.takeAt(index).item;
}

int AnchorLayout::count() const { return static_cast<int>(m_entries.size()); }

QRect AnchorLayout::place(const Entry& e, QSize size) const {
  const int dx = std::max(0, size.width() - m_base.width());
  const int dy = std::max(0, size.height() - m_base.height());
  auto share = [](double f, int d) { return static_cast<int>(std::lround(f * d)); };
  const QRect placed(e.rect.x() + share(e.anchor.moveX, dx), e.rect.y() + share(e.anchor.moveY, dy),
                     e.rect.width() + share(e.anchor.growX, dx), e.rect.height() + share(e.anchor.growY, dy));
  return e.anchor.reshape ? e.anchor.reshape(placed, size) : placed;
}

void AnchorLayout::setBaseRect(const QWidget* w, const QRect& rect) {
  for (Entry& e : m_entries)
    if (e.item->widget() == w) e.rect = rect;
}

QRect AnchorLayout::placeFor(const QWidget* w, QSize size) const {
  for (const Entry& e : m_entries)
    if (e.item->widget() == w) return place(e, size);
  return w->geometry();
}

void AnchorLayout::setGeometry(const QRect& given) {
  QLayout::setGeometry(given);
  // Places are in the parent's own coordinates, frame included: a framed panel's contents
  // rectangle would shift them by the frame's width.
  const QRect rect = parentWidget() ? parentWidget()->rect() : given;
  // Widgets are placed directly: a layout item would clamp them to their size hints.
  for (const Entry& e : m_entries) {
    QWidget* w = e.item->widget();
    if (!w) continue;
    QRect r = place(e, rect.size()).translated(rect.topLeft());
    if (e.anchor.ownSize) r.setSize(w->size());
    w->setGeometry(r);
  }
}

}  // namespace app
