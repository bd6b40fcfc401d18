// Runs a fuzz target's entry point once on every file named, or found under a
// folder named, on the command line: the seed corpus and every input that
// once broke the target stay tests in builds without libFuzzer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "tests/support/TemporaryDirectory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> inputsUnder(const std::filesystem::path& place) {
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_directory(place)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(place)) {
            if (entry.is_regular_file()) {
                inputs.push_back(entry.path());
            }
        }
    } else if (std::filesystem::exists(place)) {
        inputs.push_back(place);
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

}  // namespace

int main(int argumentCount, char** arguments) {
    std::size_t replayed = 0;
    for (int index = 1; index < argumentCount; ++index) {
        for (const auto& input : inputsUnder(arguments[index])) {
            std::fprintf(stderr, "%s\n", input.c_str());
            const std::vector<std::uint8_t> bytes = morrowg1::console::fileBytes(input);
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    std::fprintf(stderr, "replayed %zu inputs\n", replayed);
    // A target with no input at all would pass without testing anything.
    return replayed > 0 ? 0 : 1;
}
