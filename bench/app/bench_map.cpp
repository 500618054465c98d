// The Map pane's redraw at scale: 100,000 points in clusters, a fifth of them the selection (a
// matrix cell), painted into an image after each zoom step and each pan step, as the wheel and
// a drag repaint it. The view is 1000 x 700 (0) or 1800 x 1100 (1) pixels. Runs offscreen.
//   bench_map [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QFile>
#include <QPainter>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "bench_folder.h"
#include "map_pane.h"
#include "table_chemistry.h"
#include "session_controller.h"
#include "line_sink.h"
#include "table_readers.h"

namespace {

constexpr int kCompounds = 100000;

// Two classes, the model wrong on about one compound in five.
struct Scratch {
  BenchFolder folder;
  QString table;
  std::vector<float> x, y;
  Scratch() {
    std::mt19937_64 random(7);
    std::string rows = "id,y_true,pred\n";
    for (int i = 0; i < kCompounds; ++i) {
      const int truth = static_cast<int>(random() % 2);
      const int predicted = random() % 5 == 0 ? 1 - truth : truth;
      rows += "c" + std::to_string(i) + (truth ? ",b," : ",a,") + (predicted ? "b\n" : "a\n");
    }
    table = folder.write("map.csv", rows);
    // 300 clusters of uneven size and spread over a 40 x 40 field, as a layout leaves them.
    std::normal_distribution<float> normal(0, 1);
    std::uniform_real_distribution<float> field(0, 40);
    std::vector<std::array<float, 3>> clusters(300);
    for (auto& c : clusters) c = {field(random), field(random), 0.1f + 0.02f * field(random)};
    for (int i = 0; i < kCompounds; ++i) {
      const auto& c = clusters[static_cast<std::size_t>(std::pow(double(random() % 1000) / 1000, 2) * 300)];
      x.push_back(c[0] + c[2] * normal(random));
      y.push_back(c[1] + c[2] * normal(random));
    }
  }
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

struct Fixture {
  app::SessionController controller;
  app::TableChemistry chemistry{controller};
  app::MapPane pane{controller, chemistry};
  QImage image;
  explicit Fixture(benchmark::State& state) {
    const bool read = controller.start([](results::AnalysisSession& s) {
      std::vector<std::string> lines;
      results::StringsSink sink(lines);
      return s.start(QFile::encodeName(scratch().table).toStdString(), results::TableFormat::Csv, std::nullopt, sink);
    });
    if (!read) state.SkipWithError("table not read");
    pane.setMap(scratch().x, scratch().y);
    if (!controller.selectCell(1, 1)) state.SkipWithError("no cell");
    pane.resize(state.range(0) ? QSize(1800, 1140) : QSize(1000, 740));
    pane.show();
    QApplication::processEvents();
    image = QImage(pane.view()->size(), QImage::Format_ARGB32_Premultiplied);
    pane.view()->render(&image);  // the first fit
  }
};

void BM_MapRedrawZoom(benchmark::State& state) {
  Fixture f(state);
  app::MapView& view = *f.pane.view();
  const QPointF at(view.width() * 0.4, view.height() * 0.6);
  int step = 0;
  for (auto _ : state) {
    // In and out by turns, as a wheel rolled back and forth.
    view.zoomAt(at, step++ % 2 ? 1 / 1.2 : 1.2);
    view.render(&f.image);
  }
  state.counters["points"] = kCompounds;
}
BENCHMARK(BM_MapRedrawZoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MapRedrawPan(benchmark::State& state) {
  Fixture f(state);
  app::MapView& view = *f.pane.view();
  int step = 0;
  for (auto _ : state) {
    view.panBy(step++ % 2 ? QPointF(-13, 7) : QPointF(13, -7));
    view.render(&f.image);
  }
  state.counters["points"] = kCompounds;
}
BENCHMARK(BM_MapRedrawPan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
