/*
 * Assembles in memory the pages that may be on screen at one intro stage: a loaded picture or a
 * filled page, with story or credit text written over it. pagesOf picks the recipe. Title and
 * credits pass through withPrompt and yield one page per prompt colour; the other stages yield a
 * single page.
 */
#include "tests/e2e/IntroPages.h"

#include <string>

#include "tests/e2e/ScreenReading.h"
#include "tests/support/IntroTexts.h"
#include "tests/support/PageCells.h"

namespace morrowg1::e2e {

namespace {

using console::fillCells;
using console::PageBytes;
using console::putText;

PageBytes picture(const std::filesystem::path& directory, int number) {
    return loadPicture(directory / ("zor" + std::to_string(number) + ".bin"));
}

std::vector<PageBytes> withPrompt(const PageBytes& page) {
    std::vector<PageBytes> pages;
    for (const std::uint8_t colour : kPromptColours) {
        // Each colour gets its own copy, so with kPromptColours {7, 8, 15} three pages come back
        // in that order.
        PageBytes prompted = page;
        putText(prompted, console::kPromptRow, 1, console::kPromptText, colour);
        pages.push_back(prompted);
    }
    return pages;
}

template <typename Lines>
void putStory(PageBytes& page, const Lines& lines, std::uint8_t colour) {
    for (std::size_t line = 0; line < lines.size(); ++line) {
        putText(page, console::kStoryTopRow + static_cast<int>(line), console::kStoryColumn,
                lines[line], colour);
    }
}

PageBytes storyPageOne(std::uint8_t colour, const std::filesystem::path& directory) {
    PageBytes page = picture(directory, 2);
    putStory(page, console::kStoryPageOne, colour);
    return page;
}

PageBytes storyPageTwo(std::uint8_t colour, const std::filesystem::path& directory) {
    // Page two starts from page one, so whatever that showed outside kTextBox stays. The fill must
    // precede the new text, or it would wipe it.
    PageBytes page = storyPageOne(colour, directory);
    fillCells(page, kTextBox.top, kTextBox.bottom, kTextBox.left, kTextBox.right, colour);
    putStory(page, console::kStoryPageTwo, colour);
    return page;
}

PageBytes credits(std::uint8_t colour) {
    PageBytes page{};
    // Rows and columns count from 1; row 2, between the credits, keeps only the fill.
    fillCells(page, 1, console::kPageRows, 1, console::kPageColumns, colour);
    putText(page, 1, 1, console::kFirstCredit, colour);
    putText(page, 3, 1, console::kSecondCredit, colour);
    return page;
}

}  // namespace

std::vector<PageBytes> pagesOf(IntroStage stage, std::uint8_t textColour,
                               const std::filesystem::path& pictureDirectory) {
    switch (stage) {
        case IntroStage::Title:
            // textColour plays no part here or in the closing picture.
            return withPrompt(picture(pictureDirectory, 1));
        case IntroStage::StoryPageOne:
            return {storyPageOne(textColour, pictureDirectory)};
        case IntroStage::StoryPageTwo:
            return {storyPageTwo(textColour, pictureDirectory)};
        case IntroStage::ClosingPicture:
            return {picture(pictureDirectory, 3)};
        case IntroStage::Credits:
            return withPrompt(credits(textColour));
    }
    // Reached only with a value that is no named stage.
    return {};
}

}  // namespace morrowg1::e2e
