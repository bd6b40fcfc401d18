// Numbers and parameterised sequences as the terminal reads them.
#pragma once

#include <charconv>
#include <string>

#include "console/rendering/TerminalSequences.h"

namespace morrowg1::console {

inline void appendNumber(std::string& out, unsigned number) {
    char digits[8];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, result.ptr);
}

// CSI n final, with n left out where it is the sequence's default of 1.
inline void appendCountSequence(std::string& out, unsigned count, char final) {
    out += sequence::kControlSequenceIntroducer;
    if (count != 1) {
        appendNumber(out, count);
    }
    out += final;
}

}  // namespace morrowg1::console
