// What the tool tells its user on standard error: one line for each error
// and each warning, naming the file it is about. Whatever came from a file
// or a name is printed so that it cannot break the line or drive the
// terminal.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace morrowg1::picture {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

class Messages {
  public:
    explicit Messages(std::ostream& out) : out_(out) {}

    // Returns the failure exit status, for `return messages.error(...)`.
    int error(std::string_view file, std::string_view what);
    // A line that names its file itself.
    int line(std::string_view message);
    void warning(std::string_view file, std::string_view what);
    void warnings(std::string_view file, const std::vector<std::string>& what);

  private:
    std::ostream& out_;
};

}  // namespace morrowg1::picture
