// The module's entry: the page's script hands it the pictures it fetched,
// then runs the intro on a console whose display is the canvas, whose keys
// are the page's and whose clock is the browser's. The run ends through
// endRun, the page's way out (ProgramEnd.cpp).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>

#include "console/Console.h"
#include "console/images/PicturesInMemory.h"
#include "console/report/ErrorPrompt.h"
#include "intro/IntroSequence.h"
#include "program/ConsoleServices.h"
#include "web/BrowserClock.h"
#include "web/BrowserKeys.h"
#include "web/CanvasDisplay.h"

#define MORROWG1_EXPORT(name) __attribute__((export_name(#name)))

using morrowg1::console::PicturesInMemory;

namespace {

morrowg1::console::ConsoleParts partsInPage(morrowg1::console::Clock& clock,
                                            morrowg1::console::PictureSource& pictures) {
    auto keys = std::make_unique<morrowg1::web::BrowserKeys>();
    auto report = std::make_unique<morrowg1::console::ErrorPrompt>(*keys, clock);
    return {
        .makeDisplay =
            [&clock](morrowg1::console::TextScreen& page) {
                return std::make_unique<morrowg1::web::CanvasDisplay>(page, clock);
            },
        .keys = std::move(keys),
        .pictures = pictures,
        .errorReport = std::move(report),
    };
}

}  // namespace

extern "C" {

// Bytes for the script to write a name or a picture into.
MORROWG1_EXPORT(allocate) std::uint8_t* morrowg1_allocate(std::uint32_t size) {
    return static_cast<std::uint8_t*>(std::malloc(size));
}

MORROWG1_EXPORT(newPictures) PicturesInMemory* morrowg1_newPictures() {
    return new PicturesInMemory;
}

MORROWG1_EXPORT(addPicture)
void morrowg1_addPicture(PicturesInMemory* pictures, const char* name, std::uint32_t nameLength,
                         const std::uint8_t* bytes, std::uint32_t length) {
    pictures->add(std::string_view(name, nameLength), std::span(bytes, length));
}

// Never returns: the intro's end, or its error stop, ends the run.
MORROWG1_EXPORT(run) void morrowg1_run(PicturesInMemory* pictures) {
    morrowg1::web::BrowserClock clock;
    morrowg1::console::Console console(partsInPage(clock, *pictures));
    morrowg1::program::ConsoleServices services(console);
    morrowg1::intro::IntroSequence(console.screen(), console, services);
}
}
