// The prompt on row 23 with a bright highlight sweeping back and forth along
// it, redrawn on every key poll until a key arrives.
#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>

#include "console/keys/KeyPoll.h"
#include "console/keys/KeyString.h"
#include "console/page/TextScreen.h"
#include "intro/PromptGlyphs.h"

namespace morrowg1::intro {

inline constexpr int kSweepRightwards = 1;
inline constexpr int kSweepLeftwards = 2;

// What the stages share for the whole run. The shimmer reads and writes it
// in place; its position carries over from one run to the next.
struct IntroState {
    console::KeyString keyString;
    int shimmerPos = 0;
    int shimmerDir = 0;
    PromptGlyphs promptGlyphs;
};

// The drawing operations the shimmer needs: the text screen's own, or a
// recorder in front of it.
template <typename Screen>
concept PromptScreen = requires(Screen& screen, std::int16_t number, std::string_view text) {
    screen.placeCursor(number, number);
    screen.setForeground(number);
    screen.printText(text);
};

// One run: the caller empties the key string and sets the direction first.
template <PromptScreen Screen>
class PromptShimmer {
  public:
    PromptShimmer(Screen& screen, console::KeyPoll& keys, IntroState& state)
        : screen_(screen), keys_(keys), state_(state) {}

    // Every iteration polls, moves the highlight and draws; the key that
    // ends the run is seen only at the test before the next poll.
    void run() {
        while (state_.keyString.empty()) {
            state_.keyString = keys_.pollKey();
            placeAtPromptStart();
            updatePosition();
            const int position = state_.shimmerPos;
            if (position == 1) {
                drawLeftEnd();
            }
            placeAtPromptStart();
            if (position == 2) {
                drawSecondGlyph();
            }
            placeAtPromptStart();
            if (position > 2 && position < kRightEndPosition) {
                drawMiddle(position);
            }
            if (position == kRightEndPosition) {
                drawRightEnd();
            }
        }
    }

  private:
    static constexpr std::int16_t kPromptRow = 23;
    static constexpr std::int16_t kPromptColumn = 1;
    static constexpr std::int16_t kBright = 15;
    static constexpr std::int16_t kLight = 7;
    static constexpr std::int16_t kDark = 8;
    // The right end draws glyph 25 bright from position 24; position 25 is
    // the dwell and draws nothing.
    static constexpr int kRightEndPosition = kPromptGlyphCount - 1;

    void placeAtPromptStart() { screen_.placeCursor(kPromptRow, kPromptColumn); }

    // Four rules, each seeing what the ones before it left.
    void updatePosition() {
        int& position = state_.shimmerPos;
        int& direction = state_.shimmerDir;
        if (position < 1) {
            direction = kSweepRightwards;
        }
        if (direction == kSweepRightwards) {
            position = position + 1;
        }
        if (position > kPromptGlyphCount) {
            direction = kSweepLeftwards;
        }
        if (direction == kSweepLeftwards) {
            position = position - 1;
        }
    }

    void drawLeftEnd() {
        colour(kBright);
        glyphs(1, 1);
        colour(kLight);
        glyphs(2, 2);
        colour(kDark);
        glyphs(3, kPromptGlyphCount);
    }

    void drawSecondGlyph() {
        colour(kLight);
        glyphs(1, 1);
        colour(kBright);
        glyphs(2, 2);
        colour(kLight);
        glyphs(3, 3);
        colour(kDark);
        glyphs(4, kPromptGlyphCount);
    }

    // The leading run sets its colour before every glyph; the trailing run
    // sets it once.
    void drawMiddle(int position) {
        for (int slot = 1; slot <= position - 2; ++slot) {
            colour(kDark);
            glyphs(slot, slot);
        }
        colour(kLight);
        glyphs(position - 1, position - 1);
        colour(kBright);
        glyphs(position, position);
        colour(kLight);
        glyphs(position + 1, position + 1);
        colour(kDark);
        glyphs(position + 2, kPromptGlyphCount);
    }

    void drawRightEnd() {
        colour(kDark);
        glyphs(1, kPromptGlyphCount - 2);
        colour(kLight);
        glyphs(kPromptGlyphCount - 1, kPromptGlyphCount - 1);
        colour(kBright);
        glyphs(kPromptGlyphCount, kPromptGlyphCount);
    }

    void colour(std::int16_t colourIndex) { screen_.setForeground(colourIndex); }

    // One print per glyph, never the run as one string.
    void glyphs(int firstSlot, int lastSlot) {
        for (int slot = firstSlot; slot <= lastSlot; ++slot) {
            screen_.printText(state_.promptGlyphs.glyph(slot));
        }
    }

    Screen& screen_;
    console::KeyPoll& keys_;
    IntroState& state_;
};

extern template class PromptShimmer<console::TextScreen>;

}  // namespace morrowg1::intro
