// Any file content as a screen image: the load succeeds exactly when the file
// holds the header and the length it names, puts the data bytes it read
// (up to the page's end) into the page and nothing else, reports "Bad file
// mode" otherwise, and leaves no file open.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>

#include "console/errors/ErrorTexts.h"
#include "console/images/ScreenImage.h"
#include "console/images/ScreenImageFormat.h"
#include "console/page/PageListener.h"
#include "console/page/TextScreen.h"
#include "fuzz/FuzzCheck.h"
#include "platform/PosixPictureSource.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/ThrowingStop.h"

namespace {

using namespace morrowg1::console;
using morrowg1::fuzz::require;

// One folder per process, so parallel fuzzing jobs do not share the file.
const std::filesystem::path& imageFile() {
    static const TemporaryDirectory directory;
    static const std::filesystem::path file = directory.path() / "zor1.bin";
    return file;
}

void writeImageFile(std::span<const std::uint8_t> content) {
    writeFile(imageFile(), content);
    std::error_code error;
    require(std::filesystem::file_size(imageFile(), error) == content.size() && !error,
            "the image file could not be written");
}

// The lowest free descriptor: the same before and after a load that closed
// everything it opened.
int lowestFreeDescriptor() {
    const int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(descriptor);
    return descriptor;
}

// Every page byte distinct from its neighbours, so a byte written where it
// should not be shows.
PageBytes earlierPage() {
    PageBytes page{};
    for (std::size_t index = 0; index < page.size(); ++index) {
        page[index] = static_cast<std::uint8_t>(index * 7 + 3);
    }
    return page;
}

std::size_t lengthField(std::span<const std::uint8_t> file) {
    return ScreenImageHeader::of(file).length();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    writeImageFile(file);

    ThrowingStop errorStop;
    NoPageListener listener;
    TextScreen screen(errorStop, listener);
    const PageBytes before = earlierPage();
    screen.writePageBytes(0, before);

    const int freeBefore = lowestFreeDescriptor();
    std::optional<int> errorNumber;
    try {
        morrowg1::platform::PosixPictureSource pictures;
        loadScreenImage(screen, pictures, errorStop, imageFile().string());
    } catch (const StopCalled& stop) {
        errorNumber = stop.errorNumber;
    }
    require(lowestFreeDescriptor() == freeBefore, "the load left a file open");

    const bool hasHeader = size >= ScreenImageHeader::kSize;
    const std::span<const std::uint8_t> dataBytes =
        hasHeader ? file.subspan(ScreenImageHeader::kSize) : file.first(0);
    const bool complete = hasHeader && dataBytes.size() >= lengthField(file);
    require(errorNumber == (complete ? std::nullopt : std::optional(kBadFileMode)),
            "the load's outcome does not follow from the file's size and length field");

    const std::size_t loaded =
        hasHeader ? std::min({dataBytes.size(), lengthField(file), kPageBytes}) : 0;
    const PageBytes& page = screen.page();
    require(std::equal(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(loaded),
                       dataBytes.begin()),
            "the page does not hold the data bytes read");
    require(std::equal(page.begin() + static_cast<std::ptrdiff_t>(loaded), page.end(),
                       before.begin() + static_cast<std::ptrdiff_t>(loaded)),
            "page bytes past the data read changed");
    return 0;
}
