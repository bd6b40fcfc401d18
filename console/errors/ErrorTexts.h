// Error numbers and their message texts, as the report prints them.
#pragma once

#include <string>
#include <string_view>

#include "console/errors/ErrorLocation.h"

namespace morrowg1::console {

inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;

// The text of an error number; "Unprintable error" for a number without one.
std::string_view errorText(int errorNumber);

// The report line without its line ends, e.g.
// "File not found in module MORROWG1 at address 1A2B:0040".
std::string errorReportLine(int errorNumber, ErrorLocation where);

}  // namespace morrowg1::console
