// A terminal emulator in memory (libvterm) for tests that check what a person
// would see: feed it the program's bytes, then read back cells, colours, the
// cursor and whatever the terminal would answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/page/Palette.h"

struct VTerm;
struct VTermScreen;

namespace morrowg1::console {

struct TerminalCell {
    // U+0020 for a cell nothing was ever written to.
    char32_t glyph = U' ';
    Rgb foreground;
    Rgb background;
    // The palette slot when the colour was given as one (SGR 30-37, 90-97,
    // 40-47, 38;5 and 48;5); empty for a direct RGB colour or the terminal's
    // default.
    std::optional<std::uint8_t> foregroundIndex;
    std::optional<std::uint8_t> backgroundIndex;
    bool blink = false;
    // What a shell may leave set and the program never sets: seen here, a
    // leftover one is caught.
    bool bold = false;
    bool underline = false;
    bool reverse = false;

    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

struct TerminalCursor {
    int row = 1;     // from 1
    int column = 1;  // from 1
    friend bool operator==(const TerminalCursor&, const TerminalCursor&) = default;
};

class VirtualTerminal {
  public:
    VirtualTerminal(int rows = 25, int columns = 80);
    ~VirtualTerminal();
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    void feed(std::string_view bytes);

    // Rows and columns count from 1.
    TerminalCell cell(int row, int column) const;
    char32_t glyph(int row, int column) const { return cell(row, column).glyph; }
    // The row as UTF-8, never-written cells as spaces, trailing spaces dropped.
    std::string rowText(int row) const;

    bool cursorVisible() const { return cursorVisible_; }
    TerminalCursor cursor() const;

    // What the terminal would send back to the program (answers to queries
    // such as a cursor position report), taken out of its output buffer.
    // libvterm confirms 24-bit colour when asked (DECRQSS); as a terminal
    // that shows the colours its TERM names, it does not answer control
    // strings at all, unless told to.
    std::string takeAnswer();
    void answerControlStrings(bool answer) { answersControlStrings_ = answer; }

    // As a window resized: what fits stays where it was.
    void resize(int rows, int columns);

    int rows() const { return rows_; }
    int columns() const { return columns_; }

  private:
    static int onSetTerminalProperty(int property, void* value, void* self);

    int rows_;
    int columns_;
    VTerm* terminal_;
    VTermScreen* screen_;
    bool cursorVisible_ = true;
    bool answersControlStrings_ = false;
};

}  // namespace morrowg1::console
