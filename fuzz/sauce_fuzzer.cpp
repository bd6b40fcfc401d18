// Any bytes as a file that may end in a SAUCE record: the content is a front
// part of the file, and a record found and appended again to that content
// is found again the same.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "tools/picture/Sauce.h"

using morrowg1::fuzz::require;
namespace picture = morrowg1::picture;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const picture::ByteView file(data, size);
    const picture::SauceSplit split = picture::splitSauce(file);
    require(split.content.data() == file.data() && split.content.size() <= file.size(),
            "the content is not the front of the file");
    if (!split.sauce) {
        require(split.content.size() == file.size(), "a file without a record lost bytes");
        return 0;
    }
    picture::Bytes again(split.content.begin(), split.content.end());
    picture::appendSauce(again, *split.sauce);
    const picture::SauceSplit resplit = picture::splitSauce(again);
    require(resplit.sauce.has_value(), "an appended record is not found");
    require(resplit.content.size() == split.content.size(), "the content changed its length");
    require(*resplit.sauce == *split.sauce, "an appended record reads differently");
    return 0;
}
