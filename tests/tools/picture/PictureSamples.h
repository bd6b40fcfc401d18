// Pictures and files for the picture format tests, built in code: no art
// from elsewhere.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tests/support/TemporaryDirectory.h"
#include "tools/picture/Bytes.h"
#include "tools/picture/ImageFile.h"
#include "tools/picture/Picture.h"

namespace morrowg1::picture {

// An 80 x 25 page in which the codes and attributes vary from cell to cell,
// blinking cells included. `drawableInAnsi` leaves out the codes that ANSI
// text acts on instead of drawing them.
inline Picture samplePage(bool drawableInAnsi) {
    Picture picture = blankPicture(80, 25);
    for (std::size_t index = 0; index < picture.cells.size(); ++index) {
        auto character = static_cast<std::uint8_t>((index * 37 + 5) % 256);
        if (drawableInAnsi && character < 32) {
            character = static_cast<std::uint8_t>(character + 64);
        }
        // Runs of one attribute, as drawings have, and every attribute.
        const auto attribute = static_cast<std::uint8_t>((index / 7 * 23 + index / 2000) % 256);
        picture.cells[index] = {character, attribute};
    }
    return picture;
}

inline Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// The page a screen image file holds; when it holds none the test fails,
// naming the file, and goes on with a blank page.
inline PageBytes pageOfImageFile(const std::filesystem::path& path) {
    const auto decoded = decodeScreenImage(console::fileBytes(path));
    if (const auto* error = std::get_if<std::string>(&decoded)) {
        ADD_FAILURE() << path << ": " << *error;
        return {};
    }
    return std::get<PageBytes>(decoded);
}

inline Picture pictureFrom(const ReadResult& result) {
    if (const auto* failure = std::get_if<FormatFailure>(&result)) {
        ADD_FAILURE() << "not read: " << failure->reason;
        return {};
    }
    return std::get<PictureReading>(result).picture;
}

inline Bytes bytesFrom(const WriteResult& result) {
    if (const auto* failure = std::get_if<FormatFailure>(&result)) {
        ADD_FAILURE() << "not written: " << failure->reason;
        return {};
    }
    return std::get<PictureWriting>(result).bytes;
}

// The first cell that differs, for a message that points at it.
inline std::string firstDifferentCell(const Picture& expected, const Picture& actual) {
    if (expected.width != actual.width || expected.height != actual.height) {
        return std::to_string(actual.width) + " x " + std::to_string(actual.height) +
               " instead of " + std::to_string(expected.width) + " x " +
               std::to_string(expected.height);
    }
    for (int row = 0; row < expected.height; ++row) {
        for (int column = 0; column < expected.width; ++column) {
            const ScreenCell want = expected.cell(row, column);
            const ScreenCell got = actual.cell(row, column);
            if (want != got) {
                return "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) +
                       ": " + std::to_string(got.character) + "/" + std::to_string(got.attribute) +
                       " instead of " + std::to_string(want.character) + "/" +
                       std::to_string(want.attribute);
            }
        }
    }
    return {};
}

// A SAUCE block laid out by hand, field by field at its offset: the
// end-of-file byte, the comment lines (64 bytes each) when there are any,
// and the 128-byte record.
struct HandMadeSauce {
    std::uint8_t dataType = 1;
    std::uint8_t fileType = 1;
    std::uint16_t width = 80;
    std::uint16_t lines = 25;
    std::uint8_t flags = 0;
    std::string title = "Title";
    std::string fontName = "IBM VGA";
    std::vector<std::string> comments = {};
    bool endOfFileByte = true;
};

inline void putText(Bytes& bytes, std::size_t offset, std::string_view text) {
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

inline void putWord(Bytes& bytes, std::size_t offset, std::uint16_t word) {
    bytes[offset] = static_cast<std::uint8_t>(word & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(word >> 8);
}

inline Bytes withSauce(Bytes content, const HandMadeSauce& sauce) {
    const auto contentSize = static_cast<std::uint32_t>(content.size());
    if (sauce.endOfFileByte) {
        content.push_back(0x1A);
    }
    if (!sauce.comments.empty()) {
        const Bytes id = bytesOf("COMNT");
        content.insert(content.end(), id.begin(), id.end());
        for (const std::string& comment : sauce.comments) {
            Bytes line(64, ' ');
            putText(line, 0, comment);
            content.insert(content.end(), line.begin(), line.end());
        }
    }
    Bytes record(128, ' ');
    putText(record, 0, "SAUCE00");
    putText(record, 7, sauce.title);
    putWord(record, 90, static_cast<std::uint16_t>(contentSize & 0xFFFF));
    putWord(record, 92, static_cast<std::uint16_t>(contentSize >> 16));
    record[94] = sauce.dataType;
    record[95] = sauce.fileType;
    putWord(record, 96, sauce.width);
    putWord(record, 98, sauce.lines);
    putWord(record, 100, 0);
    putWord(record, 102, 0);
    record[104] = static_cast<std::uint8_t>(sauce.comments.size());
    record[105] = sauce.flags;
    std::fill(record.begin() + 106, record.end(), std::uint8_t{0});
    putText(record, 106, sauce.fontName);
    content.insert(content.end(), record.begin(), record.end());
    return content;
}

}  // namespace morrowg1::picture
