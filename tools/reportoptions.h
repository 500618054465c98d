// The command line of quillmark-report: what to run, checked before any file is touched.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qmreport {

// A command line that cannot be run; the tool prints the message with a short usage text
// and ends with status 2.
class TUsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum class TTableKind { None, Tagged, Weka };

struct TClassRequest {
  bool All = false;       // "all": every class 0 .. n-1, known only after reading
  std::int32_t Cls = 0;   // 0-based experimental class
};

struct TVoteRequest {
  bool All = false;                  // "all"
  std::vector<std::int32_t> Models;  // 1-based; empty and not All means "none"
};

struct TReportOptions {
  bool Help = false;
  std::string Table;  // as given on the command line; empty when omitted
  TTableKind Kind = TTableKind::None;
  std::optional<std::string> Sdf;
  std::optional<std::int32_t> Model;  // 1-based
  std::vector<TClassRequest> Classes;
  std::optional<TVoteRequest> Vote;
  bool Formulas = false;
  std::optional<std::int32_t> DrawId;  // 1-based record number
  std::optional<std::string> Image;
  bool ImageSvg = false;  // by the image's extension; PNG otherwise
  std::int32_t Width = 422;
  std::int32_t Height = 288;
  bool Ops = false;
};

// Largest image side accepted by --size: keeps a typing slip from allocating gigabytes.
constexpr std::int32_t MaxImageSide = 10000;

// Parses the arguments after the program name. Throws TUsageError.
TReportOptions ParseReportArgs(const std::vector<std::string>& Args);

// The table reader chosen by the file name's extension, compared exactly as the window does.
TTableKind TableKindOf(const std::string& Path);

// The full --help text and the short synopsis printed with a usage error.
const char* UsageText();
const char* UsageHint();

}  // namespace qmreport
