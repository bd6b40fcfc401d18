// What the terminal in front of the user shows it can do, asked of it at
// start: a name (TERM) and its terminfo entry say what some terminal of that
// name can do, and many terminals take another's name. Pure: the display
// writes the queries, reads the answers and keeps the time.
//
// Two batches, each ended by DA1 so that an answering terminal costs no
// wait: the first when the page is first used, showing nothing: the start
// cursor and synchronized output. The second only after an answer to the
// first, just before the first frame that draws the whole window (the page, or the
// notice of a window too small): the colours,
// and REP of an ASCII and of a non-ASCII glyph, printed on a row that frame
// draws over, with the cursor read back after each.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/keys/KeyDecoder.h"
#include "console/rendering/TerminalCapabilities.h"

namespace morrowg1::console {

class TerminalProbe {
  public:
    static constexpr int kFirstCursorReports = 1;
    static constexpr int kSecondCursorReports = 2;

    // What COLORTERM, TERM and terminfo say: the starting point.
    explicit TerminalProbe(TerminalCapabilities named) : named_(named) {}

    static std::string firstQueries();
    // Whether the second batch is to be sent: the terminal answered the
    // first, and reads control strings.
    bool wantsSecondQueries() const;
    // The probe glyphs go on the given row, which the frame that follows
    // draws over.
    std::string secondQueries(int probeRow);

    // Answers in the order the terminal sent them.
    void hear(const TerminalAnswer& answer);
    // The batch sent last had no end in time: whatever comes of it later
    // is no longer heard.
    void giveUp();

    std::optional<CursorReport> startCursor() const { return startCursor_; }
    // What the frames may use: the named colours unless the terminal
    // confirmed 24-bit colour; ECH where terminfo lists it and the terminal
    // says it is a VT220 or later; REP and synchronized output only where
    // the terminal showed them.
    TerminalCapabilities capabilities() const;

  private:
    enum class Batch { First, Second, Done };

    void hearCursorReport(CursorReport cursor);
    void hearDeviceAttributes(std::string_view text);
    void hearModeReport(std::string_view text);
    void hearControlString(std::string_view text);

    TerminalCapabilities named_;
    Batch batch_ = Batch::First;
    bool firstAnswered_ = false;
    int terminalClass_ = 0;
    std::optional<CursorReport> startCursor_;
    int probeRow_ = 0;
    int secondReports_ = 0;
    bool repeatsAscii_ = false;
    bool repeatsBeyondAscii_ = false;
    bool trueColour_ = false;
    bool synchronizedOutput_ = false;
};

}  // namespace morrowg1::console
