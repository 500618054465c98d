/*
 * Helpers for the table readers: a default structure file beside a table, quoting for messages,
 * and an integer parse whose out-of-range value becomes a format error naming the line.
 */
#include "readers.h"

#include <filesystem>

#include "errors.h"
#include "numtext.h"

std::string DefaultSdfFile(const std::string& Nme) {
  const std::size_t Slash = Nme.find_last_of('/');
  const std::size_t Dot = Nme.find_last_of('.');
  // A dot counts only after the last slash, so "run.v2/table" becomes "run.v2/table.sdf", while
  // "a/table.txt" becomes "a/table.sdf".
  std::string Sdf = (Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash))
                        ? Nme.substr(0, Dot) + ".sdf"
                        : Nme + ".sdf";
  // The error code keeps a failed check from throwing; it reads as no file.
  std::error_code Ec;
  return std::filesystem::is_regular_file(Sdf, Ec) ? Sdf : std::string();
}

std::string Quoted(std::string_view Text) { return "\"" + std::string(Text) + "\""; }

std::int32_t IntInRange(std::string_view Text, int Lo, int Hi, const char* What, long long LineNo) {
  const std::int32_t N = StrToInt(Text);
  if (N < Lo || N > Hi)
    throw ETableFormatError(LineNo, std::string(What) + " " + Quoted(Text) + " is not in " +
                                        std::to_string(Lo) + ".." + std::to_string(Hi));
  return N;
}
