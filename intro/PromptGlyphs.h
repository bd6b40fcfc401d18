// The prompt as 25 one-character strings, slots 1 to 25, so that each glyph
// can be printed in a colour of its own.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace morrowg1::intro {

inline constexpr int kPromptGlyphCount = 25;

// "Press any key to continue", one item per slot.
inline constexpr std::array<std::string_view, kPromptGlyphCount> kPromptGlyphList = {
    "P", "r", "e", "s", "s", " ", "a", "n", "y", " ", "k", "e", "y",
    " ", "t", "o", " ", "c", "o", "n", "t", "i", "n", "u", "e",
};

class PromptGlyphs {
  public:
    // Empty strings until filled, so a slot printed early prints nothing.
    const std::string& glyph(int slot) const {
        return slots_.at(static_cast<std::size_t>(slot - 1));
    }

    void fill() {
        for (int slot = 1; slot <= kPromptGlyphCount; ++slot) {
            slots_.at(static_cast<std::size_t>(slot - 1)) =
                kPromptGlyphList.at(static_cast<std::size_t>(slot - 1));
        }
    }

  private:
    std::array<std::string, kPromptGlyphCount> slots_{};
};

}  // namespace morrowg1::intro
