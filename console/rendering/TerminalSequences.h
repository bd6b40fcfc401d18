// The escape sequences sent to the terminal, by mnemonic (xterm ctlseqs).
// Sequences with parameters are split into their introducer and final byte;
// the caller puts the numbers in between.
#pragma once

#include <string_view>

namespace morrowg1::console::sequence {

// CSI: every sequence below starts with it.
inline constexpr std::string_view kControlSequenceIntroducer = "\x1b[";

// CUP, CSI row;column H: the one move that works wherever the cursor is,
// even when nobody knows where that is.
inline constexpr char kCursorPositionFinal = 'H';
// CHA, CSI column G, and VPA, CSI row d: the other coordinate stays.
inline constexpr char kColumnAbsoluteFinal = 'G';
inline constexpr char kRowAbsoluteFinal = 'd';
// CUU, CUD, CUF, CUB, CSI n A/B/C/D: n rows up or down, n columns right or
// left, stopping at the screen's edge.
inline constexpr char kCursorUpFinal = 'A';
inline constexpr char kCursorDownFinal = 'B';
inline constexpr char kCursorForwardFinal = 'C';
inline constexpr char kCursorBackwardFinal = 'D';
// CR to column 1, LF one row down (the column stays: output processing is
// off), BS one column left. An LF on the bottom row scrolls the screen.
inline constexpr char kCarriageReturn = '\r';
inline constexpr char kBackspace = '\b';
// ECH, CSI n X: blanks n cells from the cursor, which stays.
inline constexpr char kEraseCharactersFinal = 'X';
// REP, CSI n b: the glyph just printed, n more times.
inline constexpr char kRepeatFinal = 'b';
// SGR, CSI parameters m: colours and blink for the cells written after it.
inline constexpr char kSelectGraphicRenditionFinal = 'm';
// DECSTBM, CSI top;bottom r: confines a line feed's scroll to the rows the
// page scrolled, so the shell's text outside them stays where it is.
inline constexpr char kSetScrollRegionFinal = 'r';
// DECSTBM without parameters: the whole screen scrolls again, as the shell
// expects afterwards.
inline constexpr std::string_view kResetScrollRegion = "\x1b[r";
// LF at the bottom margin scrolls the region up by one row.
inline constexpr std::string_view kLineFeed = "\n";

// SGR 0: everything off, bold, underline and reverse a shell may have left
// included.
inline constexpr int kSgrReset = 0;
// SGR 5 and 25: the terminal's own blink, for the screen left behind at the
// end, on and off.
inline constexpr int kSgrBlink = 5;
inline constexpr int kSgrBlinkOff = 25;
// SGR 30-37 / 90-97 / 40-47: the terminal's 16 standard colours.
inline constexpr int kSgrForeground = 30;
inline constexpr int kSgrBrightForeground = 90;
inline constexpr int kSgrBackground = 40;
// SGR 38;2;r;g;b and 48;2;r;g;b: exact colours where the terminal has them.
inline constexpr std::string_view kSgrDirectForeground = "38;2;";
inline constexpr std::string_view kSgrDirectBackground = "48;2;";
// SGR 38;5;n and 48;5;n: an entry of the 256-colour palette.
inline constexpr std::string_view kSgrIndexedForeground = "38;5;";
inline constexpr std::string_view kSgrIndexedBackground = "48;5;";
// SGR 0 alone, for handing the terminal back.
inline constexpr std::string_view kResetAttributes = "\x1b[0m";

// DECAWM off: writing column 80 must not wrap, and writing row 25 column 80
// must not scroll the screen.
inline constexpr std::string_view kAutowrapOff = "\x1b[?7l";
// DECAWM on: the shell expects lines to wrap again.
inline constexpr std::string_view kAutowrapOn = "\x1b[?7h";

// DECTCEM: the intro hides the cursor while it runs and shows it at the end.
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";

// BSU / ESU, DEC private mode 2026 (synchronized output): the terminal shows
// a frame whole instead of half drawn; terminals without it ignore the mode.
inline constexpr std::string_view kBeginSynchronizedUpdate = "\x1b[?2026h";
inline constexpr std::string_view kEndSynchronizedUpdate = "\x1b[?2026l";

// Everything a hand-back undoes of the modes the intro sets, one list for the
// normal end and the signal handlers alike (which close a synchronized-output
// mark first where a frame was cut short). It moves nothing.
inline constexpr std::string_view kHandBackModes =
    "\x1b[0m"     // attributes back to the terminal's defaults
    "\x1b[?7h"    // autowrap on again
    "\x1b[?25h";  // cursor shown
static_assert(kHandBackModes.find(kResetAttributes) != std::string_view::npos);
static_assert(kHandBackModes.find(kAutowrapOn) != std::string_view::npos);
static_assert(kHandBackModes.find(kShowCursor) != std::string_view::npos);

// DSR 6 (CPR request): asks where the cursor is; the answer is
// CSI row;column R. At start this tells where the shell left the cursor.
inline constexpr std::string_view kCursorPositionQuery = "\x1b[6n";

// DA1: every terminal answers CSI ? class;... c, after the answers to the
// queries sent before it, so it ends a batch of queries without a time-out.
inline constexpr std::string_view kDeviceAttributesQuery = "\x1b[c";
// DECRQM 2026: CSI ? 2026;state $ y says whether the terminal has
// synchronized output (state 1 or 2) or not.
inline constexpr std::string_view kSynchronizedOutputQuery = "\x1b[?2026$p";
// REP once: the glyph just printed, one more time.
inline constexpr std::string_view kRepeatOnce = "\x1b[b";
// A 24-bit background no palette holds, then DECRQSS on SGR: a terminal with
// 24-bit colour answers DCS 1 $ r ...48:2::1:2:3 m ST, one without names
// the palette colour it chose instead.
inline constexpr std::string_view kTrueColourProbeBackground = "\x1b[48;2;1;2;3m";
inline constexpr std::string_view kSgrSettingQuery = "\x1bP$qm\x1b\\";
// XTGETTCAP for RGB and Tc: DCS 1 + r name... ST where the terminal says it
// takes 24-bit colour, DCS 0 + r ST where not.
inline constexpr std::string_view kRgbCapabilityQuery = "\x1bP+q524742\x1b\\";
inline constexpr std::string_view kTcCapabilityQuery = "\x1bP+q5463\x1b\\";

}  // namespace morrowg1::console::sequence
