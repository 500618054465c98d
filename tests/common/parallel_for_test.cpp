/*
 * Tests parallelFor and availableThreads from the caller's side. They check that every index in
 * [0, count) reaches the body exactly once, in ranges aligned to the chunk size, and that a cancel
 * flag set beforehand stops any chunk from starting. They also check that a worker's exception
 * reaches the caller unchanged, stops later chunks, and that the first one thrown wins. Threads
 * are coordinated with atomics and yield loops, so the outcomes do not depend on timing. The last
 * test pins the process to one CPU and restores the old mask before its non-fatal checks, so a
 * failed expectation cannot leave the runner pinned.
 */
#include "parallel_for.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quillmark {
namespace {

TEST(ParallelFor, RunsEveryItemOnceInChunksOfTheGivenSize) {
  // The cases cover an empty range, one item, one thread, more threads than chunks, one chunk
  // spanning everything, and chunk size 0, which the checks below treat as 1.
  struct Case {
    std::size_t count, chunk;
    unsigned threads;
  } cases[] = {{0, 1, 4}, {1, 1, 4}, {10, 3, 1}, {10, 3, 8}, {1000, 7, 3}, {1000, 1000, 3}, {5, 0, 2}};
  for (const Case& c : cases) {
    std::vector<int> runs(c.count, 0);
    std::mutex lock;
    std::vector<std::pair<std::size_t, std::size_t>> chunks;
    parallelFor(c.count, {.threads = c.threads, .chunk = c.chunk}, [&](std::size_t first, std::size_t last) {
      for (std::size_t i = first; i < last; ++i) ++runs[i];
      // Only the shared list needs the lock; each runs entry belongs to the single chunk that owns
      // its index.
      const std::lock_guard<std::mutex> hold(lock);
      chunks.emplace_back(first, last);
    });
    EXPECT_EQ(runs, std::vector<int>(c.count, 1)) << c.count << " in chunks of " << c.chunk;
    // For count 10 and chunk 3 the expected ranges are [0,3), [3,6), [6,9) and [9,10); min trims
    // the last one.
    const std::size_t size = std::max<std::size_t>(c.chunk, 1);
    for (const auto& [first, last] : chunks) {
      EXPECT_EQ(first % size, 0u);
      EXPECT_EQ(last, std::min(c.count, first + size));
    }
  }
}

TEST(ParallelFor, NoChunkStartsOnceCancelled) {
  // The flag is already set before the call, so even with three threads no chunk may run.
  const std::atomic<bool> cancel{true};
  int runs = 0;
  parallelFor(100, {.threads = 3, .cancel = &cancel}, [&](std::size_t, std::size_t) { ++runs; });
  EXPECT_EQ(runs, 0);
}

// What a worker throws arrives at the caller as it was thrown, whichever thread threw it.
TEST(ParallelFor, AnExceptionOfAWorkerArrivesAtTheCaller) {
  struct Case {
    const char* name;
    void (*raise)();
  } cases[] = {
      {"bad_alloc", [] { throw std::bad_alloc(); }},
      {"runtime_error: no more", [] { throw std::runtime_error("no more"); }},
  };
  for (const Case& c : cases) {
    for (const unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(threads) + " threads");
      const std::thread::id caller = std::this_thread::get_id();
      // The exchange lets exactly one helper raise; without it, every helper chunk would throw.
      std::atomic<bool> thrown{false};
      auto run = [&] {
        parallelFor(400, {.threads = threads}, [&](std::size_t first, std::size_t) {
          if (threads == 1) {
            if (first == 300) c.raise();
            return;
          }
          // The caller waits for a helper to throw, so what it gets crossed threads.
          if (std::this_thread::get_id() == caller) {
            while (!thrown) std::this_thread::yield();
          } else if (!thrown.exchange(true)) {
            c.raise();
          }
        });
      };
      // If nothing is thrown, this value matches neither case name, so the check fails.
      std::string caught = "nothing";
      try {
        run();
      } catch (const std::bad_alloc&) {
        caught = "bad_alloc";
      } catch (const std::runtime_error& e) {
        caught = std::string("runtime_error: ") + e.what();
      }
      EXPECT_EQ(caught, c.name);
    }
  }
}

