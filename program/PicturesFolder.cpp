/*
 * Decides whether to change the current folder to the installed pictures, and does so before the
 * intro reads any. The decision is kept apart from the move, and file system errors come back as
 * codes, so a failed step leaves the folder unchanged.
 */
#include "program/PicturesFolder.h"

#include <algorithm>
#include <system_error>

#include "console/images/PictureNames.h"
#include "intro/IntroSequence.h"

namespace morrowg1::program {

namespace fs = std::filesystem;

namespace {

// The install's folder of pictures, from the folder of the program.
constexpr const char* kInstalledFromProgram = MORROWG1_PICTURES_FROM_PROGRAM;

bool isPictureName(const fs::path& name) {
    const std::string text = name.string();
    return std::any_of(
        intro::kPictureFiles.begin(), intro::kPictureFiles.end(),
        [&](std::string_view picture) { return console::sameNameIgnoringCase(text, picture); });
}

}  // namespace

bool holdsAnyPicture(const fs::path& folder) {
    std::error_code error;
    // A folder that cannot be opened or read further ends the loop and counts as holding no
    // picture.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (isPictureName(entry->path().filename())) {
            return true;
        }
    }
    return false;
}

std::optional<fs::path> picturesFolderToEnter(const fs::path& current, const fs::path& installed) {
    std::error_code error;
    if (!fs::is_directory(installed, error) || holdsAnyPicture(current)) {
        return std::nullopt;
    }
    return installed;
}

fs::path installedPicturesFolder(const fs::path& programFile) {
    // Worked out on the text of the path alone: with a constant of ../pics, /opt/bin/intro would
    // give /opt/pics.
    return (programFile.parent_path() / kInstalledFromProgram).lexically_normal();
}

void enterPicturesFolder() {
    std::error_code error;
    // The link names the running executable itself, however it was started.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return;
    }
    const fs::path current = fs::current_path(error);
    if (error) {
        return;
    }
    if (const auto folder = picturesFolderToEnter(current, installedPicturesFolder(program))) {
        fs::current_path(*folder, error);
    }
}

}  // namespace morrowg1::program
