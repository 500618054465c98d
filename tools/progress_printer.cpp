/*
 * Shows a progress line on an error stream, redrawn by a background thread. The thread exists only
 * when showing; it wakes each period and polls, and a poll draws under the mutex. stage() sets the
 * label, resets the counters and returns a Stage whose end clears the line. The work raises the
 * atomic counters without the mutex, through the Stage's callback or counter, and draw reads them.
 */
#include "progress_printer.h"

#include <algorithm>
#include <utility>

namespace tools {

// Default timing: nothing before 2 s, a poll every 200 ms.
ProgressPrinter::ProgressPrinter(std::ostream& err, bool show) : ProgressPrinter(err, show, Timing{}) {}

ProgressPrinter::ProgressPrinter(std::ostream& err, bool show, Timing timing)
    : err_(err), show_(show), timing_(std::move(timing)), start_(timing_.now()) {
  if (show_) thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

ProgressPrinter::~ProgressPrinter() {
  if (thread_.joinable()) {
    // The stop is requested before the join, so run leaves its wait instead of polling once more.
    thread_.request_stop();
    wake_.notify_all();
    thread_.join();
  }
}

void ProgressPrinter::run(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    // The predicate is always false, so the wait ends only on the period's timeout or a stop
    // request.
    wake_.wait_for(lock, stop, timing_.period, [] { return false; });
    if (stop.stop_requested()) break;
    // poll takes the mutex itself, and a std::mutex cannot be locked twice by one thread.
    lock.unlock();
    poll();
    lock.lock();
  }
}

void ProgressPrinter::poll() {
  if (!show_) return;
  std::lock_guard lock(mutex_);
  draw();
}

void ProgressPrinter::draw() {
  if (!active_ || timing_.now() - start_ < timing_.after) return;
  const std::size_t total = total_.load(std::memory_order_relaxed);
  // The clamp keeps a counter that runs past its total from showing more than 100 %.
  const std::size_t done = std::min(done_.load(std::memory_order_relaxed), total);
  std::string text = label_;
  // Integer percent: 37 of 200 shows "(18 %)"; with total 0 only the label shows.
  if (total > 0)
    text += ": " + std::to_string(done) + " of " + std::to_string(total) + " (" +
            std::to_string(done * 100 / total) + " %)";
  if (text == shownText_) return;
  // Blanks over what a longer line left behind.
  std::string line = "\r" + text;
  if (shownText_.size() > text.size()) line.append(shownText_.size() - text.size(), ' ');
  err_ << line << std::flush;
  shownText_ = std::move(text);
}

ProgressPrinter::Stage ProgressPrinter::stage(std::string label, std::size_t total) {
  if (!show_) return Stage(nullptr);
  std::lock_guard lock(mutex_);
  label_ = std::move(label);
  done_.store(0, std::memory_order_relaxed);
  total_.store(total, std::memory_order_relaxed);
  active_ = true;
  draw();  // a run already past the delay shows the new work at once
  return Stage(this);
}

void ProgressPrinter::endStage() {
  std::lock_guard lock(mutex_);
  active_ = false;
  // Nothing drawn, nothing to clear.
  if (shownText_.empty()) return;
  // Blanks over the line, then CR, leave the cursor at the start of an empty line.
  err_ << '\r' << std::string(shownText_.size(), ' ') << '\r' << std::flush;
  shownText_.clear();
}

ProgressPrinter::Stage::~Stage() {
  if (printer_) printer_->endStage();
}

std::function<void(std::size_t, std::size_t)> ProgressPrinter::Stage::callback() const {
  if (!printer_) return {};
  // The callback keeps the raw printer pointer, so it must not be called after the printer is
  // gone.
  return [p = printer_](std::size_t done, std::size_t total) {
    p->total_.store(total, std::memory_order_relaxed);
    p->done_.store(done, std::memory_order_relaxed);
  };
}

std::atomic<std::size_t>* ProgressPrinter::Stage::counter() const {
  return printer_ ? &printer_->done_ : nullptr;
}

}  // namespace tools
