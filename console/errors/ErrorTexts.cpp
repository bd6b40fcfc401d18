/*
 * Builds the report line of an error from its number and the location of the failing call, with
 * the message looked up in a fixed table.
 */
#include "console/errors/ErrorTexts.h"

#include <algorithm>
#include <array>
#include <utility>

namespace morrowg1::console {

namespace {

// The count is part of the type: a row added without raising it does not compile, and a count too
// high leaves entries of number 0 with an empty text.
constexpr std::array<std::pair<int, std::string_view>, 10> kErrorTexts = {{
    {kIllegalFunctionCall, "Illegal function call"},
    {kOutOfMemory, "Out of memory"},
    {kFileNotFound, "File not found"},
    {kBadFileMode, "Bad file mode"},
    {kDeviceIoError, "Device I/O error"},
    {kPermissionDenied, "Permission denied"},
    {kDiskNotReady, "Disk not ready"},
    {kDiskMediaError, "Disk-media error"},
    {kPathFileAccessError, "Path/File access error"},
    {kPathNotFound, "Path not found"},
}};

constexpr std::string_view kUnprintableError = "Unprintable error";
constexpr std::string_view kModuleName = "MORROWG1";

}  // namespace

// The view points at a string literal, so it stays valid for the whole run.
std::string_view errorText(int errorNumber) {
    const auto found =
        std::find_if(kErrorTexts.begin(), kErrorTexts.end(),
                     [errorNumber](const auto& row) { return row.first == errorNumber; });
    return found == kErrorTexts.end() ? kUnprintableError : found->second;
}

std::string errorReportLine(int errorNumber, ErrorLocation where) {
    std::string line(errorText(errorNumber));
    line += " in ";
    line += "module ";
    line += kModuleName;
    line += " at address ";
    line += where.text();
    return line;
}

}  // namespace morrowg1::console
