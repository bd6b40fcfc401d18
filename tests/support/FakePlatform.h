// Stand-ins for the platform, so the console and the whole intro run in a
// test in-process and deterministically: a clock that only moves when slept
// on, key bytes from a script, and a terminal that is an emulator in memory.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/interfaces/ByteStreams.h"
#include "console/interfaces/Clock.h"
#include "tests/support/VirtualTerminal.h"

namespace morrowg1::console {

class FakeClock final : public Clock {
  public:
    TimePoint now() const override { return now_; }
    void sleepUntil(TimePoint deadline) override {
        if (deadline > now_) {
            sleeps.push_back(deadline - now_);
            now_ = deadline;
        }
    }
    void advance(Duration duration) { now_ += duration; }

    // How long each sleep that let time pass lasted: every one is a wake-up.
    std::vector<Duration> sleeps;

  private:
    TimePoint now_ = TimePoint{} + std::chrono::hours(1);
};

// Key bytes in chunks: each read takes the next chunk that is due. A chunk
// can be due from a given read on, so a test says at which poll a key comes.
class ScriptedInput final : public ByteInput {
  public:
    explicit ScriptedInput(FakeClock& clock, bool endsWhenEmpty = false)
        : clock_(clock), endsWhenEmpty_(endsWhenEmpty) {}

    void add(std::string bytes, int fromRead = 0) {
        chunks_.push_back({std::move(bytes), fromRead});
    }
    int reads() const { return reads_; }
    bool exhausted() const { return chunks_.empty(); }
    FakeClock& clock() const { return clock_; }

    // The deadline of every read so far, oldest first; none for a read that
    // waited as long as it took.
    std::vector<std::optional<TimePoint>> deadlines;

    // A read without a deadline waits as long as it takes: the next chunk
    // arrives then, however late it is scripted.
    ReadResult read(std::span<std::uint8_t> buffer, std::optional<TimePoint> deadline) override {
        const int readNumber = reads_++;
        deadlines.push_back(deadline);
        if (!chunks_.empty() && (chunks_.front().fromRead <= readNumber || !deadline)) {
            return take(buffer);
        }
        if (chunks_.empty() && (endsWhenEmpty_ || !deadline)) {
            return {ReadOutcome::Ended, 0};
        }
        if (deadline) {
            clock_.sleepUntil(*deadline);
        }
        return {ReadOutcome::TimedOut, 0};
    }

  private:
    struct Chunk {
        std::string bytes;
        int fromRead;
    };

    ReadResult take(std::span<std::uint8_t> buffer) {
        Chunk& chunk = chunks_.front();
        const std::size_t count = std::min(buffer.size(), chunk.bytes.size());
        std::memcpy(buffer.data(), chunk.bytes.data(), count);
        chunk.bytes.erase(0, count);
        if (chunk.bytes.empty()) {
            chunks_.pop_front();
        }
        return {ReadOutcome::Bytes, count};
    }

    FakeClock& clock_;
    bool endsWhenEmpty_;
    std::deque<Chunk> chunks_;
    int reads_ = 0;
};

class StringOutput final : public ByteOutput {
  public:
    void write(std::string_view bytes) override { text += bytes; }
    std::string text;
};

// Which glyphs a terminal repeats on REP (CSI n b): libvterm, xterm and
// kitty every glyph, tmux before 3.5 only an ASCII one, rxvt-unicode none.
enum class Repeats { EveryGlyph, AsciiOnly, None };

// A terminal that shows what it is sent in a libvterm screen and answers its
// queries; typed keys come from a script.
class EmulatedTerminal final : public Terminal {
  public:
    explicit EmulatedTerminal(FakeClock& clock) : keys(clock) {}

    void write(std::string_view bytes) override {
        screen.feed(repeats == Repeats::EveryGlyph ? std::string(bytes)
                                                   : withoutLostRepeats(bytes));
        received += bytes;
        std::string answer = screen.takeAnswer();
        if (rewriteAnswers && !answer.empty()) {
            answer = rewriteAnswers(answer);
        }
        if (answersQueries && !answer.empty()) {
            answers_ += answer;
            answersDueAt_ = keys.clock().now() + answerLatency;
        }
        if (onWrite) {
            onWrite(screen);
        }
    }

    // Answers late come once their time has come, or at a read that waits
    // as long as it takes.
    ReadResult read(std::span<std::uint8_t> buffer, std::optional<TimePoint> deadline) override {
        if (resizeWhileWaiting_ && (!deadline || *deadline > keys.clock().now())) {
            resize(*std::exchange(resizeWhileWaiting_, std::nullopt));
            return {ReadOutcome::Woken, 0};
        }
        if (!answers_.empty() && answersDueAt_ > keys.clock().now()) {
            if (deadline && *deadline < answersDueAt_) {
                return keys.read(buffer, deadline);
            }
            keys.clock().sleepUntil(answersDueAt_);
        }
        if (!answers_.empty()) {
            const std::size_t count = std::min(buffer.size(), answers_.size());
            std::memcpy(buffer.data(), answers_.data(), count);
            answers_.erase(0, count);
            return {ReadOutcome::Bytes, count};
        }
        return keys.read(buffer, deadline);
    }

    bool takeRepaintRequest() override { return std::exchange(repaintRequested_, false); }
    std::optional<WindowSize> windowSize() const override { return size_; }

    // The window takes a new size, as a person dragging its corner makes it,
    // and the program is told as the signal guard would tell it.
    void resize(WindowSize size) {
        size_ = size;
        screen.resize(size.rows, size.columns);
        repaintRequested_ = true;
    }
    // The same, at the next read that would wait, which the resize then ends.
    void resizeWhileWaiting(WindowSize size) { resizeWhileWaiting_ = size; }

    VirtualTerminal screen;
    ScriptedInput keys;
    std::string received;
    // Off for a terminal that answers no query, as some at the far end of a
    // serial line or a multiplexer do not.
    bool answersQueries = true;
    // How long the answers to one write take to come back.
    Duration answerLatency{};
    // What the terminal answers instead of what libvterm would.
    std::function<std::string(const std::string&)> rewriteAnswers;
    Repeats repeats = Repeats::EveryGlyph;
    // Sees the screen after every write, as a person watching it would.
    std::function<void(const VirtualTerminal&)> onWrite;

  private:
    // The REP sequences this terminal ignores taken out, so that libvterm
    // shows what the terminal would: the glyph once.
    std::string withoutLostRepeats(std::string_view bytes) {
        std::string kept;
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            const auto byte = static_cast<unsigned char>(bytes[at]);
            if (byte == 0x1b && at + 1 < bytes.size() && bytes[at + 1] == '[') {
                std::size_t end = at + 2;
                while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) {
                    ++end;
                }
                const bool lost = end < bytes.size() && bytes[end] == 'b' &&
                                  (repeats == Repeats::None || !lastGlyphAscii_);
                if (!lost) {
                    kept.append(bytes.substr(at, end + 1 - at));
                }
                at = end;
                continue;
            }
            if (byte >= 0x20 && byte < 0x7f) {
                lastGlyphAscii_ = true;
            } else if (byte >= 0xc0) {
                lastGlyphAscii_ = false;
            }
            kept.push_back(static_cast<char>(byte));
        }
        return kept;
    }

    std::string answers_;
    TimePoint answersDueAt_{};
    bool lastGlyphAscii_ = true;
    std::optional<WindowSize> size_;
    std::optional<WindowSize> resizeWhileWaiting_;
    bool repaintRequested_ = false;
};

}  // namespace morrowg1::console
