// The error numbers a failed image file access is reported with, and the one
// place where the platform's error codes are mapped onto them.
#pragma once

namespace morrowg1::console {

inline constexpr int kNoFileError = 0;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;

// The open, or the fstat and fcntl calls that finish it. ENOENT alone does
// not say whether the file or a directory above it is missing; the caller
// looks, and says so with directoryMissing.
int openErrorNumber(int errnoValue, bool directoryMissing);

// The shared lock taken while the file is open. kNoFileError when the file
// system keeps no locks at all: the file is then read without one.
int lockErrorNumber(int errnoValue);

// A read of the header or of the data that the system refused.
int readErrorNumber(int errnoValue);

}  // namespace morrowg1::console
