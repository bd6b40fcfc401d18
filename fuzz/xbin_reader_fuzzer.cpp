// Any bytes as XBin: see PictureReaderCheck.h for what must hold.
#include <cstddef>
#include <cstdint>

#include "fuzz/PictureReaderCheck.h"
#include "tools/picture/Formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return morrowg1::fuzz::checkPictureReader(data, size, morrowg1::picture::readXBin,
                                              morrowg1::picture::writeXBin);
}
