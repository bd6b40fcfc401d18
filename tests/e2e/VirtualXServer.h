// A real X server in memory (Xvfb) for tests of the program's window, on a
// display number of its own choosing, so that tests running side by side
// never share one.
#pragma once

#include <sys/types.h>

#include <string>

namespace morrowg1::e2e {

class VirtualXServer {
  public:
    // Throws std::runtime_error when Xvfb cannot start.
    VirtualXServer(int width, int height);
    ~VirtualXServer();
    VirtualXServer(const VirtualXServer&) = delete;
    VirtualXServer& operator=(const VirtualXServer&) = delete;

    // As DISPLAY names it: ":N".
    const std::string& displayName() const { return displayName_; }

  private:
    pid_t server_ = -1;
    std::string displayName_;
};

}  // namespace morrowg1::e2e
