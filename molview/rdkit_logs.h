// RDKit's log, shared by every file that calls RDKit: its loggers write to one buffer instead of
// standard error, and one lock keeps calls that may log from interleaving their lines.
#pragma once

#include <cstddef>
#include <mutex>
#include <sstream>
#include <string>

namespace molview {

inline constexpr std::size_t kMaxReasonLength = 200;  // RDKit's reasons quote the input, which may be huge

// Held around every RDKit call that may log; the buffer is read under the same lock.
std::mutex& rdkitLock();
// Points RDKit's loggers at the buffer (once); call with the lock held.
void captureRdkitLogs();
// The buffer; clear it before a call whose reason is wanted.
std::ostringstream& rdkitLogText();
// The first line RDKit logged, without its time stamp ("[12:00:00] "), cut to a readable length.
std::string firstLoggedLine();

}  // namespace molview
