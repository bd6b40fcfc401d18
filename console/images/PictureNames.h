// File names compared as the PC's file system compared them: the case of
// letters does not matter. Only ASCII letters have a case here; every other
// byte must match itself.
#pragma once

#include <cstddef>
#include <string_view>

namespace morrowg1::console {

constexpr char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool sameNameIgnoringCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) {
        return false;
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (lowerAscii(left[i]) != lowerAscii(right[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace morrowg1::console
