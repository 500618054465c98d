// The progress line of the tool's long runs on standard error: redrawn in place ("\r") by a
// thread that polls the work's counters, shown only when the run has lasted a while (a quick run
// prints nothing) and cleared when the work ends, so that what the tool prints next starts on a
// clean line.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace tools {

class ProgressPrinter {
public:
  using Clock = std::chrono::steady_clock;
  struct Timing {
    std::chrono::milliseconds after{2000};  // from the printer's start: nothing is shown before
    std::chrono::milliseconds period{200};  // between two polls
    std::function<Clock::time_point()> now = Clock::now;
  };

  // show false (standard error is no terminal, or --quiet): nothing is ever written and no thread
  // runs.
  ProgressPrinter(std::ostream& err, bool show);
  ProgressPrinter(std::ostream& err, bool show, Timing timing);
  ~ProgressPrinter();
  ProgressPrinter(const ProgressPrinter&) = delete;
  ProgressPrinter& operator=(const ProgressPrinter&) = delete;

  bool shown() const { return show_; }

  // One piece of work, "label: done of total (p %)". While it lives, the printer alone writes
  // to err; its end clears the line, after which the printer writes nothing until the next stage.
  class Stage {
  public:
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;
    // For the libraries' progress callbacks (done, total); empty when nothing is shown.
    std::function<void(std::size_t, std::size_t)> callback() const;
    // For work that counts itself up (the bootstrap's resamples); total as given to stage().
    std::atomic<std::size_t>* counter() const;

  private:
    friend class ProgressPrinter;
    explicit Stage(ProgressPrinter* printer) : printer_(printer) {}
    ProgressPrinter* printer_;  // null when nothing is shown
  };
  Stage stage(std::string label, std::size_t total = 0);

  // One poll as the thread makes it: draws the line when the time has come and it changed. A
  // stage that starts after the delay is drawn at once.
  void poll();

private:
  void draw();  // under mutex_
  void endStage();
  void run(std::stop_token stop);

  std::ostream& err_;
  const bool show_;
  Timing timing_;
  Clock::time_point start_;
  std::atomic<std::size_t> done_{0}, total_{0};
  std::mutex mutex_;  // guards what follows and every write to err_
  std::string label_;
  bool active_ = false;
  std::string shownText_;  // the line as drawn last; empty when nothing shows
  std::condition_variable_any wake_;
  std::jthread thread_;  // last: stops and joins before the rest goes
};

}  // namespace tools
