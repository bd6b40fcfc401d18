// What the page's script gives the module (morrowg1.js): the time, the two
// waits, which suspend the module until their promise settles, the key
// events, the canvas and the run's end. Times are in milliseconds since the
// page's time origin.
#pragma once

#include <cstdint>

#define MORROWG1_IMPORT(name) __attribute__((import_module("morrowg1"), import_name(#name)))

extern "C" {

MORROWG1_IMPORT(now) double morrowg1_now();
// Returns at the deadline, or later if the page is hidden then.
MORROWG1_IMPORT(sleepUntil) void morrowg1_sleepUntil(double deadline);
// Returns when a key event is waiting, or at the deadline; a negative
// deadline waits as long as it takes.
MORROWG1_IMPORT(waitForKeys) void morrowg1_waitForKeys(double deadline);
// Takes the oldest key event into the buffer: its key's name, then its
// code's name. Gives -1 when none is waiting, else the two lengths and the
// flags of BrowserKeyFlags, a byte each from the lowest.
MORROWG1_IMPORT(takeKeyEvent)
std::int32_t morrowg1_takeKeyEvent(char* buffer, std::int32_t capacity);
// Canvas pixel rows [firstRow, firstRow + rowCount) of the canvas's pixels,
// four bytes a pixel; with the page they show and whether they show it as
// in the blink phase with blinking glyphs seen, which the page keeps for
// its tests.
MORROWG1_IMPORT(showRows)
void morrowg1_showRows(const std::uint8_t* pixels, std::int32_t firstRow, std::int32_t rowCount,
                       const std::uint8_t* page, bool blinkShown);
// The run is over, with the program's exit status; never returns.
[[noreturn]] MORROWG1_IMPORT(endRun) void morrowg1_endRun(std::int32_t status);
}

namespace morrowg1::web {

enum BrowserKeyFlags : std::uint8_t {
    kShiftFlag = 1,
    kCtrlFlag = 2,
    kAltFlag = 4,
    kAltGraphFlag = 8,
    kNumpadFlag = 16,
};

}  // namespace morrowg1::web
