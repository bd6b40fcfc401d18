// The raw screen dump: cells of two bytes, character then attribute, rows of
// 80 unless a SAUCE record gives another width.
#include <string>

#include "tools/picture/Formats.h"
#include "tools/picture/KeptDetails.h"
#include "tools/picture/SauceDescription.h"

namespace morrowg1::picture {

namespace {

constexpr int kDefaultColumns = 80;
constexpr std::size_t kCellBytes = 2;
// The largest value of the file type byte, which makes 510 columns the widest dump.
constexpr int kLargestHalfWidth = 255;

// SAUCE keeps the width of binary text halved, in its file type byte.
int columnsOf(const std::optional<SauceRecord>& sauce) {
    // A file type of 40 means 80 columns, and 80 means 160. A zero would give no columns at all
    // and a division by zero in the caller, so it falls back to the default, as does a record for
    // another kind of data.
    if (sauce && sauce->dataType == static_cast<std::uint8_t>(SauceDataType::binaryText) &&
        sauce->fileType != 0) {
        return sauce->fileType * 2;
    }
    return kDefaultColumns;
}

}  // namespace

// The SAUCE record is split off first, so that its bytes are not taken for cells. An odd byte at
// the end makes no cell; it only leads to the warning below.
ReadResult readBinaryText(ByteView file) {
    const SauceSplit split = splitSauce(file);
    const ByteView content = split.content;
    const std::size_t cellCount = content.size() / kCellBytes;
    if (cellCount == 0) {
        return FormatFailure{"the file holds no cells"};
    }
    if (cellCount > kMaximumCells) {
        return FormatFailure{"the file holds " + std::to_string(cellCount) +
                             " cells, more than the " + std::to_string(kMaximumCells) +
                             " this tool takes"};
    }
    const int columns = columnsOf(split.sauce);
    // Rounded up, so that a broken last row still gets its place: at 80 columns 2000 cells make 25
    // rows and 2001 make 26.
    const auto rows = static_cast<int>((cellCount + columns - 1) / columns);
    PictureReading reading{blankPicture(columns, rows), {}};
    // Cells run on from row to row without a gap. Those past the end of the file keep the blank
    // that blankPicture gave them.
    for (std::size_t index = 0; index < cellCount; ++index) {
        reading.picture.cells[index] = {content[index * kCellBytes],
                                        content[index * kCellBytes + 1]};
    }
    if (cellCount % columns != 0 || content.size() % kCellBytes != 0) {
        reading.warnings.push_back("the last row is not whole; the rest of it is blank");
    }
    reading.picture.iceColours = split.sauce && split.sauce->iceColours;
    reading.picture.sauce = split.sauce;
    return reading;
}

WriteResult writeBinaryText(const Picture& picture) {
    // SAUCE can only give an even width, halved in one byte.
    const int columns = picture.width + picture.width % 2;
    if (columns / 2 > kLargestHalfWidth) {
        return FormatFailure{"the picture is " + std::to_string(picture.width) +
                             " columns wide; SAUCE gives a raw dump at most " +
                             std::to_string(2 * kLargestHalfWidth) + " columns"};
    }
    PictureWriting writing{{}, detailsNotKept(picture)};
    if (columns != picture.width) {
        writing.warnings.push_back("the picture is " + std::to_string(picture.width) +
                                   " columns wide; a blank column makes the width even");
    }
    writing.bytes.reserve(static_cast<std::size_t>(columns) * picture.height * kCellBytes);
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The added column, as in a picture 81 wide written as 82, lies outside the picture
            // and must not be read from it.
            const ScreenCell cell = column < picture.width ? picture.cell(row, column) : kBlankCell;
            writing.bytes.push_back(cell.character);
            writing.bytes.push_back(cell.attribute);
        }
    }
    // The plain 80-column dump needs no record to be read back as it was.
    if (carriesDescription(picture.sauce) || columns != kDefaultColumns || picture.iceColours) {
        // Without the record another width would be read back as 80 columns, and the iCE flag
        // would be lost. The height needs no field, since the reader works it out from the number
        // of cells.
        appendSauce(writing.bytes, describeForSauce(picture, SauceDataType::binaryText,
                                                    static_cast<std::uint8_t>(columns / 2), 0, 0));
    }
    return writing;
}

}  // namespace morrowg1::picture
