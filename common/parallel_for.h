// Work spread over the cores this process may use. Callers write only their own items' slots, so
// what they compute does not depend on the number of threads; only the time does.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace quillmark {

// The CPUs this thread may run on (its affinity mask, which taskset and cgroup cpusets narrow),
// at least 1; at most cap when cap > 0.
unsigned availableThreads(unsigned cap = 0);

struct ParallelRun {
  unsigned threads = 0;                       // 0: availableThreads()
  std::size_t chunk = 1;                      // items handed out at a time
  const std::atomic<bool>* cancel = nullptr;  // set: no chunk starts after it
};

// body(first, last) for consecutive chunks [first, last) of [0, count), each chunk run once, on
// run.threads threads counting the caller's. An exception thrown by a body (std::bad_alloc
// too) stops the others before their next chunk; once every thread has finished, the first one
// thrown is rethrown here.
void parallelFor(std::size_t count, const ParallelRun& run,
                 const std::function<void(std::size_t, std::size_t)>& body);

}  // namespace quillmark
