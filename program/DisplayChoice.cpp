/*
 * Tests the situation in a fixed order, first match wins: a window asked for and supported, then a
 * terminal, then a desktop start, else nowhere.
 */
#include "program/DisplayChoice.h"

namespace morrowg1::program {

DisplayChoice chooseDisplay(const DisplaySituation& situation) {
    if (situation.windowAsked && situation.windowSupported) {
        return DisplayChoice::Window;
    }
    if (situation.terminalPresent) {
        return DisplayChoice::Terminal;
    }
    if (situation.windowSupported && situation.graphicalDisplay && !situation.inputRedirected) {
        return DisplayChoice::Window;
    }
    return DisplayChoice::None;
}

}  // namespace morrowg1::program
