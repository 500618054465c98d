// A layout that keeps every widget exactly where it stands at the base size and shares any
// extra room out by fixed fractions: each widget may move and grow by a share of the extra
// width and height. The window keeps its long-standing form at its default size and gives
// the room of a larger window to the panels that can use it.
#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>
#include <functional>

// The shares of the extra width (dx) and height (dy) a widget takes: it moves by
// (moveX * dx, moveY * dy) and grows by (growX * dx, growY * dy).

namespace app {

struct Anchor {
  double moveX = 0, moveY = 0, growX = 0, growY = 0;
  bool ownSize = false;  // the widget sizes itself (a label fitted to its text): only moved
  // Where the shares alone do not say it: the place they give and the parent's size in, the place
  // the widget takes out (a tab bar that stands elsewhere in a larger window).
  std::function<QRect(const QRect& placed, QSize parent)> reshape = nullptr;
};

class AnchorLayout : public QLayout {
public:
  // base: the size at which every widget stands at the rectangle it is added with.
  AnchorLayout(QWidget* parent, QSize base);
  ~AnchorLayout() override;

  // Places w at rect at the base size; the widget keeps its own visibility.
  void addAnchored(QWidget* w, const QRect& rect, Anchor anchor = {});
  // Moves w's place at the base size (a tab bar that gained a tab); unknown widgets are ignored.
  void setBaseRect(const QWidget* w, const QRect& rect);
  // Where w would stand in a parent of size; its base rectangle for an unknown widget.
  QRect placeFor(const QWidget* w, QSize size) const;

  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override;
  QSize sizeHint() const override { return m_base; }
  QSize minimumSize() const override { return m_base; }
  void setGeometry(const QRect& rect) override;

private:
  struct Entry {
    QLayoutItem* item;
    QRect rect;
    Anchor anchor;
  };
  QRect place(const Entry& e, QSize size) const;

  QSize m_base;
  QList<Entry> m_entries;
};

}  // namespace app
