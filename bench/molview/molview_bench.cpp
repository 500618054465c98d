// Loading and indexing a large SD file, and reading one record with its chemistry.
//
// The 100,000-record file (about 250 MB) is generated on first use into /tmp (or the path in
// QM_BENCH_SDF) and reused afterwards. Compare BM_LoadSdFile with BM_ReadFileOnce, which reads the
// same file the way `cat file > /dev/null` does.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "sdgen.h"
#include "structure_file.h"

namespace {

using namespace molview;

const std::string& BigFile() {
  static const std::string Path = [] {
    const char* Env = std::getenv("QM_BENCH_SDF");
    std::string P = Env ? Env : "/tmp/quillmark_bench_100k.sdf";
    bench::EnsureSdFile(P, 100000);
    return P;
  }();
  return Path;
}

void BM_ReadFileOnce(benchmark::State& State) {
  const std::string& Path = BigFile();
  std::unique_ptr<char[]> Buf(new char[128 * 1024]);
  std::int64_t Bytes = 0;
  for (auto _ : State) {
    const int Fd = ::open(Path.c_str(), O_RDONLY);
    ssize_t N;
    while ((N = ::read(Fd, Buf.get(), 128 * 1024)) > 0) Bytes += N;
    ::close(Fd);
    benchmark::DoNotOptimize(Buf.get());
  }
  State.SetBytesProcessed(Bytes);
}
BENCHMARK(BM_ReadFileOnce)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same file read into one fresh buffer that is kept, as a load must: the floor under
// BM_LoadSdFile, which adds the line and separator scan to this.
void BM_ReadFileIntoMemory(benchmark::State& State) {
  const std::string& Path = BigFile();
  const auto Size = static_cast<std::size_t>(std::filesystem::file_size(Path));
  constexpr std::size_t Huge = std::size_t{2} << 20;
  for (auto _ : State) {
    const std::size_t Cap = (Size + Huge) / Huge * Huge;
    char* Buf = static_cast<char*>(std::aligned_alloc(Huge, Cap));
    ::madvise(Buf, Cap, MADV_HUGEPAGE);
    const int Fd = ::open(Path.c_str(), O_RDONLY);
    std::size_t Got = 0;
    ssize_t N;
    while (Got < Size && (N = ::read(Fd, Buf + Got, std::min<std::size_t>(1 << 20, Size - Got))) > 0)
      Got += static_cast<std::size_t>(N);
    ::close(Fd);
    benchmark::DoNotOptimize(Buf);
    State.PauseTiming();
    std::free(Buf);
    State.ResumeTiming();
  }
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) * static_cast<std::int64_t>(Size));
}
BENCHMARK(BM_ReadFileIntoMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadSdFile(benchmark::State& State) {
  const std::string& Path = BigFile();
  std::int64_t Records = 0;
  for (auto _ : State) {
    auto Core = std::make_unique<StructureFile>();
    Core->loadSdFile(Path);
    Records = Core->recordCount();
    State.PauseTiming();
    Core.reset();
    State.ResumeTiming();
  }
  State.counters["records"] = static_cast<double>(Records);
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(Path)));
}
BENCHMARK(BM_LoadSdFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ShowRecord50Atoms(benchmark::State& State) {
  const std::string Path = "/tmp/quillmark_bench_50atoms.sdf";
  {
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out << bench::RecordText(50, 1) << "$$$$\n" << bench::RecordText(50, 2) << "$$$$\n";
  }
  StructureFile Core;
  Core.loadSdFile(Path);
  for (auto _ : State) {
    Core.showRecord(2);
    benchmark::DoNotOptimize(Core.molecule().molecularWeight);
  }
  if (!Core.hasStructure() || Core.molecule().atomCount() != 50) State.SkipWithError("record not read");
}
BENCHMARK(BM_ShowRecord50Atoms)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
