// A key poll for in-process tests of the intro: hands out keys at given poll
// numbers (counted from 1) and takes a snapshot of whatever the test wants to
// see at every poll.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "console/keys/KeyPoll.h"
#include "console/keys/KeyString.h"

namespace morrowg1::console {

template <typename Snapshot>
class ScriptedKeyPoll final : public KeyPoll {
  public:
    ScriptedKeyPoll(std::function<Snapshot()> takeSnapshot, std::map<int, KeyString> keysAtPoll)
        : takeSnapshot_(std::move(takeSnapshot)), keysAtPoll_(std::move(keysAtPoll)) {}

    KeyString pollKey() override {
        snapshots.push_back(takeSnapshot_());
        const int pollNumber = static_cast<int>(snapshots.size());
        // A run that never ends would otherwise hang the test.
        if (pollNumber > kPollLimit) {
            throw std::runtime_error("the keys were never taken");
        }
        const auto key = keysAtPoll_.find(pollNumber);
        return key == keysAtPoll_.end() ? KeyString{} : key->second;
    }

    std::vector<Snapshot> snapshots;

  private:
    static constexpr int kPollLimit = 10000;

    std::function<Snapshot()> takeSnapshot_;
    std::map<int, KeyString> keysAtPoll_;
};

}  // namespace morrowg1::console
