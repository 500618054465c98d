// quillmark-report: the window's reports for scripts and pipelines.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "reportoptions.h"
#include "reportrun.h"

using namespace qmreport;

namespace {

int UsageFailure(const std::string& Msg) {
  std::cout.flush();
  std::cerr << "quillmark-report: " << Msg << '\n' << UsageHint();
  return ExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  TReportOptions O;
  try {
    O = ParseReportArgs(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const TUsageError& E) {
    return UsageFailure(E.what());
  }
  if (O.Help) {
    std::cout << UsageText();
    return ExitOk;
  }
  int Rc = ExitOk;
  try {
    Rc = RunReport(O, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
  } catch (const TUsageError& E) {
    return UsageFailure(E.what());
  } catch (const std::bad_alloc&) {
    std::cout.flush();
    std::cerr << "Out of memory\n";
    return ExitFileError;
  } catch (const std::exception& E) {
    std::cout.flush();
    std::cerr << E.what() << '\n';
    return ExitFileError;
  }
  // A full disk or a closed pipe must not pass for a complete report.
  if (!std::cout.flush()) {
    std::cerr << "Unable to write the report to standard output\n";
    return ExitFileError;
  }
  return Rc;
}
