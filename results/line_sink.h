// Where reports go: one line at a time. The window adapts it to its memo, the batch tool to
// standard output, tests to a vector of strings.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace results {

class LineSink {
public:
  virtual ~LineSink() = default;
  // Appends one line (without its line end).
  virtual void add(const std::string& line) = 0;
  void addLines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) add(l);
  }
};

// Appends to a caller-owned vector.
class StringsSink final : public LineSink {
public:
  explicit StringsSink(std::vector<std::string>& lines) : lines_(lines) {}
  void add(const std::string& line) override { lines_.push_back(line); }

private:
  std::vector<std::string>& lines_;
};

// Writes each line followed by LF to a stream.
class StreamSink final : public LineSink {
public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  void add(const std::string& line) override { out_ << line << '\n'; }

private:
  std::ostream& out_;
};

// Hands each line to a function (for a widget: append to its text).
class FuncSink final : public LineSink {
public:
  explicit FuncSink(std::function<void(const std::string&)> fn) : fn_(std::move(fn)) {}
  void add(const std::string& line) override { fn_(line); }

private:
  std::function<void(const std::string&)> fn_;
};

}  // namespace results
