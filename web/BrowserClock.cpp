/*
 * Converts between the page's fractional milliseconds and the console's time points, both counted
 * from the same origin, so that a deadline reckoned from now() means the same moment to the page's
 * sleep.
 */
#include "web/BrowserClock.h"

#include <chrono>

#include "web/BrowserImports.h"

namespace morrowg1::web {

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

}  // namespace

double pageMilliseconds(console::TimePoint time) {
    return std::chrono::duration_cast<Milliseconds>(time.time_since_epoch()).count();
}

console::TimePoint BrowserClock::now() const {
    return console::TimePoint(
        std::chrono::duration_cast<console::Duration>(Milliseconds(morrowg1_now())));
}

void BrowserClock::sleepUntil(console::TimePoint deadline) {
    morrowg1_sleepUntil(pageMilliseconds(deadline));
}

}  // namespace morrowg1::web
