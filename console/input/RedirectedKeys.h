// Keys from a file or pipe on standard input: one byte per poll, waited for
// as long as it takes, each byte a character key; the input's end ends the
// program.
#pragma once

#include "console/input/KeySource.h"
#include "console/interfaces/ByteStreams.h"

namespace morrowg1::console {

class RedirectedKeys final : public KeySource {
  public:
    explicit RedirectedKeys(ByteInput& input) : input_(input) {}

    std::optional<KeyString> pollKey(Display& display) override;

  private:
    ByteInput& input_;
};

}  // namespace morrowg1::console
