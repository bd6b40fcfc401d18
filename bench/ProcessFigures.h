// What the measuring tools read of a running program in /proc, and how they
// print it: CPU, wake-ups, and rows of a Markdown table.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace morrowg1::e2e {

using Clock = std::chrono::steady_clock;

inline std::string contentsOf(const std::string& path) {
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Seconds of CPU the process has used so far, user and system.
inline double cpuSecondsOf(pid_t pid) {
    const std::string content = contentsOf("/proc/" + std::to_string(pid) + "/stat");
    // The fields after the command name, which is in parentheses.
    std::istringstream fields(content.substr(content.rfind(')') + 2));
    std::string field;
    long userTicks = 0;
    long systemTicks = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            userTicks = std::stol(field);
        } else if (index == 15) {
            systemTicks = std::stol(field);
            break;
        }
    }
    return static_cast<double>(userTicks + systemTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Times the process blocked in a poll or a sleep and was woken again.
inline long wakeUpsOf(pid_t pid) {
    std::istringstream lines(contentsOf("/proc/" + std::to_string(pid) + "/status"));
    const std::string_view key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(key)) {
            return std::stol(line.substr(key.size()));
        }
    }
    return 0;
}

// What the program used from a start until now.
class Stretch {
  public:
    explicit Stretch(pid_t pid)
        : pid_(pid), start_(Clock::now()), cpu_(cpuSecondsOf(pid)), wakeUps_(wakeUpsOf(pid)) {}

    double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
    double milliseconds() const { return seconds() * 1000.0; }
    double cpuSeconds() const { return cpuSecondsOf(pid_) - cpu_; }
    // Scaled to 10 s, so that a shorter stretch gives a figure of the same kind.
    double cpuSecondsPer10Seconds() const { return cpuSeconds() * 10.0 / seconds(); }
    double wakeUpsPerSecond() const {
        return static_cast<double>(wakeUpsOf(pid_) - wakeUps_) / seconds();
    }

  private:
    pid_t pid_;
    Clock::time_point start_;
    double cpu_;
    long wakeUps_;
};

inline void printRow(const std::string& figure, const std::string& value) {
    std::printf("| %-44s | %14s |\n", figure.c_str(), value.c_str());
}

// The stretch a figure is taken over, from "--stretch SECONDS" among the
// arguments, which are taken out; 10 s without it.
inline std::chrono::seconds takeStretchOption(std::vector<std::string>& arguments) {
    std::chrono::seconds stretch{10};
    for (auto word = arguments.begin(); word != arguments.end(); ++word) {
        if (*word == "--stretch" && word + 1 != arguments.end()) {
            stretch = std::chrono::seconds(std::stoi(*(word + 1)));
            arguments.erase(word, word + 2);
            break;
        }
    }
    return stretch;
}

inline std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace morrowg1::e2e
