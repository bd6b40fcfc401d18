// The picture formats the tool knows, each a pure function from a file's
// bytes to a picture and from a picture to a file's bytes.
#pragma once

#include "tools/picture/Bytes.h"
#include "tools/picture/Picture.h"

namespace morrowg1::picture {

// The program's own screen image file: a 7-byte header, then the page.
ReadResult readScreenImage(ByteView file);
PictureWriting writeScreenImage(const Picture& picture);
// The editable art source of the program's pictures.
ReadResult readArtSourceFile(ByteView file);
PictureWriting writeArtSourceFile(const Picture& picture);
// ANSI art, read and written at most this wide.
inline constexpr int kWidestAnsi = 4096;
ReadResult readAnsi(ByteView file);
WriteResult writeAnsi(const Picture& picture);
// The raw screen dump.
ReadResult readBinaryText(ByteView file);
WriteResult writeBinaryText(const Picture& picture);
// XBin.
ReadResult readXBin(ByteView file);
WriteResult writeXBin(const Picture& picture);

}  // namespace morrowg1::picture
