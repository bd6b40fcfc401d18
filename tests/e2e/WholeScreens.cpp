/*
 * Builds the full glyph grid that each finished screen should show and compares a terminal with
 * it. Story screens start from a picture and have text written over them; the credits start from
 * blanks. Every grid is in row order, one glyph per cell, as cellIndex addresses it, and
 * showsWholeScreen relies on that.
 */
#include "tests/e2e/WholeScreens.h"

#include "console/page/Cp437.h"
#include "tests/support/IntroTexts.h"

namespace morrowg1::e2e {
namespace {

using console::kPageColumns;
using console::kPageRows;

bool blankGlyph(char32_t glyph) {
    return glyph == U' ' || glyph == U'\u00A0' || glyph == 0;
}

void putText(ScreenGlyphs& screen, int row, int column, std::string_view text) {
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
        screen[console::cellIndex(row, column + static_cast<int>(offset))] =
            static_cast<char32_t>(static_cast<unsigned char>(text[offset]));
    }
}

template <std::size_t lineCount>
void putStoryPage(ScreenGlyphs& screen, const std::array<std::string_view, lineCount>& page) {
    for (std::size_t line = 0; line < lineCount; ++line) {
        putText(screen, console::kStoryTopRow + static_cast<int>(line), console::kStoryColumn,
                page[line]);
    }
}

}  // namespace

ScreenGlyphs pictureScreen(const console::PageBytes& picture) {
    ScreenGlyphs screen;
    for (std::size_t index = 0; index < static_cast<std::size_t>(console::kCellCount); ++index) {
        // Steps by whole cells and takes the first byte of each, the character; the rest of the
        // cell is left out.
        screen.push_back(console::cp437ToUnicode(picture[index * console::kBytesPerCell]));
    }
    return screen;
}

ScreenGlyphs storyPageOneScreen(const console::PageBytes& secondPicture) {
    ScreenGlyphs screen = pictureScreen(secondPicture);
    putStoryPage(screen, console::kStoryPageOne);
    return screen;
}

ScreenGlyphs storyPageTwoScreen(const console::PageBytes& secondPicture) {
    ScreenGlyphs screen = pictureScreen(secondPicture);
    // Page two stands in an emptied box, so the picture's own glyphs there must go first. Page one
    // is written straight over the picture.
    for (int row = kTextBox.top; row <= kTextBox.bottom; ++row) {
        for (int column = kTextBox.left; column <= kTextBox.right; ++column) {
            screen[console::cellIndex(row, column)] = U' ';
        }
    }
    putStoryPage(screen, console::kStoryPageTwo);
    return screen;
}

ScreenGlyphs creditsScreen() {
    ScreenGlyphs screen(static_cast<std::size_t>(console::kCellCount), U' ');
    putText(screen, 1, 1, console::kFirstCredit);
    putText(screen, 3, 1, console::kSecondCredit);
    putText(screen, console::kPromptRow, 1, console::kPromptText);
    return screen;
}

bool showsWholeScreen(const VirtualTerminal& terminal, const ScreenGlyphs& expected) {
    for (int row = 1; row <= kPageRows; ++row) {
        for (int column = 1; column <= kPageColumns; ++column) {
            const char32_t shown = terminal.glyph(row, column);
            const char32_t wanted = expected[console::cellIndex(row, column)];
            // Any two blanks match, as the terminal may hold a space where the picture's code gave
            // a no-break space or 0.
            if (shown != wanted && !(blankGlyph(shown) && blankGlyph(wanted))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace morrowg1::e2e
