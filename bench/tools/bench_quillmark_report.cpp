// Whole quillmark-report processes on a 100,000-compound x 10-model table with a 100,000-record
// SD file, as a user runs them. The inputs are generated once into a temporary folder
// (QM_BENCH_DIR, default /tmp/quillmark-bench) and reused by later runs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "largeinputs.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int Compounds = 100000;
constexpr int Models = 10;
constexpr int Classes = 3;

const fs::path& BenchDir() {
  static const fs::path Dir = [] {
    const char* Env = std::getenv("QM_BENCH_DIR");
    fs::path D = Env && *Env ? fs::path(Env) : fs::temp_directory_path() / "quillmark-bench";
    fs::create_directories(D);
    const std::string Stamp = "v1-" + std::to_string(Compounds) + "x" + std::to_string(Models);
    if (!fs::exists(D / ("inputs-" + Stamp))) {
      qmbench::WriteLargeSdf((D / "large.sdf").string(), Compounds);
      qmbench::WriteLargeTable((D / "large.txt").string(), "large.sdf", Compounds, Models, Classes);
      std::FILE* F = std::fopen((D / ("inputs-" + Stamp)).c_str(), "w");
      if (F) std::fclose(F);
    }
    return D;
  }();
  return Dir;
}

struct ChildUse {
  double PeakMb = 0;  // peak resident set
  double CpuS = 0;    // user + system time: on a busy machine a steadier figure than wall time
};

// Runs the tool in the bench folder with its report going to /dev/null.
ChildUse RunTool(const std::vector<std::string>& Args) {
  std::vector<std::string> Argv{QM_REPORT_EXE};
  Argv.insert(Argv.end(), Args.begin(), Args.end());
  std::vector<char*> C;
  for (auto& A : Argv) C.push_back(A.data());
  C.push_back(nullptr);
  posix_spawn_file_actions_t Fa;
  posix_spawn_file_actions_init(&Fa);
  posix_spawn_file_actions_addopen(&Fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&Fa, BenchDir().c_str());
  pid_t Pid = 0;
  if (posix_spawn(&Pid, C[0], &Fa, nullptr, C.data(), environ) != 0) throw std::runtime_error("spawn failed");
  posix_spawn_file_actions_destroy(&Fa);
  int Status = 0;
  rusage Use{};
  wait4(Pid, &Status, 0, &Use);
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) throw std::runtime_error("quillmark-report failed");
  auto Secs = [](const timeval& T) { return static_cast<double>(T.tv_sec) + T.tv_usec / 1e6; };
  return {static_cast<double>(Use.ru_maxrss) / 1024.0, Secs(Use.ru_utime) + Secs(Use.ru_stime)};
}

void RunBench(benchmark::State& State, const std::vector<std::string>& Args) {
  BenchDir();
  ChildUse Last;
  double Cpu = 0;
  for (auto _ : State) {
    Last = RunTool(Args);
    Cpu += Last.CpuS;
  }
  State.counters["peak_MB"] = Last.PeakMb;
  State.counters["child_cpu_s"] = benchmark::Counter(Cpu, benchmark::Counter::kAvgIterations);
}

// Target: under 1.5 s.
void BM_ClassAllVoteAll(benchmark::State& State) {
  RunBench(State, {"large.txt", "--class", "all", "--vote", "all"});
}
// Target: under 3 s.
void BM_Formulas(benchmark::State& State) { RunBench(State, {"--sdf", "large.sdf", "--formulas"}); }
// For comparison: Start alone (read, sort, index, matrix).
void BM_StartOnly(benchmark::State& State) { RunBench(State, {"large.txt"}); }

// Target: under 2 s each (the table holds 10 models; the statistics take one).
void BM_StatsOneModel(benchmark::State& State) {
  RunBench(State, {"large.txt", "--model", "1", "--stats", "--resamples", "2000"});
}
void BM_CompareTwoModels(benchmark::State& State) { RunBench(State, {"large.txt", "--compare", "1,2"}); }

}  // namespace

BENCHMARK(BM_StatsOneModel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CompareTwoModels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_StartOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ClassAllVoteAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Formulas)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

BENCHMARK_MAIN();
