// Figures of the results library on large tables: reading, model switching, ROC.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "analysis_session.h"
#include "comparison.h"
#include "statistics.h"
#include "tablegen.h"

namespace {

// The table written once per size into a temporary file, so reading includes the file.
std::string TableFile(int Compounds, int Models) {
  const std::string Path = "/tmp/qm-bench-" + std::to_string(::getpid()) + "-" + std::to_string(Compounds) +
                           "x" + std::to_string(Models) + ".txt";
  std::ifstream Probe(Path);
  if (!Probe) std::ofstream(Path, std::ios::binary) << MakeTable(Compounds, Models);
  return Path;
}

// Read + sort + cell index + confusion matrix: everything opening a table does.
void BM_ReadTxt(benchmark::State& St) {
  const std::string Path = TableFile(static_cast<int>(St.range(0)), static_cast<int>(St.range(1)));
  results::AnalysisSession T;
  for (auto _ : St) {
    T.open(Path, results::TableFormat::Tagged);
    benchmark::DoNotOptimize(T.confusion().data());
  }
  St.counters["compounds"] = static_cast<double>(T.compoundCount());
  std::remove(Path.c_str());
}
BENCHMARK(BM_ReadTxt)->Args({100000, 10})->Args({1000000, 3})->Unit(benchmark::kMillisecond);

void BM_ModelSwitch(benchmark::State& St) {
  results::AnalysisSession T;
  T.openText("bench.txt", MakeTable(static_cast<int>(St.range(0)), static_cast<int>(St.range(1))),
             results::TableFormat::Tagged);
  int M = 0;
  for (auto _ : St) {
    M = (M + 1) % T.modelCount();
    T.selectModel(M);
    benchmark::DoNotOptimize(T.confusion().data());
  }
}
BENCHMARK(BM_ModelSwitch)->Args({100000, 10})->Unit(benchmark::kMillisecond);

void BM_ROC(benchmark::State& St) {
  results::AnalysisSession T;
  T.openText("bench.txt", MakeTable(static_cast<int>(St.range(0)), static_cast<int>(St.range(1))),
             results::TableFormat::Tagged);
  for (auto _ : St) {
    // The curve and its file text, as the class report takes them.
    const std::vector<std::string> Lines = results::rocCsvLines(T.rocCurve(1));
    benchmark::DoNotOptimize(Lines.data());
  }
}
BENCHMARK(BM_ROC)->Args({100000, 10})->Unit(benchmark::kMillisecond);

}  // namespace

// The statistics table of one model with 2000 resamples; the argument is the thread count
// (0 = every hardware thread).
void BM_StatisticsRows(benchmark::State& St) {
  results::AnalysisSession T;
  T.openText("bench.txt", MakeTable(100000, 2), results::TableFormat::Tagged);
  for (auto _ : St) {
    const auto Rows =
        results::statisticsRows(T.table(), 0, {.resamples = 2000, .threads = static_cast<int>(St.range(0))});
    benchmark::DoNotOptimize(Rows.data());
  }
}
BENCHMARK(BM_StatisticsRows)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CompareModels(benchmark::State& St) {
  results::AnalysisSession T;
  T.openText("bench.txt", MakeTable(100000, 2), results::TableFormat::Tagged);
  for (auto _ : St) {
    const auto C = results::compareModels(T.table(), 0, 1,
                                          {.resamples = 2000, .threads = static_cast<int>(St.range(0))});
    benchmark::DoNotOptimize(C.mcnemarP);
  }
}
BENCHMARK(BM_CompareModels)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
