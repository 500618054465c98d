// StructureGrid: many structures side by side as thumbnails, each with caption lines under it and
// a tick box, one of them current. The items come from a source, so the widget knows nothing of
// where they come from. Only the thumbnails on screen are drawn, into a cache bounded in bytes,
// so a source of tens of thousands of items opens at once and scrolls smoothly.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>
#include <QStringList>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "draw_settings.h"
#include "molecule.h"

namespace molview {

// One item's structure: the molecule, or the short notice shown in its place.
struct GridStructure {
  std::shared_ptr<const Molecule> molecule;  // null when it cannot be read
  QString notice;
};

class StructureGridSource {
public:
  virtual ~StructureGridSource() = default;
  virtual int count() const = 0;
  // Asked only for items coming on screen; may be slow (a read and a layout).
  virtual GridStructure structure(int item) = 0;
  // The lines under the thumbnail (an id, a confidence).
  virtual QStringList caption(int item) const = 0;
};

class StructureGrid : public QAbstractScrollArea {
  Q_OBJECT
public:
  static constexpr int kSmall = 100, kMedium = 150, kLarge = 220;  // thumbnail edges in pixels
  static constexpr qint64 kDefaultCacheBytes = 64ll << 20;

  explicit StructureGrid(QWidget* parent = nullptr);
  ~StructureGrid() override;

  // A new source (null = none): no item current, no tick, the cache emptied, scrolled to the top.
  void setSource(std::shared_ptr<StructureGridSource> source);
  StructureGridSource* source() const { return source_.get(); }
  int count() const;

  // The item current (-1 = none); setting it scrolls it into view and emits nothing.
  int current() const { return current_; }
  void setCurrent(int item);

  // Without tick boxes the items are only made current (default: with).
  void setTickable(bool on);
  bool isTicked(int item) const;
  void setTicked(int item, bool on);
  // The ticked items in ascending order.
  std::vector<int> tickedItems() const;

  int thumbnailSize() const { return thumbSize_; }
  // Changing the edge drops the cached thumbnails and keeps the current item in view.
  void setThumbnailSize(int pixels);
  // Fitting, the edge drawn is the one nearest the chosen size (from 30 % smaller to a quarter
  // larger) at which whole rows fill the viewport's height, and the columns share its width;
  // without a fit inside that range, or fitting off, the chosen size.
  void setFitRows(bool on);
  // The thumbnails' edge as drawn now.
  int shownEdge() const;
  void setDrawSettings(const DrawSettings& settings);

  // The cache: its bound and the bytes its images (and notices) hold now.
  void setCacheLimit(qint64 bytes);
  qint64 cacheLimit() const { return cacheLimit_; }
  qint64 cacheBytes() const { return cacheBytes_; }
  // How many thumbnails have been drawn (not taken from the cache) so far.
  qint64 renderCount() const { return renderCount_; }

  // Geometry: columns across the viewport, the box of an item in viewport coordinates (scrolled),
  // its tick box, and the item under a viewport point (-1 for none).
  int columns() const;
  QRect itemRect(int item) const;
  QRect tickRect(int item) const;
  int itemAt(const QPoint& pos) const;
  // Scrolls so the item's whole box is on screen.
  void ensureVisible(int item);
  // The items whose boxes meet the viewport now.
  std::pair<int, int> visibleRange() const;

  // Draws the visible items onto a painter as the paint event does (benchmarks, grabs).
  void paintItems(QPainter& painter, const QRect& area);

signals:
  // The user made an item current (a click, a key).
  void currentActivated(int item);
  void tickToggled(int item, bool on);

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  struct Cached {
    QImage image;  // null when the notice stands in its place
    QString notice;
    qint64 bytes = 0;
    std::list<int>::iterator recent;
  };

  int edgeFor(int viewportHeight) const;
  int cellWidth() const;
  int cellHeight() const;
  int rows() const;
  void updateScrollBars();
  const Cached& thumbnail(int item);
  void trimCache();
  void clearCache();
  void activate(int item);

  std::shared_ptr<StructureGridSource> source_;
  DrawSettings settings_;
  int thumbSize_ = kMedium;
  bool fitRows_ = false;
  bool tickable_ = true;
  int cachedEdge_ = 0;  // the edge the cached images were drawn at
  int current_ = -1;
  std::vector<char> ticked_;
  std::unordered_map<int, Cached> cache_;
  std::list<int> recent_;  // most recently drawn first
  qint64 cacheLimit_ = kDefaultCacheBytes;
  qint64 cacheBytes_ = 0;
  qint64 renderCount_ = 0;
};

}  // namespace molview
