// Exporting every record of a large SD file with its data items: 30,000 records of about 8.8 kB
// (40 atoms and many data items of their own, 264 MB in all), generated once into a temporary
// folder (or the path in QM_BENCH_EXPORT_SDF). The load and index of the file are timed apart
// from the export, which builds the text and writes it atomically.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "compound_export.h"
#include "sdgen.h"

namespace {

constexpr int kRecords = 30000;
constexpr std::size_t kRecordSize = 8800;

// Record Id: a 40-atom connection table, then data items up to about kRecordSize bytes.
std::string BigRecord(int Id) {
  std::string S = molview::bench::RecordText(40, Id);
  for (int K = 1; S.size() + 5 < kRecordSize; ++K) {
    S += "> <DESCRIPTOR_" + std::to_string(K) + ">\n";
    std::string Value = std::to_string(Id * 7919 % 100003) + "." + std::to_string(K * 31 % 997) + " ";
    while (Value.size() < 100) Value += Value;
    S += Value.substr(0, 100) + "\n\n";
  }
  return S + "$$$$\n";
}

const std::string& BigFile() {
  static const std::string Path = [] {
    const char* Env = std::getenv("QM_BENCH_EXPORT_SDF");
    const std::string P =
        Env ? Env : (std::filesystem::temp_directory_path() / "quillmark_export_bench_30k.sdf").string();
    const std::string Stamp = P + ".records";
    std::ifstream In(Stamp);
    int Had = -1;
    if (!(In >> Had && Had == kRecords && std::filesystem::exists(P))) {
      std::ofstream Out(P, std::ios::binary | std::ios::trunc);
      for (int R = 1; R <= kRecords; ++R) Out << BigRecord(R);
      Out.close();
      std::ofstream(Stamp) << kRecords << '\n';
    }
    return P;
  }();
  return Path;
}

// Every compound of the file, three classes, one model.
results::PredictionTable BigTable() {
  results::PredictionTable T;
  T.classCount = 3;
  for (int R = 1; R <= kRecords; ++R) {
    results::Compound C;
    C.id = R;
    C.experimental = R % 3;
    C.predicted.push_back((R / 3) % 3);
    C.confidence.push_back(static_cast<double>(R % 1000) / 1000);
    T.compounds.push_back(C);
  }
  return T;
}

void BM_LoadAndIndex(benchmark::State& State) {
  const std::string& Path = BigFile();
  for (auto _ : State) {
    molview::StructureFile Sd;
    Sd.loadSdFile(Path);
    benchmark::DoNotOptimize(Sd.recordCount());
  }
  State.counters["MB"] = static_cast<double>(std::filesystem::file_size(Path)) / 1e6;
}
BENCHMARK(BM_LoadAndIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Loaded {
  results::PredictionTable Table = BigTable();
  std::shared_ptr<const tools::TableStructures> Structures;
  std::vector<std::int32_t> All = std::vector<std::int32_t>(kRecords);
  Loaded() {
    auto Sd = std::make_shared<molview::StructureFile>();
    Sd->loadSdFile(BigFile());
    Structures = tools::TableStructures::ofSdFile(Table, std::move(Sd));
    std::iota(All.begin(), All.end(), 0);
  }
};

Loaded& Data() {
  static Loaded L;
  return L;
}

// The text alone: records copied, each checked by the molfile reader, data items added.
void BM_SdExportText(benchmark::State& State) {
  Loaded& L = Data();
  for (auto _ : State) {
    const tools::ExportText T = tools::sdExportText(L.Table, 0, L.All, L.Structures.get());
    if (T.withoutStructure != 0) State.SkipWithError("records without structure");
    State.counters["MB"] = static_cast<double>(T.text.size()) / 1e6;
  }
}
BENCHMARK(BM_SdExportText)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The whole export: text, then the atomic write (temporary file, flush to disk, rename).
void BM_SdExportToFile(benchmark::State& State) {
  Loaded& L = Data();
  const std::string Out = BigFile() + ".export.sdf";
  for (auto _ : State) {
    const tools::ExportResult R = tools::exportCompounds(L.Table, 0, L.All, L.Structures.get(), Out);
    if (R.written != kRecords || !R.warning.empty()) State.SkipWithError("incomplete export");
  }
  std::error_code Ec;
  std::filesystem::remove(Out, Ec);
}
BENCHMARK(BM_SdExportToFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_CsvExportToFile(benchmark::State& State) {
  Loaded& L = Data();
  const std::string Out = BigFile() + ".export.csv";
  for (auto _ : State) tools::exportCompounds(L.Table, 0, L.All, nullptr, Out);
  std::error_code Ec;
  std::filesystem::remove(Out, Ec);
}
BENCHMARK(BM_CsvExportToFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
