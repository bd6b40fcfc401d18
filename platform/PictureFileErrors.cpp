#include "platform/PictureFileErrors.h"

#include <cerrno>
#include <span>

namespace morrowg1::platform {

namespace {

using namespace console;

struct ErrnoRow {
    int errnoValue;
    int errorNumber;
};

constexpr ErrnoRow kOpenFailures[] = {
    {ENOENT, kFileNotFound},         // no file of that name
    {ENOTDIR, kPathNotFound},        // a directory named in the path does not exist
    {EISDIR, kPathFileAccessError},  // the name is a directory
    {EACCES, kPathFileAccessError},  // reading it is not permitted
    {EPERM, kPathFileAccessError},   // reading it is not permitted by a file flag or policy
    {ENOMEM, kOutOfMemory},          // no memory for the record of the open file
    {ENOMEDIUM, kDiskNotReady},      // no medium in the drive
    {EMEDIUMTYPE, kDiskMediaError},  // the medium cannot be recognised
    {EIO, kDeviceIoError},           // the device failed
    {ENXIO, kDeviceIoError},         // the device is gone
    {ENODEV, kDeviceIoError},        // no such device
    {EAGAIN, kPermissionDenied},     // another program holds a lease on it
};
// Anything else on open (EMFILE, ENFILE, ELOOP, ENAMETOOLONG, ...).
constexpr int kOtherOpenFailure = kFileNotFound;

constexpr ErrnoRow kLockFailures[] = {
    {EAGAIN, kPermissionDenied},  // another program holds a conflicting lock (flock, fcntl)
    {EACCES, kPermissionDenied},  // the same, as fcntl may report it
    {ENOLCK, kNoFileError},       // the file system keeps no locks (NFS without a lock daemon)
    {EOPNOTSUPP, kNoFileError},   // the file system keeps no locks
    {EINVAL, kNoFileError},       // the file system keeps no locks of this kind
    {ENOMEM, kOutOfMemory},       // no memory for the lock record
};
// flock's EWOULDBLOCK is covered by the EAGAIN row.
static_assert(EWOULDBLOCK == EAGAIN);
constexpr int kOtherLockFailure = kPermissionDenied;

constexpr ErrnoRow kReadFailures[] = {
    {EIO, kDeviceIoError},           // the device failed
    {ENOMEDIUM, kDiskNotReady},      // the medium was taken out
    {EMEDIUMTYPE, kDiskMediaError},  // the medium cannot be recognised
};
// Any other refused read is a file the load cannot use.
constexpr int kOtherReadFailure = kBadFileMode;

int lookUp(std::span<const ErrnoRow> table, int errnoValue, int otherwise) {
    for (const ErrnoRow& row : table) {
        if (row.errnoValue == errnoValue) {
            return row.errorNumber;
        }
    }
    return otherwise;
}

}  // namespace

int openErrorNumber(int errnoValue, bool directoryMissing) {
    if (errnoValue == ENOENT && directoryMissing) {
        return kPathNotFound;
    }
    return lookUp(kOpenFailures, errnoValue, kOtherOpenFailure);
}

int lockErrorNumber(int errnoValue) {
    return lookUp(kLockFailures, errnoValue, kOtherLockFailure);
}

int readErrorNumber(int errnoValue) {
    return lookUp(kReadFailures, errnoValue, kOtherReadFailure);
}

}  // namespace morrowg1::platform
