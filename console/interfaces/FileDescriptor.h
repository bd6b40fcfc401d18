// An owned file descriptor, closed when its owner goes: the one owner of a
// descriptor for the platform and the picture tool alike.
#pragma once

#include <unistd.h>

#include <utility>

namespace morrowg1::console {

class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept
        : descriptor_(std::exchange(other.descriptor_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            reset();
            descriptor_ = std::exchange(other.descriptor_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return descriptor_; }
    bool isOpen() const { return descriptor_ >= 0; }

    // Linux releases the descriptor even when close reports an error, so
    // there is nothing to retry.
    void close() { reset(); }

  private:
    void reset() {
        if (descriptor_ >= 0) {
            // Retrying close after EINTR may close a descriptor reused by now.
            ::close(std::exchange(descriptor_, -1));
        }
    }

    int descriptor_ = -1;
};

}  // namespace morrowg1::console
