// The escape sequences sent to the terminal, by mnemonic (xterm ctlseqs).
// Sequences with parameters are split into their introducer and final byte;
// the caller puts the numbers in between.
#pragma once

#include <string_view>

namespace morrowg1::console::sequence {

// CSI: every sequence below starts with it.
inline constexpr std::string_view kControlSequenceIntroducer = "\x1b[";

// CUP, CSI row;column H: absolute moves are the only ones whose cost does
// not depend on where the terminal's cursor happens to be.
inline constexpr char kCursorPositionFinal = 'H';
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

// SGR 0 opens every rendition, so nothing set earlier (by us or the shell)
// leaks into the next cells.
inline constexpr int kSgrReset = 0;
// SGR 5: the terminal's own blink, for the screen left behind at the end.
inline constexpr int kSgrBlink = 5;
// SGR 30-37 / 90-97 / 40-47: the terminal's 16 standard colours.
inline constexpr int kSgrForeground = 30;
inline constexpr int kSgrBrightForeground = 90;
inline constexpr int kSgrBackground = 40;
// SGR 38;2;r;g;b and 48;2;r;g;b: exact colours where the terminal has them.
inline constexpr std::string_view kSgrDirectForeground = "38;2;";
inline constexpr std::string_view kSgrDirectBackground = "48;2;";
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
// normal end and the signal handlers alike. It moves nothing, so sending it
// again after a hand-back changes nothing.
inline constexpr std::string_view kHandBackModes =
    "\x1b[?2026l"  // a frame cut short must not hold back what follows
    "\x1b[0m"      // attributes back to the terminal's defaults
    "\x1b[?7h"     // autowrap on again
    "\x1b[?25h";   // cursor shown
static_assert(kHandBackModes.find(kEndSynchronizedUpdate) != std::string_view::npos);
static_assert(kHandBackModes.find(kResetAttributes) != std::string_view::npos);
static_assert(kHandBackModes.find(kAutowrapOn) != std::string_view::npos);
static_assert(kHandBackModes.find(kShowCursor) != std::string_view::npos);

// DSR 6 (CPR request): asks where the cursor is; the answer is
// CSI row;column R. At start this tells where the shell left the cursor.
inline constexpr std::string_view kCursorPositionQuery = "\x1b[6n";

}  // namespace morrowg1::console::sequence
