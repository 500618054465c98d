// The chemistry behind "why is it wrong": fingerprints of a large table on every core, the
// neighbours of one compound among a million fingerprints, the cliffs (similar pairs of
// different classes) of 20,000 and 100,000 compounds, the slices of 100,000 once the
// chemistry pass has run, and the map of 10,000 and 20,000. Inputs are generated drug-like SMILES (molgen.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "chem_features.h"
#include "csv_table_reader.h"
#include "molgen.h"
#include "slices.h"
#include "space_map.h"
#include "why_features.h"

namespace {

molview::StructureInputs inputsOf(const std::vector<std::string>& smiles) {
  molview::StructureInputs in;
  in.count = smiles.size();
  in.text = [&smiles](std::size_t k) { return smiles[k]; };
  return in;
}

const std::vector<std::string>& smiles100k() {
  static const std::vector<std::string> s = molgen::smilesList(100000);
  return s;
}

// The pass over 100,000 compounds with fingerprints, scaffolds and weights, run once and shared.
const molview::ChemFeatures& features100k() {
  static const molview::ChemFeatures f =
      molview::computeChemFeatures(inputsOf(smiles100k()), {true, molview::kScaffolds | molview::kWeight});
  return f;
}

void BM_Fingerprints(benchmark::State& state) {
  const std::vector<std::string> smiles = molgen::smilesList(static_cast<std::size_t>(state.range(0)));
  std::size_t unreadable = 0;
  for (auto _ : state) {
    const molview::ChemFeatures f = molview::computeChemFeatures(inputsOf(smiles), {true, 0});
    unreadable = f.unreadable.size();
    benchmark::DoNotOptimize(f.fingerprints.presentCount());
  }
  state.counters["unreadable"] = static_cast<double>(unreadable);
  state.counters["threads"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_Fingerprints)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The pass as --slices runs it for one kind of descriptor (no fingerprints): 1 scaffolds,
// 2 weight, 4 logP, 8 TPSA, 16 heavy atoms; 31 all of them, as a window may ask once.
void BM_Descriptors(benchmark::State& state) {
  const std::vector<std::string> smiles = molgen::smilesList(100000);
  for (auto _ : state) {
    const molview::ChemFeatures f =
        molview::computeChemFeatures(inputsOf(smiles), {false, static_cast<unsigned>(state.range(0))});
    benchmark::DoNotOptimize(f.descriptors.data());
  }
}
BENCHMARK(BM_Descriptors)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(31)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// A million fingerprints: the 100,000 generated ones, each again nine times with one to four bits
// flipped, so that near neighbours abound as in a large screening set.
const molview::FingerprintSet& million() {
  static const molview::FingerprintSet set = [] {
    const molview::ChemFeatures& f = features100k();
    std::vector<molview::FingerprintWords> words;
    std::vector<bool> present;
    words.reserve(1000000);
    std::mt19937_64 rng(42);
    for (int copy = 0; copy < 10; ++copy)
      for (std::size_t k = 0; k < f.fingerprints.size(); ++k) {
        if (!f.fingerprints.has(k)) continue;
        molview::FingerprintWords w = f.fingerprints.words(k);
        if (copy > 0)
          for (int flips = 1 + static_cast<int>(rng() % 4); flips > 0; --flips) {
            const std::size_t bit = rng() % molview::kFingerprintBits;
            w[bit / 64] ^= std::uint64_t{1} << (bit % 64);
          }
        words.push_back(w);
        present.push_back(true);
      }
    return molview::FingerprintSet(words, present);
  }();
  return set;
}

void BM_NeighboursAmongAMillion(benchmark::State& state) {
  const molview::FingerprintSet& set = million();
  std::size_t query = 0;
  for (auto _ : state) {
    query = (query + 7919) % set.size();
    const auto n = molview::nearestNeighbours(set, set.words(query), 5, query);
    benchmark::DoNotOptimize(n.data());
  }
  state.counters["fingerprints"] = static_cast<double>(set.presentCount());
}
BENCHMARK(BM_NeighboursAmongAMillion)->Unit(benchmark::kMillisecond);

// The full scan the bounds avoid, for comparison.
void BM_FullScanAmongAMillion(benchmark::State& state) {
  const molview::FingerprintSet& set = million();
  std::size_t query = 0;
  for (auto _ : state) {
    query = (query + 7919) % set.size();
    double best = 0;
    for (std::size_t s = 0; s < set.presentCount(); ++s)
      if (set.compoundOf(s) != query)
        best = std::max(best, molview::tanimoto(set.words(query), set.wordsAt(s)));
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(BM_FullScanAmongAMillion)->Unit(benchmark::kMillisecond);

// Two classes, fixed pseudo-random, as molview_molgen_table writes them.
std::vector<std::int32_t> classesOf(std::size_t n) {
  std::vector<std::int32_t> c(n);
  std::uint64_t s = 12345;
  for (auto& x : c) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    x = static_cast<std::int32_t>((s >> 33) % 2);
  }
  return c;
}

// The fingerprints of the first n compounds as a set of their own.
molview::FingerprintSet firstOf(const molview::ChemFeatures& f, std::size_t n) {
  std::vector<molview::FingerprintWords> words;
  std::vector<bool> present;
  for (std::size_t k = 0; k < n; ++k) {
    present.push_back(f.fingerprints.has(k));
    words.push_back(present.back() ? f.fingerprints.words(k) : molview::FingerprintWords{});
  }
  return molview::FingerprintSet(words, present);
}

void BM_Cliffs(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const molview::FingerprintSet set = firstOf(features100k(), n);
  const std::vector<std::int32_t> classes = classesOf(n);
  molview::PairSearch search;
  search.classes = classes;
  std::size_t pairs = 0;
  for (auto _ : state) {
    const auto found = molview::similarPairs(set, 0.7, search);
    pairs = found.size();
  }
  state.counters["cliffs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_Cliffs)->Arg(20000)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The map of the first n compounds: exact neighbours at 10,000, neighbour descent at 20,000.
void BM_Map(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const molview::FingerprintSet set = firstOf(features100k(), n);
  for (auto _ : state) {
    const molview::SpaceMap map = molview::layoutMap(set);
    benchmark::DoNotOptimize(map.x.data());
  }
}
BENCHMARK(BM_Map)->Arg(10000)->Arg(20000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Slices of 100,000 compounds by scaffold and by weight, the chemistry pass done.
void BM_Slices(benchmark::State& state) {
  const molview::ChemFeatures& f = features100k();
  std::string csv = "id,class,pred\n";
  const std::vector<std::int32_t> classes = classesOf(f.descriptors.size());
  for (std::size_t k = 0; k < classes.size(); ++k)
    csv += "m" + std::to_string(k) + "," + (classes[k] ? "a" : "b") + "," + (k % 5 ? "a" : "b") + "\n";
  const results::PredictionTable table = results::readCsvText("t.csv", csv);
  const auto kind = state.range(0) == 0 ? tools::SliceKind::Scaffold : tools::SliceKind::Weight;
  std::size_t rows = 0;
  for (auto _ : state) {
    const std::vector<std::string> keys = tools::descriptorKeys(f, kind);
    rows = results::sliceRows(table, 0, keys, 5).size();
  }
  state.counters["slices"] = static_cast<double>(rows);
}
BENCHMARK(BM_Slices)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
