// What every picture format reader must do with any bytes at all: refuse
// them with a reason, or give a picture whose cells match its size, no
// larger than any reader may make; the picture fits the page, and written in
// the same format it reads back the same, or the writer says why not.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "fuzz/FuzzCheck.h"
#include "tools/picture/Bytes.h"
#include "tools/picture/PageFitting.h"
#include "tools/picture/Picture.h"

namespace morrowg1::fuzz {

using PictureReaderFunction = picture::ReadResult (*)(picture::ByteView file);
using PictureWriterFunction = picture::WriteResult (*)(const picture::Picture& picture);

inline const picture::Picture* readPicture(PictureReaderFunction read, picture::ByteView file,
                                           picture::ReadResult& result) {
    result = read(file);
    if (const auto* failure = std::get_if<picture::FormatFailure>(&result)) {
        require(!failure->reason.empty(), "a refused file gets no reason");
        return nullptr;
    }
    const picture::Picture& found = std::get<picture::PictureReading>(result).picture;
    require(found.width >= 0 && found.height >= 0, "a picture of negative size");
    require(found.cells.size() ==
                static_cast<std::size_t>(found.width) * static_cast<std::size_t>(found.height),
            "the cells do not match the picture's size");
    require(found.cells.size() <= picture::kMaximumCells, "a picture past the largest allowed");
    require(found.exactColours.empty() || found.exactColours.size() == found.cells.size(),
            "the exact colours do not match the cells");
    return &found;
}

// The iCE flag matters only where a cell has bit 7 set.
inline bool hasBrightBackgrounds(const picture::Picture& picture) {
    return picture.iceColours &&
           std::any_of(picture.cells.begin(), picture.cells.end(), [](picture::ScreenCell cell) {
               return (cell.attribute & picture::kHighBit) != 0;
           });
}

inline bool samePicture(const picture::Picture& first, const picture::Picture& second) {
    return first.width == second.width && first.height == second.height &&
           first.cells == second.cells &&
           hasBrightBackgrounds(first) == hasBrightBackgrounds(second) &&
           first.exactColours == second.exactColours && first.palette == second.palette &&
           first.font == second.font;
}

// Written in a format: refused with a reason, or read back as the same
// picture unless the writer said what it could not keep; and what came back
// is written and read again unchanged.
inline void checkRoundTrip(const picture::Picture& picture, PictureReaderFunction read,
                           PictureWriterFunction write) {
    const picture::WriteResult written = write(picture);
    if (const auto* failure = std::get_if<picture::FormatFailure>(&written)) {
        require(!failure->reason.empty(), "a refused picture gets no reason");
        return;
    }
    const picture::PictureWriting& writing = std::get<picture::PictureWriting>(written);
    picture::ReadResult second;
    const picture::Picture* again = readPicture(read, writing.bytes, second);
    require(again != nullptr, "a written picture does not read back");
    require(!writing.warnings.empty() || samePicture(picture, *again),
            "a picture written without a warning comes back changed");
    const picture::WriteResult rewritten = write(*again);
    const auto* rewriting = std::get_if<picture::PictureWriting>(&rewritten);
    require(rewriting != nullptr, "a picture read back cannot be written again");
    picture::ReadResult third;
    const picture::Picture* stable = readPicture(read, rewriting->bytes, third);
    require(stable != nullptr && samePicture(*again, *stable),
            "a picture written and read again changes");
}

inline int checkPictureReader(const std::uint8_t* data, std::size_t size,
                              PictureReaderFunction read, PictureWriterFunction write) {
    picture::ReadResult first;
    const picture::Picture* picture = readPicture(read, picture::ByteView(data, size), first);
    if (picture == nullptr) {
        return 0;
    }
    picture::fitToPage(*picture);
    checkRoundTrip(*picture, read, write);
    return 0;
}

}  // namespace morrowg1::fuzz
