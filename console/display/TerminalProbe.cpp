#include "console/display/TerminalProbe.h"

#include <charconv>
#include <cstdint>

#include "console/rendering/CursorMotion.h"
#include "console/rendering/TerminalSequences.h"

namespace morrowg1::console {

namespace {

// DA1's first number: 1 a VT100 with options (rxvt, tmux), 6 a VT102 (the
// Linux console, which prints what follows ESC P), 62 and up a VT220 or
// later, whose set has ECH.
constexpr int kVt100WithOptions = 1;
constexpr int kVt220 = 62;

// The probe glyphs: a REP after the first is kept by every terminal that has
// REP; one after the second is lost by some (tmux before 3.5).
constexpr std::string_view kAsciiProbeGlyph = "A";
// The light shade, as the terminal is sent it: code page 437's 0xB0 is it.
constexpr std::uint8_t kNonAsciiProbeCode = 0xB0;
// Where the cursor stands after a probe glyph and one repeat of it.
constexpr int kColumnAfterRepeat = 3;

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

int leadingNumber(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void appendRepeatProbe(std::string& out, int row, std::string_view glyph) {
    appendCursorPosition(out, row, 1);
    out += glyph;
    out += sequence::kRepeatOnce;
    out += sequence::kCursorPositionQuery;
}

}  // namespace

std::string TerminalProbe::firstQueries() {
    std::string out(sequence::kCursorPositionQuery);
    out += sequence::kSynchronizedOutputQuery;
    out += sequence::kDeviceAttributesQuery;
    return out;
}

bool TerminalProbe::wantsSecondQueries() const {
    return batch_ == Batch::Second &&
           (terminalClass_ == kVt100WithOptions || terminalClass_ >= kVt220);
}

std::string TerminalProbe::secondQueries(int probeRow) {
    probeRow_ = probeRow;
    std::string out;
    if (named_.colourMode != ColourMode::TrueColour) {
        out += sequence::kTrueColourProbeBackground;
        out += sequence::kSgrSettingQuery;
        out += sequence::kResetAttributes;
        out += sequence::kRgbCapabilityQuery;
        out += sequence::kTcCapabilityQuery;
    }
    appendRepeatProbe(out, probeRow, kAsciiProbeGlyph);
    appendRepeatProbe(out, probeRow, glyphBytes(kNonAsciiProbeCode, named_));
    out += sequence::kDeviceAttributesQuery;
    return out;
}

void TerminalProbe::hear(const TerminalAnswer& answer) {
    if (batch_ == Batch::Done) {
        return;
    }
    switch (answer.kind) {
        case TerminalAnswer::Kind::CursorReport:
            hearCursorReport(answer.cursor);
            break;
        case TerminalAnswer::Kind::DeviceAttributes:
            hearDeviceAttributes(answer.text());
            break;
        case TerminalAnswer::Kind::ModeReport:
            hearModeReport(answer.text());
            break;
        case TerminalAnswer::Kind::ControlString:
            hearControlString(answer.text());
            break;
    }
}

void TerminalProbe::giveUp() {
    batch_ = Batch::Done;
}

void TerminalProbe::hearCursorReport(CursorReport cursor) {
    if (batch_ == Batch::First) {
        startCursor_ = cursor;
        return;
    }
    // Only a cursor on the probe's row, just after the repeat, shows one.
    const bool repeated = cursor.row == probeRow_ && cursor.column == kColumnAfterRepeat;
    if (++secondReports_ == 1) {
        repeatsAscii_ = repeated;
    } else if (secondReports_ == 2) {
        repeatsBeyondAscii_ = repeated;
    }
}

void TerminalProbe::hearDeviceAttributes(std::string_view text) {
    if (batch_ == Batch::First) {
        firstAnswered_ = true;
        terminalClass_ = leadingNumber(text.substr(1));
        batch_ = Batch::Second;
    } else {
        batch_ = Batch::Done;
    }
}

void TerminalProbe::hearModeReport(std::string_view text) {
    if (batch_ == Batch::First && (text == "?2026;1$" || text == "?2026;2$")) {
        synchronizedOutput_ = true;
    }
}

// DECRQSS: "1$r" and the SGR, with the colour's fields split by colons
// (xterm, with or without the empty colour space) or semicolons.
// XTGETTCAP: "1+r" and the name in hex, perhaps with a value.
void TerminalProbe::hearControlString(std::string_view text) {
    if (batch_ != Batch::Second) {
        return;
    }
    if (text.starts_with("1$r") && text.ends_with("m")) {
        trueColour_ = trueColour_ || contains(text, "48:2::1:2:3") ||
                      contains(text, "48:2:1:2:3") || contains(text, "48;2;1;2;3");
    } else if (text.starts_with("1+r524742") || text.starts_with("1+r5463")) {
        trueColour_ = true;
    }
}

TerminalCapabilities TerminalProbe::capabilities() const {
    TerminalCapabilities capabilities;
    capabilities.colourMode = trueColour_ ? ColourMode::TrueColour : named_.colourMode;
    capabilities.eraseCharacters = named_.eraseCharacters && terminalClass_ >= kVt220;
    capabilities.repeatCharacter = repeatsAscii_;
    capabilities.repeatBeyondAscii = repeatsAscii_ && repeatsBeyondAscii_;
    capabilities.synchronizedOutput = synchronizedOutput_ && firstAnswered_;
    // Which bytes show a glyph is chosen with the terminal, not asked of it.
    capabilities.codePage437 = named_.codePage437;
    return capabilities;
}

}  // namespace morrowg1::console
