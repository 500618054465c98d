// The "Map" pane: the compounds of the open table laid out in 2D by their fingerprints, so that
// neighbours on the map are neighbours in fingerprint space, coloured by right and wrong under
// the current model (or by experimental class). The map is computed in the background when the
// pane first shows a table and kept until the table changes. The controller's selection is
// drawn on it (a matrix cell's compounds stand out, the current compound is ringed), and a
// rubber band drawn with the left button makes the compounds inside it the selection.
#pragma once

#include <QColor>
#include <QFutureWatcher>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QRubberBand;

namespace app {

class SessionController;
class MapView;

class MapPane : public QWidget {
  Q_OBJECT
public:
  enum class Colouring { RightWrong, Experimental, Cell };

  explicit MapPane(SessionController& controller, QWidget* parent = nullptr);
  ~MapPane() override;

  // Starts the layout of the open table's structures in the background, unless one is there or
  // running; mapReady when it is done.
  void compute();
  bool hasMap() const { return !m_x.empty(); }
  bool computing() const { return m_watcher.isRunning(); }
  // Per compound of the table; NaN for a compound without a structure RDKit reads.
  const std::vector<float>& xs() const { return m_x; }
  const std::vector<float>& ys() const { return m_y; }

  void setColouring(Colouring colouring);
  // The colour compound i is drawn in.
  QColor colourOf(std::size_t i) const;
  // The compounds drawn as the selection's (every one of the controller's current selection).
  const std::vector<bool>& highlighted() const { return m_highlighted; }
  // The compound drawn ringed: the controller's current one; -1 for none.
  std::int32_t ringed() const;
  // The compounds whose points lie in rect (map coordinates), in table order, as the selection
  // "Map"; false, and nothing changes, when there are none.
  bool selectInRect(const QRectF& rect);
  QString statusText() const;
  // "c12: experimental high, predicted low": what hovering a point shows.
  QString pointText(std::size_t i) const;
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
  QComboBox* m_colouring = nullptr;
  QLabel* m_status = nullptr;
  MapView* m_view = nullptr;
  std::vector<float> m_x, m_y;
  std::vector<bool> m_highlighted;
  Colouring m_colourBy = Colouring::RightWrong;
  QFutureWatcher<std::shared_ptr<Result>> m_watcher;
  std::shared_ptr<std::atomic<bool>> m_cancel;
  std::shared_ptr<std::atomic<int>> m_progress;  // per mille
  int m_unreadable = 0;
  bool m_wanted = false;  // a table is open whose map has not been started
};

// The points, zoomed with the wheel and moved with the right or middle button; the left button
// draws a rubber band. Up to one point per pixel is drawn (the one drawn last wins), so a large
// map redraws as fast as a small one.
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

signals:
  void rectChosen(const QRectF& mapRect);

protected:
  void paintEvent(QPaintEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  void fit();

  MapPane& m_pane;
  QRectF m_bounds;  // of the points
  double m_scale = 1;
  QPointF m_offset;  // pixel of map point (0, 0)
  bool m_fitted = false;
  QPoint m_pressAt;
  QPointF m_panFrom;
  bool m_panning = false;
  QRubberBand* m_band = nullptr;
};

}  // namespace app
