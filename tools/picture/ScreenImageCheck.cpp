/*
 * Judges a screen image file in two stages. checkScreenImage first makes sure that the header and
 * all the data it promises are there, and stops with a failure if not. After that the file counts
 * as loadable, and the note functions each look at one aspect and append sentences to the
 * oddities, in the order they are called.
 */
#include "tools/picture/ScreenImageCheck.h"

#include <algorithm>
#include <cstdio>

#include "console/page/PageLayout.h"
#include "tools/picture/ImageFile.h"
#include "tools/picture/Sauce.h"

namespace morrowg1::picture {

namespace {

using console::kPageBytes;
using console::ScreenImageHeader;

// `digits` is a least width filled with zeros, so 0xA in two digits is "0A". The buffer takes
// seven digits and the NUL.
std::string hexadecimal(unsigned value, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Segment:offset, as a PC debugger writes it.
std::string address(unsigned segment, unsigned offset) {
    return hexadecimal(segment, 4) + ":" + hexadecimal(offset, 4);
}

// The count picks the wording, and callers may put the verb in it: 1 gives "1 cell has", 0 or 2
// the plural.
std::string plural(std::size_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

void noteHeader(const ScreenImageHeader& header, ImageCheck& check) {
    if (header.marker() != console::kScreenImageMarker) {
        check.oddities.push_back("the marker is 0x" + hexadecimal(header.marker(), 2) + ", not 0x" +
                                 hexadecimal(console::kScreenImageMarker, 2));
    }
    // Segment and offset are compared separately, so another pair that names the same memory is
    // still reported.
    if (header.segment() != console::kColourTextSegment ||
        header.offset() != console::kColourTextOffset) {
        check.oddities.push_back("it was saved from " + address(header.segment(), header.offset()) +
                                 ", not from the colour text page at " +
                                 address(console::kColourTextSegment, console::kColourTextOffset));
    }
}

// A length equal to the page adds nothing. An odd length is rounded up to cells, because a lone
// character byte still changes its cell: 3 bytes touch (3 + 1) / 2 = 2 cells.
void noteLength(std::size_t length, ImageCheck& check) {
    if (length < kPageBytes) {
        check.oddities.push_back("the length is " + std::to_string(length) +
                                 ", not 4000: only the first " +
                                 plural((length + 1) / 2, "cell", "cells") +
                                 " of the page change, the rest keeps what it showed");
    } else if (length > kPageBytes) {
        check.oddities.push_back("the length is " + std::to_string(length) + ", not 4000: the " +
                                 plural(length - kPageBytes, "byte", "bytes") +
                                 " past the page are dropped");
    }
}

void noteBlinkingCells(ByteView data, ImageCheck& check) {
    std::size_t blinking = 0;
    // Bytes past the page are not shown, so their blink bits do not count.
    const std::size_t pageData = std::min(data.size(), kPageBytes);
    // Attributes are the odd bytes, after each cell's character. With an odd length the last
    // character has no attribute here and is passed over.
    for (std::size_t attribute = 1; attribute < pageData; attribute += 2) {
        blinking += console::blinks(data[attribute]) ? 1 : 0;
    }
    if (blinking > 0) {
        check.oddities.push_back(plural(blinking, "cell has", "cells have") +
                                 " the blink bit set: they blink in the program");
    }
}

void noteTrailingBytes(ByteView file, std::size_t dataEnd, ImageCheck& check) {
    if (file.size() == dataEnd) {
        return;
    }
    const SauceSplit split = splitSauce(file);
    // The content must reach the end of the data. If it stops short, the record found lies partly
    // or wholly within the data, and the bytes after the data are reported as plain trailing ones.
    if (split.sauce && split.content.size() >= dataEnd) {
        // splitSauce has already taken off one end-of-file byte; a second one directly after the
        // data is let pass as well.
        if (split.content.size() > dataEnd + 1 ||
            (split.content.size() == dataEnd + 1 && split.content.back() != kEndOfFileByte)) {
            check.oddities.push_back("other bytes lie between the data and its SAUCE record");
        }
        return;
    }
    check.oddities.push_back(plural(file.size() - dataEnd, "byte follows", "bytes follow") +
                             " the data; the program does not read them");
}

}  // namespace

ImageCheck checkScreenImage(ByteView file) {
    ImageCheck check;
    // The header is read only once the file is known to be long enough for it.
    if (file.size() < ScreenImageHeader::kSize) {
        check.failure = "it is a short file: " + plural(file.size(), "byte", "bytes") +
                        ", fewer than the " + std::to_string(ScreenImageHeader::kSize) +
                        "-byte header";
        return check;
    }
    const auto header = ScreenImageHeader::of(file);
    const std::size_t length = header.length();
    const std::size_t present = file.size() - ScreenImageHeader::kSize;
    // Only too few bytes are a failure; extra ones are left to noteTrailingBytes. This check also
    // keeps the subspan below within the file.
    if (present < length) {
        check.failure = "it is a short file: the header gives " + std::to_string(length) +
                        " data bytes but only " + std::to_string(present) + " follow";
        return check;
    }
    check.loads = true;
    noteHeader(header, check);
    noteLength(length, check);
    noteBlinkingCells(file.subspan(ScreenImageHeader::kSize, length), check);
    noteTrailingBytes(file, ScreenImageHeader::kSize + length, check);
    return check;
}

}  // namespace morrowg1::picture
