/*
 * Splits an index range into chunks. The caller's thread and helper threads take chunks from a
 * shared atomic counter until none is left, the cancel flag is set or a body throws.
 */
#include "parallel_for.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace quillmark {

unsigned availableThreads(unsigned cap) {
  unsigned n = 0;
#ifdef __linux__
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) n = static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
  // Elsewhere, or on a machine with more CPUs than cpu_set_t holds.
  if (n == 0) n = std::thread::hardware_concurrency();
  n = std::max(n, 1u);
  // A cap of 0 means no cap; 8 allowed CPUs with cap 4 give 4.
  return cap > 0 ? std::min(n, cap) : n;
}

void parallelFor(std::size_t count, const ParallelRun& run,
                 const std::function<void(std::size_t, std::size_t)>& body) {
  if (count == 0) return;
  const std::size_t chunk = std::max<std::size_t>(run.chunk, 1);
  // Chunks are rounded up: count 10 with chunk 4 gives 3 chunks, [0,4), [4,8) and [8,10). No more
  // threads are started than there are chunks.
  const std::size_t chunks = (count - 1) / chunk + 1;
  const std::size_t threads =
      std::min<std::size_t>(run.threads > 0 ? run.threads : availableThreads(), chunks);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex lock;
  std::exception_ptr first;
  auto work = [&]() noexcept {
    try {
      while (!failed.load(std::memory_order_relaxed) &&
             !(run.cancel && run.cancel->load(std::memory_order_relaxed))) {
        const std::size_t c = next.fetch_add(1, std::memory_order_relaxed);
        if (c >= chunks) break;
        const std::size_t from = c * chunk;
        body(from, count - from > chunk ? from + chunk : count);
      }
    } catch (...) {
      const std::lock_guard<std::mutex> hold(lock);
      if (!first) first = std::current_exception();
      failed.store(true, std::memory_order_relaxed);
    }
  };
  {
    std::vector<std::jthread> helpers;
    try {
      helpers.reserve(threads - 1);
      for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    } catch (const std::exception&) {
      // No thread to be had (a process limit, no memory for a stack): fewer do the same work.
    }
    // The caller works too, so threads - 1 helpers suffice, and the range is still done if no
    // helper could be started.
    work();
  }  // joins the helpers
  // This is read only after the helpers are joined, so every thread's store to first is seen.
  if (first) std::rethrow_exception(first);
}

}  // namespace quillmark
