// The "Map" pane: the compounds of the open table laid out in 2D by their fingerprints, so that
// neighbours on the map are neighbours in fingerprint space, coloured by right and wrong under
// the current model (or by experimental class). The map is computed in the background when the
// pane first shows a table and kept until the table changes. The controller's selection is
// drawn on it (a matrix cell's compounds stand out, the current compound is ringed), and a
// rubber band drawn with the left button, or a free-hand lasso (Shift, or the Lasso box), makes
// the compounds inside it the selection. Pointing at a point shows its structure and id.
#pragma once

#include <QColor>
#include <QFrame>
#include <QFutureWatcher>
#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QRubberBand;

namespace app {

class SessionController;
class TableChemistry;
class MapView;
class MapHover;

class MapPane : public QWidget {
  Q_OBJECT
public:
  enum class Colouring { RightWrong, Experimental, Cell };

  MapPane(SessionController& controller, TableChemistry& chemistry, QWidget* parent = nullptr);
  ~MapPane() override;

  // Starts the layout of the open table's structures in the background, unless one is there or
  // running; mapReady when it is done.
  void compute();
  bool hasMap() const { return !m_x.empty(); }
  // Waiting for the table's fingerprints, or laying them out.
  bool computing() const { return m_awaitingFingerprints || m_watcher.isRunning(); }
  // Per compound of the table; NaN for a compound without a structure RDKit reads.
  const std::vector<float>& xs() const { return m_x; }
  const std::vector<float>& ys() const { return m_y; }
  // A map made elsewhere (a benchmark, a saved layout) in place of the computed one; one
  // position per compound of the open table.
  void setMap(std::vector<float> x, std::vector<float> y);

  void setColouring(Colouring colouring);
  // The colour compound i is drawn in.
  QColor colourOf(std::size_t i) const;
  // colourOf for every compound as an index into palette(), made again only when the
  // colouring, the model or the map changes.
  const std::vector<std::uint8_t>& colourIndices() const;
  const std::vector<QRgb>& palette() const;
  // The compounds drawn as the selection's (every one of the controller's current selection).
  const std::vector<bool>& highlighted() const { return m_highlighted; }
  // The compound drawn ringed: the controller's current one; -1 for none.
  std::int32_t ringed() const;
  // The compounds whose points lie in rect (map coordinates), in table order, as the selection
  // "Map"; false, and nothing changes, when there are none.
  bool selectInRect(const QRectF& rect);
  // The same for a closed free-hand outline (map coordinates; odd-even rule).
  bool selectInPolygon(const QPolygonF& outline);
  // Plain left drags draw a lasso rather than a box (Shift + drag always does).
  bool lassoMode() const;
  void setLassoMode(bool on);
  QString statusText() const;
  // "c12: experimental high, predicted low": what hovering a point shows.
  QString pointText(std::size_t i) const;
  QString idText(std::size_t i) const;
  // Compound i's structure drawn edge x edge; a null image when it has none that reads.
  QImage thumbnail(std::size_t i, int edge) const;
  MapView* view() const { return m_view; }

signals:
  void mapReady();

protected:
  void showEvent(QShowEvent* e) override;

private:
  struct Result;
  void tableOpened();
  void clear();
  void followSelection();
  void finished();

  SessionController& m_controller;
  TableChemistry& m_chemistry;
  QComboBox* m_colouring = nullptr;
  QCheckBox* m_lasso = nullptr;
  QLabel* m_status = nullptr;
  MapView* m_view = nullptr;
  std::vector<float> m_x, m_y;
  std::vector<bool> m_highlighted;
  Colouring m_colourBy = Colouring::RightWrong;
  void makeColours() const;
  mutable std::vector<std::uint8_t> m_colours;  // empty: to be made again
  mutable std::vector<QRgb> m_palette;
  QFutureWatcher<std::shared_ptr<Result>> m_watcher;
  std::shared_ptr<std::atomic<bool>> m_cancel;
  std::shared_ptr<std::atomic<int>> m_progress;  // per mille
  int m_unreadable = 0;
  bool m_wanted = false;  // a table is open whose map has not been started
  bool m_awaitingFingerprints = false;  // asked the table's chemistry; the layout starts when they come
};

// The points, zoomed with the wheel and moved with the right or middle button; the left button
// draws a rubber band or a lasso. Up to one point per pixel is drawn (the one drawn last wins,
// the selection's over the rest), straight into an image kept until the view or the colours
// change, so a large map redraws as fast as a small one and a drag over it repaints only the
// band or the lasso.
class MapView : public QWidget {
  Q_OBJECT
public:
  explicit MapView(MapPane& pane, QWidget* parent = nullptr);
  void reset();  // the whole map in view
  // Map coordinates of a pixel, and back.
  QPointF toMap(const QPointF& pixel) const;
  QPointF toPixel(double x, double y) const;
  // The compound whose point is nearest pixel, within a few pixels; none otherwise.
  std::optional<std::size_t> pointAt(const QPointF& pixel) const;
  // The wheel's and the drag's moves: the map point under pixel stays there.
  void zoomAt(const QPointF& pixel, double factor);
  void panBy(const QPointF& pixels);
  // The points are drawn again at the next paint (colours, selection or map changed).
  void refresh();
  // The popup that shows the structure and id of the point under the mouse; the compound it
  // shows, none when hidden.
  MapHover* hover() const { return m_hover; }
  std::optional<std::size_t> hovered() const { return m_hovered; }

signals:
  void rectChosen(const QRectF& mapRect);
  void polygonChosen(const QPolygonF& mapOutline);

protected:
  void paintEvent(QPaintEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void hideEvent(QHideEvent* e) override;

private:
  // The whole map in view, when it is not yet; the geometry follows from the map and the size.
  void fit() const;
  void drawPoints();
  void hoverAt(const QPointF& pixel, const QPoint& global);
  void hideHover();

  MapPane& m_pane;
  mutable QRectF m_bounds;  // of the points
  mutable double m_scale = 1;
  mutable QPointF m_offset;  // pixel of map point (0, 0)
  mutable bool m_fitted = false;
  QPoint m_pressAt;
  QPointF m_panFrom;
  bool m_panning = false;
  QRubberBand* m_band = nullptr;
  QPolygonF m_lasso;  // pixels, while a lasso is drawn
  bool m_lassoing = false;
  QImage m_points;     // the points as last drawn
  std::vector<std::uint8_t> m_owner;  // per pixel, plain then selected: a colour + 1; zero between draws
  mutable bool m_stale = true; // m_points must be drawn again
  MapHover* m_hover = nullptr;
  std::optional<std::size_t> m_hovered;
};

// A small frameless window near the mouse: a compound's structure and its id.
class MapHover : public QFrame {
  Q_OBJECT
public:
  explicit MapHover(QWidget* parent);
  void showCompound(const QImage& picture, const QString& id, const QString& detail, const QPoint& global);
  const QImage& picture() const { return m_image; }
  QString idText() const;

private:
  QLabel* m_picture = nullptr;
  QLabel* m_id = nullptr;
  QLabel* m_detail = nullptr;
  QImage m_image;
};

}  // namespace app
