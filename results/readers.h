// Limits and helpers the two table readers share (internal).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Beyond these the cell index and the weight table would take more memory than any real
// table needs; such counts are refused as format errors.
constexpr int kMaxClasses = 1000;
constexpr int kMaxModels = 1000000;

// Nme with its extension replaced by ".sdf" (appended when it has none) if that file exists,
// else empty.
std::string DefaultSdfFile(const std::string& Nme);

// "\"Text\"".
std::string Quoted(std::string_view Text);

// Text as an integer in Lo..Hi: EConvertError when it is no integer, ETableFormatError
// "<What> \"Text\" is not in Lo..Hi" naming LineNo when it is out of range.
std::int32_t IntInRange(std::string_view Text, int Lo, int Hi, const char* What, long long LineNo);
