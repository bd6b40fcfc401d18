// A broken invariant ends the run the way a crash does, so libFuzzer keeps
// the input; the message says which invariant and where.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace morrowg1::fuzz {

[[noreturn]] inline void invariantBroken(const std::string& what) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

// The message is a literal, so a check that holds costs nothing more.
inline void require(bool holds, const char* what) {
    if (!holds) {
        invariantBroken(what);
    }
}

}  // namespace morrowg1::fuzz
