/*
 * Prints one character through a TextScreen and checks that the cell under the cursor takes both
 * its code and the current foreground colour.
 */
#include "console/TextScreen.h"

#include <gtest/gtest.h>

namespace morrowg1::console {
namespace {

struct StopCalled {
    int errorNumber;
};

class ThrowingStop final : public ErrorStop {
public:
    // Throwing leaves the function without returning, as noreturn demands.
    [[noreturn]] void stopWithError(int errorNumber, ErrorLocation) override {
        throw StopCalled{errorNumber};
    }
};

TEST(TextScreenTest, PrintsAtTheCursorInTheCurrentColour) {
    ThrowingStop stop;
    NoPageListener listener;
    TextScreen screen(stop, listener);
    screen.setForeground(8);
    screen.placeCursor(10, 1);
    screen.printText("A");
    EXPECT_EQ(screen.cell(10, 1), (ScreenCell{65, 8}));
}

}  // namespace
}  // namespace morrowg1::console
