// Names each case of a parameterised test after its own `name`, so that a
// failure says which row of the table it was.
#pragma once

#include <string>

namespace morrowg1::console {

inline constexpr auto caseName = [](const auto& testCase) {
    return std::string(testCase.param.name);
};

}  // namespace morrowg1::console
