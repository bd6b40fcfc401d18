// ANSI art as the editors save it: the cells row by row with a colour
// sequence wherever the attribute changes, rows cut after their last cell
// that is not blank, and a SAUCE record giving the size and the iCE flag.
#include <string>

#include "tools/picture/Formats.h"
#include "tools/picture/KeptDetails.h"
#include "tools/picture/SauceDescription.h"

namespace morrowg1::picture {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The PC counts its colour bits blue, green, red; ANSI red, green, blue.
constexpr std::array<char, 8> kAnsiDigitOfPcBits = {'0', '4', '2', '6', '1', '5', '3', '7'};

// Codes that ANSI.SYS acts on instead of drawing.
bool isControlCode(std::uint8_t character) {
    return character == '\t' || character == '\n' || character == '\r' || character == 0x08 ||
           character == 0x07 || character == kEndOfFileByte || character == 0x1B;
}

// Sent whole, so that no viewer's idea of the previous colours matters.
void appendRendition(Bytes& out, Attribute attribute) {
    std::string sequence = "\x1b[0";
    if ((attribute & 0x08) != 0) {
        sequence += ";1";
    }
    if ((attribute & kHighBit) != 0) {
        sequence += ";5";
    }
    sequence += ";3";
    sequence += kAnsiDigitOfPcBits[attribute & 0x07];
    sequence += ";4";
    sequence += kAnsiDigitOfPcBits[(attribute >> 4) & 0x07];
    sequence += 'm';
    out.insert(out.end(), sequence.begin(), sequence.end());
}

int drawnWidth(const Picture& picture, int row) {
    int width = picture.width;
    while (width > 0 && picture.cell(row, width - 1) == kBlankCell) {
        --width;
    }
    return width;
}

}  // namespace

WriteResult writeAnsi(const Picture& picture) {
    // SAUCE carries the size, and the reader takes no wider picture.
    if (picture.width > kWidestAnsi) {
        return FormatFailure{"the picture is " + std::to_string(picture.width) +
                             " columns wide; ANSI art is read at most " +
                             std::to_string(kWidestAnsi) + " wide"};
    }
    if (picture.height > kLargestSauceNumber) {
        return FormatFailure{"the picture is " + std::to_string(picture.height) +
                             " rows high; SAUCE, which gives ANSI art its size, holds at most " +
                             std::to_string(kLargestSauceNumber)};
    }
    PictureWriting writing{{}, detailsNotKept(picture)};
    Bytes& out = writing.bytes;
    Attribute pen = kBlankCell.attribute;
    int controlCodes = 0;
    for (int row = 0; row < picture.height; ++row) {
        const int width = drawnWidth(picture, row);
        for (int column = 0; column < width; ++column) {
            ScreenCell cell = picture.cell(row, column);
            if (isControlCode(cell.character)) {
                cell.character = console::kBlankCharacter;
                ++controlCodes;
            }
            if (cell.attribute != pen) {
                appendRendition(out, cell.attribute);
                pen = cell.attribute;
            }
            out.push_back(cell.character);
        }
        // A full row has wrapped to the next one already.
        if (width < picture.width && row + 1 < picture.height) {
            out.insert(out.end(), kLineEnd.begin(), kLineEnd.end());
        }
    }
    if (pen != kBlankCell.attribute) {
        appendRendition(out, kBlankCell.attribute);
    }
    if (controlCodes > 0) {
        writing.warnings.push_back(
            std::to_string(controlCodes) +
            " cells held codes that ANSI text cannot draw; they became spaces");
    }
    appendSauce(out, describeForSauce(picture, SauceDataType::character, kSauceAnsiFileType,
                                      static_cast<std::uint16_t>(picture.width),
                                      static_cast<std::uint16_t>(picture.height)));
    return writing;
}

}  // namespace morrowg1::picture
