// The keyboard queue of a console whose keys come from the terminal: bytes
// are read as they arrive, decoded into keys and queued, oldest first.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>

#include "console/interfaces/ByteStreams.h"
#include "console/interfaces/Clock.h"
#include "console/keys/KeyDecoder.h"
#include "console/keys/KeyQueue.h"
#include "console/keys/KeyString.h"

namespace morrowg1::console {

class Keyboard final : public KeyQueue {
  public:
    // How long a read that ended inside a sequence waits for the rest before
    // a lone Esc counts as the Esc key. Terminals send a sequence in one burst.
    static constexpr Duration kSequenceGrace = std::chrono::milliseconds(50);

    Keyboard(ByteInput& input, const Clock& clock);

    // Reads what arrives before the deadline (none: as long as it takes; a
    // past one: only what is already there) and queues the decoded keys.
    void pump(std::optional<TimePoint> deadline);
    // Settles a sequence prefix that has waited out its grace: a lone Esc
    // becomes the Esc key.
    void settle();
    // When a waiting prefix must be settled, if one waits.
    std::optional<TimePoint> settleDeadline() const;
    // Pumps until the given time (none: as long as it takes) or until a
    // waiting prefix must be settled, whichever comes first, then settles.
    void waitForKeys(std::optional<TimePoint> until) override;

    bool hasKey() const override { return !queue_.empty(); }
    KeyString takeKey() override;
    void discardWaiting() override;
    bool ended() const override { return ended_; }

    void expectCursorReport() { decoder_.expectCursorReport(); }
    std::optional<CursorReport> takeCursorReport() { return decoder_.takeCursorReport(); }
    void expectAnswers(int cursorReports) { decoder_.expectAnswers(cursorReports); }
    bool awaitingAnswers() const { return decoder_.awaitingAnswers(); }
    std::vector<TerminalAnswer> takeAnswers() { return decoder_.takeAnswers(); }

  private:
    void queueKeys();

    ByteInput& input_;
    const Clock& clock_;
    KeyDecoder decoder_;
    std::vector<KeyString> decoded_;
    std::deque<KeyString> queue_;
    TimePoint lastByteAt_{};
    std::size_t bytesRead_ = 0;
    bool ended_ = false;
};

}  // namespace morrowg1::console
