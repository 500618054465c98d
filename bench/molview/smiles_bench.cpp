// A compound from its SMILES to the picture: parse, layout, model, chemistry and the drawing on
// the recording canvas; and browsing a large SMILES column, which reads only what is shown.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "recording_canvas.h"
#include "smiles_adapter.h"
#include "smiles_structures.h"
#include "structure_drawing.h"

namespace {

// 50 heavy atoms: fused and single rings, an amide, a sulfonamide, a morpholine.
const std::string kFiftyAtoms =
    "CC(C)Cc1ccc(cc1)C(C)C(=O)Nc1ccc(cc1)S(=O)(=O)Nc1nccc(n1)-c1ccc2ccccc2c1OCCN1CCOCC1";

void BM_SmilesShown(benchmark::State& state) {
  const std::int32_t atoms = molview::smilesAtomCount(kFiftyAtoms);
  if (atoms != 50) {
    state.SkipWithError("the benchmark SMILES must have 50 heavy atoms");
    return;
  }
  const molview::DrawSettings settings;
  for (auto _ : state) {
    const molview::Molecule m = molview::moleculeFromSmiles(kFiftyAtoms);
    molview::RecordingCanvas canvas;
    molview::drawStructure(m, settings, canvas, molview::PixelRect{0, 0, 422, 288});
    benchmark::DoNotOptimize(canvas.primitives.data());
  }
  state.counters["atoms"] = atoms;
}
BENCHMARK(BM_SmilesShown)->Unit(benchmark::kMillisecond);

// Deterministic column: para-substituted benzenes with chains of growing length.
std::vector<std::string> column(std::size_t rows) {
  std::vector<std::string> c;
  c.reserve(rows);
  for (std::size_t k = 0; k < rows; ++k) c.push_back("c1ccc(cc1)" + std::string(1 + k % 12, 'C') + "O");
  return c;
}

void BM_BrowseSmilesColumn(benchmark::State& state) {
  const std::vector<std::string> rows = column(100000);
  std::int64_t reads = 0;
  for (auto _ : state) {
    molview::SmilesStructures s(rows);
    // A user opening the table and stepping through five compounds, then back to the first.
    for (std::size_t k : {0, 1, 2, 3, 4, 0}) benchmark::DoNotOptimize(s.molecule(k).get());
    reads = s.readCount();
  }
  state.counters["rows"] = 100000;
  state.counters["laid_out"] = static_cast<double>(reads);
}
BENCHMARK(BM_BrowseSmilesColumn)->Unit(benchmark::kMillisecond);

// The cap's reason: RDKit's work on a chain of the largest size accepted.
void BM_SmilesAtTheAtomCap(benchmark::State& state) {
  const std::string chain(static_cast<std::size_t>(molview::kMaxSmilesAtoms), 'C');
  for (auto _ : state) benchmark::DoNotOptimize(molview::moleculeFromSmiles(chain).atoms.data());
}
BENCHMARK(BM_SmilesAtTheAtomCap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
