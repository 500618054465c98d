// The window at scale: a model switch on a 100,000-compound x 10-model table with the curves
// of a class showing (grid, memo and both curves rebuilt and painted), and the curves pane
// redrawn at a new size with 100,000 points per curve; a list of 27,000 compounds made the
// selection with the grid counting it. Runs offscreen.
//   bench_window [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>

#include "bench_folder.h"
#include "compound_lists.h"
#include "curve_view.h"
#include "curves_pane.h"
#include "file_chooser.h"
#include "main_window.h"
#include "matrix_grid.h"
#include "matrix_panel.h"
#include "model_bar.h"
#include "session_controller.h"
#include "tablegen.h"

using app::CurvesPane;
using app::MainWindow;
using app::MatrixGrid;

namespace {

constexpr int kCompounds = 100000;
constexpr int kModels = 10;

// A table whose confidences have six decimals, so nearly every compound has a score of its own
// and each curve has about 100,000 points; deterministic. Columns as MakeTable's.
std::string fineTable() {
  Lcg random(99);
  std::string t = "#Classes 3\n#Predictions " + std::to_string(kModels) + "\n";
  char buf[32];
  for (int id = 1; id <= kCompounds; ++id) {
    const std::uint32_t exp = random.Below(3);
    std::string confs;
    t += std::to_string(id) + ' ' + std::to_string(exp);
    for (int m = 0; m < kModels; ++m) {
      const std::uint32_t r = random.Below(100);
      t += ' ';
      t += r < 73 ? std::to_string(exp) : std::to_string((exp + 1 + random.Below(2)) % 3);
      std::snprintf(buf, sizeof buf, " 0.%06u", 100000 + random.Below(900000));
      confs += buf;
    }
    t += confs + '\n';
  }
  return t;
}

// The tables, written once into a scratch folder that also takes the ROC files.
struct Scratch {
  BenchFolder folder;
  QString coarse, fine;
  Scratch() {
    QDir::setCurrent(folder.dir.path());
    // Without the "#SDF" line the ROC files go to the working folder, the scratch folder.
    std::string text = MakeTable(kCompounds, kModels, 3);
    text.erase(0, text.find('\n') + 1);
    coarse = folder.write("coarse.txt", text);
    fine = folder.write("fine.txt", fineTable());
  }
  // 0: confidences of three decimals (curves of about 1,800 points); 1: six decimals.
  const QString& table(std::int64_t which) const { return which == 1 ? fine : coarse; }
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

void BM_ModelSwitchWithCurves(benchmark::State& state) {
  MainWindow frm;
  frm.show();
  frm.resize(1280, 800);
  if (!frm.fileChooser().chooseTable(scratch().table(state.range(0)))) state.SkipWithError("table not taken");
  frm.startButton()->click();
  // The class whose curves follow the model: its column header clicked.
  MatrixGrid* g = frm.matrixPanel()->grid();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 1)).center());
  frm.paneTabs()->setCurrentIndex(1);
  QApplication::processEvents();
  bool forward = true;
  for (auto _ : state) {
    if (frm.session().currentModel() == kModels - 1) forward = false;
    if (frm.session().currentModel() == 0) forward = true;
    (forward ? frm.modelBar().nextButton() : frm.modelBar().previousButton())->click();
    // The pending paints of the grid, the memo and the curves.
    QApplication::processEvents();
  }
  state.counters["curve_points"] =
      static_cast<double>(frm.curvesPane()->view(tools::CurveKind::Roc)->data().points.size());
}
BENCHMARK(BM_ModelSwitchWithCurves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same switch with every pane following: the curves shown, the Cell pane's thumbnails of
// the first cell laid out, the statistics window open (its runs go off the GUI thread; only
// what the switch costs the GUI thread is timed).
void BM_ModelSwitchAllPanes(benchmark::State& state) {
  MainWindow frm;
  frm.show();
  frm.resize(1280, 800);
  if (!frm.fileChooser().chooseTable(scratch().table(1))) state.SkipWithError("table not taken");
  frm.startButton()->click();
  MatrixGrid* g = frm.matrixPanel()->grid();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 1)).center());
  if (state.range(0) != 1) frm.showStatistics();
  if (state.range(0) != 0) frm.paneTabs()->setCurrentIndex(frm.paneTabs()->count() - 1);  // the Cell pane
  QApplication::processEvents();
  bool forward = true;
  for (auto _ : state) {
    if (frm.session().currentModel() == kModels - 1) forward = false;
    if (frm.session().currentModel() == 0) forward = true;
    (forward ? frm.modelBar().nextButton() : frm.modelBar().previousButton())->click();
    QApplication::processEvents();
  }
}
// 0: the statistics window, 1: the Cell pane, 2: both.
BENCHMARK(BM_ModelSwitchAllPanes)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The new list path: every compound the current model gets wrong (about 27,000 of 100,000) made
// the selection with "Selection only" on and the Cell pane showing: the grid counts the list, the
// Cell pane lays it out, the record line and the viewer follow. A matrix cell in between (not
// timed) makes each iteration's list a new selection.
void BM_ListSelectionCounted(benchmark::State& state) {
  MainWindow frm;
  frm.show();
  frm.resize(1280, 800);
  if (!frm.fileChooser().chooseTable(scratch().table(1))) state.SkipWithError("table not taken");
  frm.startButton()->click();
  frm.matrixPanel()->setSelectionOnly(true);
  frm.paneTabs()->setCurrentIndex(frm.paneTabs()->count() - 1);  // the Cell pane
  QApplication::processEvents();
  const std::vector<std::int32_t> wrong = results::wrongPredictions(frm.session().modelView());
  for (auto _ : state) {
    frm.controller().selectCompounds(QStringLiteral("Wrong"), wrong);
    QApplication::processEvents();
    state.PauseTiming();
    if (!frm.matrixPanel()->showsSelection()) state.SkipWithError("the grid does not count the list");
    frm.controller().selectCell(0, 0);
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["compounds"] = static_cast<double>(wrong.size());
}
BENCHMARK(BM_ListSelectionCounted)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The parts of a switch without widgets: the session's model switch and matrix report, and
// both curves' data, to show where the time of the whole goes.
void BM_SwitchPartsWithoutWidgets(benchmark::State& state) {
  results::AnalysisSession session;
  session.open(QFile::encodeName(scratch().table(1)).toStdString(), results::TableFormat::Tagged);
  const bool curvesOnly = state.range(0) == 1;
  int model = 0;
  for (auto _ : state) {
    model = (model + 1) % kModels;
    if (curvesOnly) {
      benchmark::DoNotOptimize(tools::curvePlots(session.table(), model, 0));
    } else {
      session.selectModel(model);
      std::vector<std::string> lines;
      results::StringsSink sink(lines);
      session.reportMatrix(sink);
      benchmark::DoNotOptimize(lines);
    }
  }
  state.SetLabel(curvesOnly ? "both curves' data" : "session switch and matrix report");
}
BENCHMARK(BM_SwitchPartsWithoutWidgets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// 100,000 points of a staircase-like ROC curve with small random steps, deterministic.
molview::CurvePlotData bigCurve() {
  molview::CurvePlotData d;
  d.title = "ROC class 0, model 1 (area 0.5)";
  d.xLabel = "1 - specificity";
  d.yLabel = "Sensitivity";
  d.diagonal = true;
  Lcg random(7);
  double x = 0, y = 0;
  for (int k = 0; k < 100000; ++k) {
    ((random.Step() >> 40) & 1 ? x : y) += 1.0 / 50000;
    d.points.push_back({std::min(x, 1.0), std::min(y, 1.0), 0, 0, 0, 0});
  }
  return d;
}

void BM_CurvesPaneResizeRedraw(benchmark::State& state) {
  CurvesPane pane;
  pane.resize(422, 288);
  pane.show();
  const molview::CurvePlotData d = bigCurve();
  pane.view(tools::CurveKind::Roc)->setData(d);
  pane.view(tools::CurveKind::PrecisionRecall)->setData(d);
  QApplication::processEvents();
  bool big = false;
  for (auto _ : state) {
    big = !big;
    pane.resize(big ? QSize(660, 420) : QSize(422, 288));
    // Layout and a synchronous paint of both plots at the new size.
    QApplication::processEvents();
    pane.repaint();
  }
  state.counters["points_per_curve"] = static_cast<double>(d.points.size());
}
BENCHMARK(BM_CurvesPaneResizeRedraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
