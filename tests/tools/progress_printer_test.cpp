// The progress line on a clock the test moves: nothing before two seconds, a line redrawn in
// place only when it changes, blanks over a longer line's rest, the line cleared when its work
// ends, and nothing at all when progress is not shown.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <thread>

#include "progress_printer.h"

namespace {

using namespace std::chrono_literals;
using tools::ProgressPrinter;

// A printer whose thread never polls by itself (the test polls) on a clock the test sets.
struct Fake {
  ProgressPrinter::Clock::time_point now{};
  std::ostringstream err;
  ProgressPrinter::Timing timing() {
    return {2000ms, 1h, [this] { return now; }};
  }
};

TEST(ProgressPrinter, ShowsAfterTwoSecondsRedrawsInPlaceAndClearsAtTheEnd) {
  Fake f;
  ProgressPrinter p(f.err, true, f.timing());
  {
    const ProgressPrinter::Stage s = p.stage("Reading the structures");
    const auto report = s.callback();
    ASSERT_TRUE(report);
    report(10, 200);
    f.now += 1999ms;
    p.poll();
    EXPECT_EQ(f.err.str(), "");  // a run this short shows nothing
    f.now += 1ms;
    p.poll();
    EXPECT_EQ(f.err.str(), "\rReading the structures: 10 of 200 (5 %)");
    p.poll();  // unchanged: not drawn again
    EXPECT_EQ(f.err.str(), "\rReading the structures: 10 of 200 (5 %)");
    f.err.str("");
    report(200, 200);
    p.poll();
    EXPECT_EQ(f.err.str(), "\rReading the structures: 200 of 200 (100 %)");
    f.err.str("");
  }
  // The end of the work blanks the line and returns to its start.
  EXPECT_EQ(f.err.str(), "\r" + std::string(42, ' ') + "\r");
  f.err.str("");
  p.poll();
  EXPECT_EQ(f.err.str(), "");  // between stages nothing is drawn

  // A later stage shows at once (the run is past two seconds); a shorter line blanks the rest of
  // the longer one before it.
  {
    const ProgressPrinter::Stage s = p.stage("Bootstrap resamples", 4000);
    EXPECT_EQ(f.err.str(), "\rBootstrap resamples: 0 of 4000 (0 %)");
    f.err.str("");
    ASSERT_NE(s.counter(), nullptr);
    s.counter()->fetch_add(1000);
    p.poll();
    EXPECT_EQ(f.err.str(), "\rBootstrap resamples: 1000 of 4000 (25 %)");
    f.err.str("");
  }
  {
    const ProgressPrinter::Stage s = p.stage("Map", 10);
    EXPECT_EQ(f.err.str(), "\r" + std::string(40, ' ') + "\r\rMap: 0 of 10 (0 %)");
    f.err.str("");
    s.callback()(3, 1000);
    p.poll();
    EXPECT_EQ(f.err.str(), "\rMap: 3 of 1000 (0 %)");
    f.err.str("");
    s.callback()(3, 10);
    p.poll();
    EXPECT_EQ(f.err.str(), "\rMap: 3 of 10 (30 %) ");
    f.err.str("");
    // Counters past the total (a second run counted up) show as complete, not past it.
    s.callback()(1500, 1000);
    p.poll();
    EXPECT_EQ(f.err.str(), "\rMap: 1000 of 1000 (100 %)");
  }
}

TEST(ProgressPrinter, StageWithoutCountsShowsItsLabel) {
  Fake f;
  f.now += 5s;
  ProgressPrinter p(f.err, true, f.timing());
  f.now += 5s;
  {
    const ProgressPrinter::Stage s = p.stage("Laying out the map");
    EXPECT_EQ(f.err.str(), "\rLaying out the map");
    p.poll();
    EXPECT_EQ(f.err.str(), "\rLaying out the map");
  }
  EXPECT_EQ(f.err.str(), "\rLaying out the map\r" + std::string(18, ' ') + "\r");
}

TEST(ProgressPrinter, NothingWhenNotShown) {
  Fake f;
  ProgressPrinter p(f.err, false, f.timing());
  EXPECT_FALSE(p.shown());
  {
    const ProgressPrinter::Stage s = p.stage("Bootstrap resamples", 10);
    EXPECT_FALSE(s.callback());
    EXPECT_EQ(s.counter(), nullptr);
    f.now += 10s;
    p.poll();
  }
  EXPECT_EQ(f.err.str(), "");
}

// A stream buffer that counts its flushes: the printer flushes each line it draws.
struct FlushCount : std::stringbuf {
  std::atomic<int> flushes{0};
  int sync() override {
    ++flushes;
    return std::stringbuf::sync();
  }
};

// The thread polls by itself: on the real clock with no delay, the stage is drawn as it starts,
// again by the thread once its count moves, and cleared as it ends.
TEST(ProgressPrinter, ItsThreadRedrawsWhileAStageLasts) {
  FlushCount buffer;
  std::ostream err(&buffer);
  {
    ProgressPrinter p(err, true, {0ms, 1ms, ProgressPrinter::Clock::now});
    const ProgressPrinter::Stage s = p.stage("Searching similar pairs", 2);
    s.counter()->store(1);
    for (int i = 0; i < 60000 && buffer.flushes < 2; ++i) std::this_thread::sleep_for(1ms);
  }
  const std::string line = "\rSearching similar pairs: 1 of 2 (50 %)";
  EXPECT_EQ(buffer.str(), "\rSearching similar pairs: 0 of 2 (0 %)" + line + "\r" +
                              std::string(line.size() - 1, ' ') + "\r");
}

}  // namespace
