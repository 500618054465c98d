#include "rdkit_logs.h"

#include <RDGeneral/RDLog.h>

#include <memory>

namespace molview {

// RDKit writes its errors and warnings to loggers that go to standard error once they are set
// up, and nowhere before. Ours go to one buffer, read after each call under the same lock, so
// the reason of a failure reaches the user and the batch tool's standard error stays clean.
std::mutex& rdkitLock() {
  static std::mutex lock;
  return lock;
}

std::ostringstream& rdkitLogText() {
  static std::ostringstream text;
  return text;
}

void captureRdkitLogs() {
  static std::once_flag once;
  std::call_once(once, [] {
    using boost::logging::rdLogger;
    rdErrorLog = std::make_shared<rdLogger>(&rdkitLogText());
    rdWarningLog = std::make_shared<rdLogger>(&rdkitLogText());
    rdInfoLog = std::make_shared<rdLogger>(&rdkitLogText());
    rdInfoLog->df_enabled = false;
    rdDebugLog.reset();
    rdStatusLog.reset();
    rdAppLog.reset();
  });
}

std::string firstLoggedLine() {
  std::istringstream in(rdkitLogText().str());
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() > 11 && line[0] == '[' && line[9] == ']' && line[10] == ' ') line.erase(0, 11);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) continue;
    if (line.size() > kMaxReasonLength) line = line.substr(0, kMaxReasonLength) + "...";
    return line;
  }
  return {};
}

}  // namespace molview
