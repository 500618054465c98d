// The CSV/TSV reader on a large table: read, classes and first matrix, as Start runs them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "analysis_session.h"
#include "csvgen.h"

namespace {

// Start on a table written to a file: read, classes and first matrix.
void StartOn(benchmark::State& St, const std::string& Text) {
  const std::string Path = "/tmp/qm_bench_csv_" + std::to_string(::getpid()) + ".csv";
  std::ofstream(Path, std::ios::binary) << Text;
  for (auto _ : St) {
    results::AnalysisSession S;
    S.open(Path, results::TableFormat::Csv);
    std::vector<std::string> Lines;
    results::StringsSink Sink(Lines);
    S.reportMatrix(Sink);
    benchmark::DoNotOptimize(Lines.data());
  }
  St.counters["MB"] = static_cast<double>(Text.size()) / 1e6;
  std::remove(Path.c_str());
}

void BM_StartCsv(benchmark::State& St) {
  StartOn(St, MakeCsvTable(static_cast<int>(St.range(0)), static_cast<int>(St.range(1))));
}
BENCHMARK(BM_StartCsv)->Args({1000000, 3})->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ParseCsvInMemory(benchmark::State& St) {
  const std::string Text = MakeCsvTable(static_cast<int>(St.range(0)), static_cast<int>(St.range(1)));
  for (auto _ : St) benchmark::DoNotOptimize(results::readCsvText("t.csv", Text).compounds.data());
}
BENCHMARK(BM_ParseCsvInMemory)->Args({1000000, 3})->Unit(benchmark::kMillisecond);

// Per-class probabilities: read, argmax classes and first matrix, on one core.
void BM_StartProbabilityCsv(benchmark::State& St) {
  StartOn(St, MakeProbabilityTable(static_cast<int>(St.range(0)), static_cast<int>(St.range(1))));
}
BENCHMARK(BM_StartProbabilityCsv)->Args({1000000, 3})->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
