// Limits and helpers the two table readers share (internal).
#pragma once

#include <string>

// Beyond these the cell index and the weight table would take more memory than any real
// table needs; such counts are refused as format errors.
constexpr int kMaxClasses = 1000;
constexpr int kMaxModels = 1000000;

// Nme with its extension replaced by ".sdf" (appended when it has none) if that file exists,
// else empty.
std::string DefaultSdfFile(const std::string& Nme);
