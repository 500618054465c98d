// --map and --map-image: the compounds laid out by their fingerprints (molview's space map),
// written as id,x,y and drawn coloured by right and wrong. They print nothing and run alone.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "progress_printer.h"

namespace tools {

struct ReportOptions;

// The side of --map-image's picture without --size.
inline constexpr std::int32_t kMapImageSide = 640;
// The accepted --map-k range.
inline constexpr std::int32_t kMinMapK = 2;
inline constexpr std::int32_t kMaxMapK = 200;

// The map's text: "id,x,y" and one row per compound placed on the map, in table order.
std::string mapCsvText(const std::function<std::string(std::size_t)>& idOf, const std::vector<float>& x,
                       const std::vector<float>& y);

// Runs --map and --map-image: kExitOk or kExitFileError.
// The layout's progress goes to progress.
int runMap(const ReportOptions& o, std::ostream& out, std::ostream& err, ProgressPrinter& progress);

}  // namespace tools
