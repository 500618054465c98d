// The Cell pane at scale: a cell of 30,000 compounds (30-atom SD records) opened in the window's
// grid, and screenfuls of 40 thumbnails drawn while scrolling, uncached and cached. Runs offscreen.
//   bench_cell_grid [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <memory>
#include <string>

#include "bench_folder.h"
#include "cell_grid_pane.h"
#include "file_chooser.h"
#include "main_window.h"
#include "matrix_grid.h"
#include "matrix_panel.h"
#include "sdgen.h"
#include "smiles_adapter.h"
#include "smiles_structures.h"
#include "structure_file.h"
#include "structure_grid.h"

using app::MainWindow;
using app::MatrixGrid;

namespace {

constexpr int kCompounds = 30000;
constexpr int kAtoms = 30;

// kCompounds in cell [0][0] and one in [1][1]; every record a 30-atom structure.
struct Scratch {
  BenchFolder folder;
  QString table, sd;
  Scratch() {
    const QString sdPath = folder.dir.filePath("cell.sdf");
    std::string records, rows = "#SDF " + QFile::encodeName(sdPath).toStdString() + "\n#Classes 2\n";
    for (int id = 1; id <= kCompounds + 1; ++id) {
      records += molview::bench::RecordText(kAtoms, id) + "$$$$\n";
      const int cls = id > kCompounds ? 1 : 0;
      rows += std::to_string(id) + ' ' + std::to_string(cls) + ' ' + std::to_string(cls) + " 0." +
              std::to_string(100 + id % 900) + '\n';
    }
    sd = folder.write("cell.sdf", records);
    table = folder.write("cell.txt", rows);
  }
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

void clickCell(MainWindow& frm, int experimental, int predicted) {
  MatrixGrid* g = frm.matrixPanel()->grid();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                    g->visualRect(g->model()->index(predicted + 1, experimental + 1)).center());
}

// A click on the 30,000-compound cell with the Cell tab showing, until its first screen is painted;
// at the window's first size (0) and enlarged to 1600 x 1000 (1), with more thumbnails on screen.
void BM_OpenLargeCell(benchmark::State& state) {
  MainWindow frm;
  if (state.range(0) == 1) frm.resize(1600, 1000);
  frm.show();
  if (!frm.fileChooser().chooseTable(scratch().table)) state.SkipWithError("table not taken");
  frm.startButton()->click();
  frm.paneTabs()->setCurrentIndex(frm.paneTabs()->count() - 1);
  QApplication::processEvents();
  molview::StructureGrid* grid = frm.cellGridPane()->grid();
  for (auto _ : state) {
    state.PauseTiming();
    clickCell(frm, 1, 1);
    grid->viewport()->repaint();
    state.ResumeTiming();
    clickCell(frm, 0, 0);
    grid->viewport()->repaint();
  }
  if (grid->count() != kCompounds) state.SkipWithError("the cell was not opened");
  state.counters["thumbnails_on_screen"] = grid->visibleRange().second - grid->visibleRange().first;
}
BENCHMARK(BM_OpenLargeCell)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The grid alone over the SD file's records, 8 x 5 = 40 thumbnails on screen.
class RecordSource : public molview::StructureGridSource {
public:
  explicit RecordSource(const molview::StructureFile& file) : file_(file) {}
  int count() const override { return file_.recordCount(); }
  molview::GridStructure structure(int item) override {
    auto m = file_.readRecord(item + 1);
    if (!m) return {nullptr, QStringLiteral("unreadable")};
    return {std::make_shared<const molview::Molecule>(std::move(*m)), {}};
  }
  QStringList caption(int item) const override {
    return {QString::number(item + 1), QStringLiteral("Conf. 0.%1").arg(item % 1000)};
  }

private:
  const molview::StructureFile& file_;
};

// The same over a SMILES column: each thumbnail read and laid out by RDKit when it comes on screen.
class SmilesSource : public molview::StructureGridSource {
public:
  SmilesSource() : structures_(column()) {}
  int count() const override { return static_cast<int>(structures_.size()); }
  molview::GridStructure structure(int item) override {
    try {
      return {structures_.molecule(static_cast<std::size_t>(item)), {}};
    } catch (const molview::SmilesError&) {
      return {nullptr, QStringLiteral("unreadable")};
    }
  }
  QStringList caption(int item) const override {
    return {QString::number(item + 1), QStringLiteral("Conf. 0.%1").arg(item % 1000)};
  }

private:
  // 30 to 34 heavy atoms: a sulfonamide anilide with an alkyl tail of varying length.
  static std::vector<std::string> column() {
    std::vector<std::string> smiles;
    for (int k = 0; k < kCompounds; ++k)
      smiles.push_back("O=C(Nc1ccc(cc1)S(=O)(=O)N)c1cc(Cl)ccc1OCC" + std::string(5 + k % 5, 'C'));
    return smiles;
  }
  molview::SmilesStructures structures_;
};

struct GridFixture {
  molview::StructureFile file;
  molview::StructureGrid grid;
  QImage screen;
  explicit GridFixture(bool fromSmiles = false) {
    file.loadSdFile(QFile::encodeName(scratch().sd).toStdString());
    grid.setThumbnailSize(molview::StructureGrid::kSmall);
    if (fromSmiles)
      grid.setSource(std::make_shared<SmilesSource>());
    else
      grid.setSource(std::make_shared<RecordSource>(file));
    const QRect cell = grid.itemRect(0);
    grid.viewport()->resize(cell.width() * 8, cell.height() * 5);
    grid.resize(grid.viewport()->size() + QSize(40, 4));
    grid.show();
    QApplication::processEvents();
    screen = QImage(grid.viewport()->size(), QImage::Format_RGB32);
  }
  void paint() {
    QPainter painter(&screen);
    grid.paintItems(painter, screen.rect());
  }
  int onScreen() const { return grid.visibleRange().second - grid.visibleRange().first; }
};

// Each screenful new: scrolled a page on, every thumbnail read and drawn (arg 1: from SMILES).
void BM_ScrollScreenfulUncached(benchmark::State& state) {
  GridFixture f(state.range(0) == 1);
  QScrollBar* bar = f.grid.verticalScrollBar();
  int page = 0;
  for (auto _ : state) {
    const int top = page * f.grid.viewport()->height();
    if (top > bar->maximum()) page = 0;
    bar->setValue(page++ * f.grid.viewport()->height());
    f.paint();
  }
  state.counters["thumbnails"] = f.onScreen();
  state.counters["cache_MB"] = static_cast<double>(f.grid.cacheBytes()) / (1 << 20);
}
BENCHMARK(BM_ScrollScreenfulUncached)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Scrolling back and forth over screens already drawn: every thumbnail from the cache.
void BM_ScrollScreenfulCached(benchmark::State& state) {
  GridFixture f;
  QScrollBar* bar = f.grid.verticalScrollBar();
  const int step = f.grid.viewport()->height() / 3;
  for (int y = 0; y <= 4 * step; y += step) {
    bar->setValue(y);
    f.paint();
  }
  const qint64 drawn = f.grid.renderCount();
  int k = 0;
  for (auto _ : state) {
    bar->setValue((k++ % 4) * step);
    f.paint();
  }
  if (f.grid.renderCount() != drawn) state.SkipWithError("a thumbnail was drawn again");
  state.counters["thumbnails"] = f.onScreen();
}
BENCHMARK(BM_ScrollScreenfulCached)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
