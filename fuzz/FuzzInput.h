// The fuzzer's bytes read as a script: small numbers and byte runs taken off
// the front. Once the bytes run out every read gives zero or nothing, so any
// input is a whole script.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace morrowg1::fuzz {

class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}

    bool empty() const { return bytes_.empty(); }

    std::uint8_t byte() {
        if (bytes_.empty()) {
            return 0;
        }
        const std::uint8_t value = bytes_.front();
        bytes_ = bytes_.subspan(1);
        return value;
    }

    // Least significant byte first, as the PC stores them.
    std::uint16_t word() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | byte() << 8);
    }

    bool flag() { return (byte() & 1) != 0; }

    // Up to maximum bytes, as many as the next byte (or word, for runs
    // longer than a byte can count) says.
    std::span<const std::uint8_t> run(std::size_t maximum) {
        const std::size_t wanted = maximum > 0xFF ? word() : byte();
        const std::size_t count = std::min(wanted % (maximum + 1), bytes_.size());
        const std::span<const std::uint8_t> taken = bytes_.first(count);
        bytes_ = bytes_.subspan(count);
        return taken;
    }

    std::string_view text(std::size_t maximum) {
        const std::span<const std::uint8_t> taken = run(maximum);
        return {reinterpret_cast<const char*>(taken.data()), taken.size()};
    }

  private:
    std::span<const std::uint8_t> bytes_;
};

}  // namespace morrowg1::fuzz
