// Where reports go: one line at a time. The window adapts it to its memo, the batch tool to
// standard output, tests to a vector of strings.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class TLineSink {
public:
  virtual ~TLineSink() = default;
  // Appends one line (without its line end).
  virtual void Add(const std::string& Line) = 0;
  void AddLines(const std::vector<std::string>& Lines) {
    for (const std::string& L : Lines) Add(L);
  }
};

// Appends to a caller-owned vector.
class TStringsSink final : public TLineSink {
public:
  explicit TStringsSink(std::vector<std::string>& Lines) : FLines(Lines) {}
  void Add(const std::string& Line) override { FLines.push_back(Line); }

private:
  std::vector<std::string>& FLines;
};

// Writes each line followed by LF to a stream.
class TStreamSink final : public TLineSink {
public:
  explicit TStreamSink(std::ostream& Out) : FOut(Out) {}
  void Add(const std::string& Line) override { FOut << Line << '\n'; }

private:
  std::ostream& FOut;
};

// Hands each line to a function (for a widget: append to its text).
class TFuncSink final : public TLineSink {
public:
  explicit TFuncSink(std::function<void(const std::string&)> Fn) : FFn(std::move(Fn)) {}
  void Add(const std::string& Line) override { FFn(Line); }

private:
  std::function<void(const std::string&)> FFn;
};
