// Any bytes as a raw screen dump: refused with a reason, or a picture whose
// cells match its size, no larger than a reader may make, that fits the page
// and, written in the same format and read back, is the same picture unless the
// writer says what it could not keep (the checks of PictureReaderCheck.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/PictureReaderCheck.h"
#include "tools/picture/Formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return morrowg1::fuzz::checkPictureReader(data, size, morrowg1::picture::readBinaryText,
                                              morrowg1::picture::writeBinaryText);
}
