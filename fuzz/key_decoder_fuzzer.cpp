// The keyboard queue fed bytes in chunks, with pauses and cursor-position
// queries between them, must give the keys that the decoder gives for the
// same bytes one at a time, settling only where a pause outlasted the Esc
// grace. Every key is of a form pollKey may return, and no byte makes more
// than one key.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/keys/KeyDecoder.h"
#include "console/keys/KeyString.h"
#include "console/keys/Keyboard.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "tests/support/FakePlatform.h"

namespace {

using namespace morrowg1::console;
using morrowg1::fuzz::FuzzInput;
using morrowg1::fuzz::require;

// Limit given to script.run for one chunk.
constexpr std::size_t kLongestChunk = 600;
// A byte of the script in this many milliseconds: 0-127, past the grace too.
constexpr int kPauseSteps = 128;

// Writes each key as its byte numbers in brackets, so unprintable keys can be told apart in a
// failure message. An empty key gives "[]", and the two bytes 0 and 72 give "[0 72 ]".
std::string describeKeys(const std::vector<KeyString>& keys) {
    std::string text;
    for (const KeyString& key : keys) {
        text += '[';
        for (const char c : key) {
            // Without the cast, a byte above 127 would print as a negative number where char is
            // signed.
            text += std::to_string(static_cast<unsigned char>(c)) + ' ';
        }
        text += ']';
    }
    return text;
}

// Empty (a key without a PC code), a character from 1 to 255, or 0 and a scan code.
bool isPollResult(const KeyString& key) {
    switch (key.size()) {
        case 0:
            return true;
        case 1:
            return key[0] != '\0';
        case 2:
            return key[0] == '\0' && key[1] != '\0';
        default:
            return false;
    }
}

// Feeds the same bytes to a Keyboard, through the scripted input and the fake clock, and to a bare
// KeyDecoder, one byte at a time. Both key lists grow over the whole run and are compared in
// finish(), while cursor reports and answers are compared after each step.
class KeyScript {
  public:
    KeyScript() : input_(clock_), keyboard_(input_, clock_) {}

    void chunk(std::span<const std::uint8_t> bytes) {
        // An empty chunk must leave sinceLastByte_ alone: no byte arrived, so the silence goes on.
        if (bytes.empty()) {
            return;
        }
        bytesFed_ += bytes.size();
        sinceLastByte_ = Duration::zero();
        input_.add(std::string(bytes.begin(), bytes.end()));
        // Both sides must have had all the bytes before anything is compared, so this pumps until
        // the input is used up. The clock stands still meanwhile; only pause() moves it.
        while (!input_.exhausted()) {
            keyboard_.pump(clock_.now());
        }
        for (const std::uint8_t byte : bytes) {
            reference_.feed(std::span(&byte, 1), referenceKeys_);
        }
        takeKeys();
    }

    // The reference decoder is given no clock, so this class counts the silence for it. Pauses
    // without bytes between them add up: 60 ms and then 60 ms count as 120 ms.
    void pause(Duration length) {
        clock_.advance(length);
        sinceLastByte_ += length;
        keyboard_.settle();
        // A silence of exactly the grace already settles, which finish() relies on when it pauses
        // for just that long.
        if (sinceLastByte_ >= Keyboard::kSequenceGrace) {
            reference_.flush(referenceKeys_);
        }
        takeKeys();
    }

    // Every other query is a batch ending in DA1, as the display's probe sends.
    void queryCursor() {
        keyboard_.expectCursorReport();
        reference_.expectCursorReport();
        // The count rises before the test, so the first query is a plain one and the second
        // announces two answers.
        if (++queries_ % 2 == 0) {
            keyboard_.expectAnswers(2);
            reference_.expectAnswers(2);
        }
    }

    void compareReports() {
        const std::optional<CursorReport> got = keyboard_.takeCursorReport();
        const std::optional<CursorReport> expected = reference_.takeCursorReport();
        require(got == expected, "the cursor report differs from the one-byte decoder's");
        if (got) {
            require(got->row >= 1 && got->column >= 1, "a cursor report counts from 1");
        }
        const std::vector<TerminalAnswer> answers = keyboard_.takeAnswers();
        const std::vector<TerminalAnswer> expectedAnswers = reference_.takeAnswers();
        // The sizes must agree first, because the loop below uses one index for both lists.
        require(answers.size() == expectedAnswers.size(),
                "the answers differ from the one-byte decoder's");
        for (std::size_t index = 0; index < answers.size(); ++index) {
            require(answers[index].kind == expectedAnswers[index].kind &&
                        answers[index].text() == expectedAnswers[index].text() &&
                        answers[index].cursor == expectedAnswers[index].cursor,
                    "an answer differs from the one-byte decoder's");
            require(answers[index].length <= TerminalAnswer::kMaxTextBytes,
                    "an answer longer than its room");
        }
    }

    // Must come last: the pause settles whatever an unfinished sequence left waiting on both
    // sides, so the key lists are complete when compared.
    void finish() {
        pause(Keyboard::kSequenceGrace);
        require(!keyboard_.settleDeadline(), "nothing waits to settle after the grace");
        compareReports();
        // Tested here rather than through require so that the two descriptions are built only when
        // the lists differ.
        if (keys_ != referenceKeys_) {
            morrowg1::fuzz::invariantBroken("keys " + describeKeys(keys_) +
                                            " differ from the one-byte decoder's " +
                                            describeKeys(referenceKeys_));
        }
        require(keys_.size() <= bytesFed_, "more keys than bytes");
        for (const KeyString& key : keys_) {
            if (!isPollResult(key)) {
                morrowg1::fuzz::invariantBroken("no poll returns " + describeKeys({key}));
            }
        }
    }

  private:
    // Moves the finished keys from the keyboard's queue to keys_ in order. The reference needs no
    // such step, as feed and flush are handed referenceKeys_ directly.
    void takeKeys() {
        while (keyboard_.hasKey()) {
            keys_.push_back(keyboard_.takeKey());
        }
    }

    // The clock, the input and the keyboard must stay in this order, since members are constructed
    // as declared and each later one is given the earlier ones.
    FakeClock clock_;
    ScriptedInput input_;
    Keyboard keyboard_;
    KeyDecoder reference_;
    std::vector<KeyString> keys_;
    std::vector<KeyString> referenceKeys_;
    std::size_t bytesFed_ = 0;
    int queries_ = 0;
    Duration sinceLastByte_{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput script(data, size);
    KeyScript keys;
    while (!script.empty()) {
        // Chunks get two of the four values, so they come up more often than pauses or queries.
        // The bytes 6 and 200 make a pause of 72 ms: 6 % 4 is 2, and 200 % 128 is 72.
        switch (script.byte() % 4) {
            case 0:
            case 1:
                keys.chunk(script.run(kLongestChunk));
                break;
            case 2:
                keys.pause(std::chrono::milliseconds(script.byte() % kPauseSteps));
                break;
            case 3:
                keys.queryCursor();
                break;
        }
        keys.compareReports();
    }
    keys.finish();
    return 0;
}
