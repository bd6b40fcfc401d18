// Any bytes as a picture in any format, then written in every format and read
// back: refused with a reason, or the same picture unless the writer says
// what it could not keep (the checks of PictureReaderCheck.h). The first
// byte picks the format the rest is read in.
#include <array>
#include <cstddef>
#include <cstdint>

#include "fuzz/PictureReaderCheck.h"
#include "tools/picture/Formats.h"

namespace {

using namespace morrowg1;

struct Format {
    fuzz::PictureReaderFunction read;
    fuzz::PictureWriterFunction write;
};

picture::WriteResult writeImage(const picture::Picture& page) {
    return picture::writeScreenImage(page);
}

picture::WriteResult writeSource(const picture::Picture& page) {
    return picture::writeArtSourceFile(page);
}

const std::array<Format, 5> kFormats = {{
    {picture::readAnsi, picture::writeAnsi},
    {picture::readBinaryText, picture::writeBinaryText},
    {picture::readXBin, picture::writeXBin},
    {picture::readScreenImage, writeImage},
    {picture::readArtSourceFile, writeSource},
}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const Format& from = kFormats[data[0] % kFormats.size()];
    picture::ReadResult reading;
    const picture::Picture* picture =
        fuzz::readPicture(from.read, picture::ByteView(data + 1, size - 1), reading);
    if (picture == nullptr) {
        return 0;
    }
    for (const Format& to : kFormats) {
        fuzz::checkRoundTrip(*picture, to.read, to.write);
    }
    return 0;
}
