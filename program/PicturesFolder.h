// Where the program reads its pictures. It always reads them from its
// current folder; an installed program, started in a folder that holds none
// of them, first moves into the folder its install put them in, found from
// the program's own place as the window's module is. So a folder of a
// person's own pictures shows those, a folder with some of them reports the
// missing one as it always did, and a build folder, which has no installed
// pictures beside it, reads the current folder whatever it holds.
#pragma once

#include <filesystem>
#include <optional>

namespace morrowg1::program {

// Whether the folder holds any of the intro's pictures, in any letter case.
bool holdsAnyPicture(const std::filesystem::path& folder);

// The folder to move into before the intro starts, if any: `installed`
// when it is a folder and `current` holds none of the pictures.
std::optional<std::filesystem::path> picturesFolderToEnter(const std::filesystem::path& current,
                                                           const std::filesystem::path& installed);

// The installed pictures' folder for the program at `programFile`.
std::filesystem::path installedPicturesFolder(const std::filesystem::path& programFile);

// Moves into the installed pictures' folder where picturesFolderToEnter
// says so. A program that cannot tell where it is, or cannot move, stays
// where it is, and reports a missing picture as it would anyway.
void enterPicturesFolder();

}  // namespace morrowg1::program
