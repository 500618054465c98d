// quillmark-report: the window's reports for scripts and pipelines.
#include <unistd.h>

#include <csignal>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "large_pages.h"
#include "report_options.h"
#include "report_run.h"

using namespace tools;

namespace {

int usageFailure(const std::string& message) {
  std::cout.flush();
  std::cerr << "quillmark-report: " << message << '\n' << usageHint();
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Past a file-size limit (ulimit -f) a write then fails with EFBIG, reported as any failed
  // write, instead of the signal killing the tool with a temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  results::keepFreedBuffers();
  ReportOptions options;
  try {
    options = parseReportArgs(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    return usageFailure(e.what());
  }
  if (options.help || options.helpMarkdown) {
    std::cout << (options.help ? usageText() : usageMarkdown());
    return kExitOk;
  }
  int status = kExitOk;
  try {
    status = runReport(options, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
  } catch (const UsageError& e) {
    return usageFailure(e.what());
  } catch (const std::bad_alloc&) {
    std::cout.flush();
    std::cerr << "Out of memory\n";
    return kExitFileError;
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << e.what() << '\n';
    return kExitFileError;
  }
  // A full disk or a closed pipe must not pass for a complete report.
  if (!std::cout.flush()) {
    std::cerr << "Unable to write the report to standard output\n";
    return kExitFileError;
  }
  return status;
}
