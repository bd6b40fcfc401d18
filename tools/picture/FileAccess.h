// Whole files read in, with the system's reason when they cannot be.
#pragma once

#include <string>
#include <variant>

#include "tools/picture/Bytes.h"

namespace morrowg1::picture {

// The file's bytes, or why they cannot be read ("No such file or directory").
std::variant<Bytes, std::string> readWholeFile(const std::string& path);

}  // namespace morrowg1::picture
