// Terminal input bytes to the PC keys that pollKey reports. Understands what
// xterm and its kin (VTE, kitty, alacritty, foot), the Linux console, tmux,
// screen and rxvt send. Pure: it never reads, waits or looks at a clock; the
// owner of the Esc time-out calls flush() once the input has gone quiet.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "console/keys/KeyString.h"

namespace morrowg1::console {

struct CursorReport {
    int row = 0;
    int column = 0;
    friend bool operator==(const CursorReport&, const CursorReport&) = default;
};

// An answer to one of the start-up queries, kept apart from the keys.
struct TerminalAnswer {
    enum class Kind : std::uint8_t {
        CursorReport,      // CSI row;column R
        DeviceAttributes,  // CSI ? ... c, DA1: the end marker of a batch of queries
        ModeReport,        // CSI ? mode;state $ y, DECRPM
        ControlString,     // DCS ... ST: DECRQSS and XTGETTCAP answers
    };
    static constexpr std::size_t kMaxTextBytes = 64;

    Kind kind = Kind::CursorReport;
    CursorReport cursor;  // for a cursor report
    // The parameter and intermediate bytes (a DCS: its whole text), cut at
    // kMaxTextBytes.
    std::array<char, kMaxTextBytes> bytes{};
    std::size_t length = 0;

    std::string_view text() const { return {bytes.data(), length}; }
};

class KeyDecoder {
  public:
    // Decodes bytes as they arrive; every complete key is appended to keys,
    // oldest first. A key without a PC code (Ctrl+Up, keypad 5, a character
    // outside code page 437) is appended as an empty KeyString; what is no key
    // at all (answers, mouse and focus reports, unknown sequences) is dropped.
    void feed(std::span<const std::uint8_t> bytes, std::vector<KeyString>& keys);
    // True while the bytes so far end inside what may still become a longer
    // sequence (a lone Esc, an unfinished CSI/SS3, an Esc prefix).
    bool pending() const;
    // Called when no more bytes came: a lone Esc becomes 27, an Esc prefix
    // settles, a broken half-sequence is dropped.
    void flush(std::vector<KeyString>& keys);
    // The next `CSI row;column R` answers a cursor-position query; it is not Shift+F3.
    void expectCursorReport();
    bool awaitingCursorReport() const;
    // The answer once it has arrived (then no longer awaited); empty otherwise; cleared when taken.
    std::optional<CursorReport> takeCursorReport();
    // A batch of queries ending in DA1 was sent, with this many cursor-position
    // queries among them: until the DA1 answer, every answer is kept for
    // takeAnswers (none of them a key), however late it comes.
    void expectAnswers(int cursorReports);
    bool awaitingAnswers() const { return answersAwaited_; }
    // The answers kept so far, oldest first; cleared when taken.
    std::vector<TerminalAnswer> takeAnswers();

  private:
    enum class State : std::uint8_t {
        Ground,
        Utf8,
        Escape,
        Csi,
        LinuxFunctionKey,
        Ss3,
        StringIntroducer,
        ControlString,
        ControlStringEscape,
        MouseReport,
    };

    // Long enough for any key or report; longer sequences are swallowed whole.
    static constexpr std::size_t kMaxParameterBytes = 32;

    void step(std::uint8_t byte, std::vector<KeyString>& keys);
    void stepGround(std::uint8_t byte, std::vector<KeyString>& keys);
    void stepUtf8(std::uint8_t byte, std::vector<KeyString>& keys);
    void stepEscape(std::uint8_t byte, std::vector<KeyString>& keys);
    void stepCsi(std::uint8_t byte, std::vector<KeyString>& keys);
    void stepLinuxFunctionKey(std::uint8_t byte, std::vector<KeyString>& keys);
    void stepSs3(std::uint8_t byte, std::vector<KeyString>& keys);
    void stepStringIntroducer(std::uint8_t byte, std::vector<KeyString>& keys);
    void stepControlString(std::uint8_t byte);
    void stepControlStringEscape(std::uint8_t byte, std::vector<KeyString>& keys);
    void stepMouseReport(std::uint8_t byte, std::vector<KeyString>& keys);

    void startSequence(State state);
    void collectParameterByte(std::uint8_t byte);
    void finishCsi(std::uint8_t finalByte, std::vector<KeyString>& keys);
    void finishSs3(std::uint8_t finalByte, std::vector<KeyString>& keys);
    // The Esc that came before the sequence was a key of its own after all.
    void releaseEscapePrefix(std::vector<KeyString>& keys);
    void abandonSequence(std::uint8_t byte, std::vector<KeyString>& keys);
    void emitUtf8BytesAsCharacters(std::vector<KeyString>& keys);
    // Parameters left out count as 1.
    void storeCursorReport(int row, int column, std::vector<KeyString>& keys);
    // CSI ? ... c and CSI ? ... $ y while answers are awaited.
    bool takeCsiAnswer(std::uint8_t finalByte);
    void collectAnswerByte(std::uint8_t byte);
    void keepAnswer(TerminalAnswer::Kind kind, CursorReport cursor = {});
    void emitKey(std::optional<KeyString> key, std::vector<KeyString>& keys);

    State state_ = State::Ground;
    bool escapePrefix_ = false;
    std::uint8_t stringIntroducer_ = 0;

    std::array<std::uint8_t, kMaxParameterBytes> parameters_{};
    std::size_t parameterLength_ = 0;
    // Too long or of a form no key has: swallowed to its final byte, then dropped.
    bool discardSequence_ = false;
    // rxvt's $ ending is told from an intermediate byte by the plain number before it.
    bool onlyDigitsSoFar_ = true;

    std::array<std::uint8_t, 4> utf8Bytes_{};
    std::size_t utf8Length_ = 0;
    std::size_t utf8Expected_ = 0;
    char32_t utf8CodePoint_ = 0;

    int mouseBytesLeft_ = 0;

    bool cursorReportAwaited_ = false;
    std::optional<CursorReport> cursorReport_;

    bool answersAwaited_ = false;
    int answerCursorReports_ = 0;
    // The current sequence's bytes after its introducer, while answers are awaited.
    std::array<char, TerminalAnswer::kMaxTextBytes> answerText_{};
    std::size_t answerLength_ = 0;
    // More answers than any batch of queries brings; a flood beyond is dropped.
    static constexpr std::size_t kMaxAnswersKept = 8;
    std::array<TerminalAnswer, kMaxAnswersKept> answers_{};
    std::size_t answerCount_ = 0;
};

// Each character of a UTF-8 text, as a window or a browser hands on what
// was typed, as the key that types it: its code page 437 code, or an empty
// key where code page 437 has no such character.
std::vector<KeyString> keysOfText(std::string_view utf8);

}  // namespace morrowg1::console
