// Figures of the threshold on a large table of probabilities: the scores sorted once, then each
// move of the threshold (the matrix and its measures recounted), and the optimum's search.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_random.h"
#include "csvgen.h"
#include "analysis_session.h"
#include "thresholds.h"

namespace {

// Compounds x 3 classes of one model: three uniform draws normalised, to six decimals (as a
// CSV file writes them), the experimental class drawn to agree with the largest more often.
const results::PredictionTable& Table(int Compounds) {
  static results::PredictionTable T;
  if (static_cast<int>(T.compounds.size()) == Compounds) return T;
  T = {};
  T.classCount = 3;
  T.modelCount = 1;
  T.probabilities.resize(1);
  T.probabilities[0].reserve(3 * static_cast<std::size_t>(Compounds));
  T.compounds.resize(static_cast<std::size_t>(Compounds));
  Lcg R(7);
  for (int I = 0; I < Compounds; ++I) {
    double P[3], Sum = 0;
    for (double& V : P) Sum += V = 1 + R.Below(1000000);
    int Best = 0;
    for (int K = 0; K < 3; ++K) {
      P[K] = std::round(P[K] / Sum * 1e6) / 1e6;
      if (P[K] > P[Best]) Best = K;
      T.probabilities[0].push_back(P[K]);
    }
    results::Compound& C = T.compounds[static_cast<std::size_t>(I)];
    C.id = I + 1;
    C.experimental = R.Below(10) < 6 ? Best : static_cast<int>(R.Below(3));
    C.predicted.push_back(Best);
    C.confidence.push_back(P[Best]);
  }
  return T;
}

void BM_ThresholdSort(benchmark::State& St) {
  const results::PredictionTable& T = Table(static_cast<int>(St.range(0)));
  for (auto _ : St) {
    const results::ThresholdScores S(T, 0, 1);
    benchmark::DoNotOptimize(S.candidates().data());
  }
}
BENCHMARK(BM_ThresholdSort)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One move: the counts at a new threshold, the 2 x 2 matrix and the measures the window shows.
void BM_ThresholdMove(benchmark::State& St) {
  const results::PredictionTable& T = Table(static_cast<int>(St.range(0)));
  const results::ThresholdScores S(T, 0, 1);
  double Tv = 0.0, Sum = 0;
  for (auto _ : St) {
    Tv = Tv >= 0.99 ? 0.003 : Tv + 0.0137;
    const results::ConfusionMatrix M = S.matrixAt(Tv);
    Sum += M.recall(0) + M.precision(0) + M.fMeasure(0) + M.mcc(0) + M.specificity(0) + M.npv(0) +
           M.accuracy() + M.balancedAccuracy() + M.kappa();
    benchmark::DoNotOptimize(Sum);
  }
  St.counters["candidates"] = static_cast<double>(S.candidates().size());
}
BENCHMARK(BM_ThresholdMove)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_ThresholdOptimum(benchmark::State& St) {
  const results::PredictionTable& T = Table(static_cast<int>(St.range(0)));
  const results::ThresholdScores S(T, 0, 1);
  for (auto _ : St) {
    const auto O = results::optimalThreshold(S, results::ThresholdCriterion::Mcc);
    benchmark::DoNotOptimize(O);
  }
}
BENCHMARK(BM_ThresholdOptimum)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The step the window takes once the slider rests, on the table of compare_pandas.py --proba:
// the session's predictions decided again at the new threshold (class "low" against the rest),
// the matrix and the cells' compound lists rebuilt.
void BM_ThresholdApply(benchmark::State& St) {
  results::AnalysisSession S;
  S.openText("t.csv", MakeProbabilityTable(static_cast<int>(St.range(0)), 3), results::TableFormat::Csv);
  double Tv = 0.0;
  for (auto _ : St) {
    Tv = Tv >= 0.99 ? 0.003 : Tv + 0.0137;
    if (!S.setThreshold(1, Tv)) St.SkipWithError("the threshold was not applied");
  }
}
BENCHMARK(BM_ThresholdApply)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