// The others stop at their next chunk: on one thread exactly, on several within a few chunks
// (each chunk here takes a millisecond; all of them would take over a second).
TEST(ParallelFor, AnExceptionStopsTheOtherChunks) {
  std::atomic<int> runs{0};
  EXPECT_THROW(parallelFor(1000, {.threads = 1},
                           [&](std::size_t first, std::size_t) {
                             ++runs;
                             if (first == 5) throw std::runtime_error("stop");
                           }),
               std::runtime_error);
  // With one thread, chunks start at 0 through 5 and nothing after the throwing chunk starts,
  // which gives six runs.
  EXPECT_EQ(runs.load(), 6);
  runs = 0;
  EXPECT_THROW(parallelFor(4000, {.threads = 4},
                           [&](std::size_t first, std::size_t) {
                             ++runs;
                             if (first == 20) throw std::runtime_error("stop");
                             std::this_thread::sleep_for(std::chrono::milliseconds(1));
                           }),
               std::runtime_error);
  // There are 4000 one-millisecond chunks, so a bound of 200 shows the other threads stopped soon
  // after the throw.
  EXPECT_LT(runs.load(), 200);
}

// Both chunks throw, each on its own thread; the one thrown first is the one the caller sees.
TEST(ParallelFor, TheFirstExceptionWins) {
  std::atomic<bool> secondStarted{false}, firstThrown{false};
  try {
    parallelFor(2, {.threads = 2}, [&](std::size_t first, std::size_t) {
      // Chunk 0 waits until chunk 1 has started, so the two chunks run on different threads at the
      // same time.
      if (first == 0) {
        while (!secondStarted) std::this_thread::yield();
        firstThrown = true;
        throw std::runtime_error("first");
      }
      secondStarted = true;
      while (!firstThrown) std::this_thread::yield();
      // Long enough for the first to be caught and kept.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      throw std::logic_error("second");
    });
    // This is reached only if parallelFor returns without throwing.
    ADD_FAILURE() << "nothing thrown";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "first");
  } catch (const std::logic_error&) {
    ADD_FAILURE() << "the later exception won";
  }
}

TEST(AvailableThreads, FollowsTheAffinityMaskAndTheCap) {
  cpu_set_t old;
  ASSERT_EQ(sched_getaffinity(0, sizeof old, &old), 0);
  // CPU_COUNT gives the number of CPUs in the current mask; a cap above it changes nothing, and a
  // cap of 1 gives 1.
  const unsigned all = static_cast<unsigned>(CPU_COUNT(&old));
  EXPECT_EQ(availableThreads(), all);
  EXPECT_EQ(availableThreads(1), 1u);
  EXPECT_EQ(availableThreads(all + 5), all);
  // This finds the lowest CPU in the mask; the loop ends because the process runs on at least one
  // CPU.
  int cpu = 0;
  while (!CPU_ISSET(cpu, &old)) ++cpu;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  // The count is taken while pinned but checked only after the mask is restored.
  const unsigned pinned = availableThreads();
  // The helpers a loop starts on the pinned thread: none.
  std::mutex lock;
  std::vector<std::thread::id> ids;
  // Default options are used; the distinct thread ids that ran chunks are collected to show that
  // only one thread did.
  parallelFor(64, {}, [&](std::size_t, std::size_t) {
    const std::lock_guard<std::mutex> hold(lock);
    if (std::find(ids.begin(), ids.end(), std::this_thread::get_id()) == ids.end())
      ids.push_back(std::this_thread::get_id());
  });
  ASSERT_EQ(sched_setaffinity(0, sizeof old, &old), 0);
  EXPECT_EQ(pinned, 1u);
  EXPECT_EQ(ids.size(), 1u);
}

}  // namespace
}  // namespace quillmark
