/*
 * Wraps libvterm as a terminal whose screen a test can read. Bytes fed in update the screen, from
 * which cells, row text and the cursor are read with rows and columns counted from 1. Replies the
 * terminal makes to queries gather inside libvterm until they are taken. Cursor visibility is the
 * exception: it arrives through a callback and is kept in the object.
 */
#include "tests/support/VirtualTerminal.h"

#include <vterm.h>

#include <array>

#include "console/page/Utf8.h"

namespace morrowg1::console {

namespace {

// The colour is taken by value because libvterm converts it in place; the caller's copy keeps its
// palette index.
Rgb rgbOf(const VTermScreen* screen, VTermColor colour) {
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return Rgb{colour.rgb.red, colour.rgb.green, colour.rgb.blue};
}

std::optional<std::uint8_t> indexOf(const VTermColor& colour, bool isDefault) {
    // A default colour has no index of its own, even where its RGB value equals a palette entry.
    if (isDefault || !VTERM_COLOR_IS_INDEXED(&colour)) {
        return std::nullopt;
    }
    return colour.indexed.idx;
}

}  // namespace

VirtualTerminal::VirtualTerminal(int rows, int columns)
    : rows_(rows), columns_(columns), terminal_(vterm_new(rows, columns)) {
    vterm_set_utf8(terminal_, 1);
    screen_ = vterm_obtain_screen(terminal_);
    // Static because libvterm keeps the pointer to the table rather than a copy.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks table{};
        table.settermprop = [](VTermProp property, VTermValue* value, void* self) {
            return onSetTerminalProperty(property, value, self);
        };
        return table;
    }();
    // Registered before the reset, so that the properties the reset sets are reported to this
    // object too.
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);
}

VirtualTerminal::~VirtualTerminal() {
    // Frees the screen as well, which belongs to the terminal.
    vterm_free(terminal_);
}

int VirtualTerminal::onSetTerminalProperty(int property, void* value, void* self) {
    if (property == VTERM_PROP_CURSORVISIBLE) {
        static_cast<VirtualTerminal*>(self)->cursorVisible_ =
            static_cast<VTermValue*>(value)->boolean != 0;
    }
    return 1;
}

void VirtualTerminal::feed(std::string_view bytes) {
    vterm_input_write(terminal_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

void VirtualTerminal::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(terminal_, rows, columns);
    vterm_screen_flush_damage(screen_);
}

TerminalCell VirtualTerminal::cell(int row, int column) const {
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
    TerminalCell result;
    // A cell never written holds 0 and reads as a space. Only the first code point is kept,
    // without combining marks.
    result.glyph = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
    result.foreground = rgbOf(screen_, raw.fg);
    result.background = rgbOf(screen_, raw.bg);
    result.foregroundIndex = indexOf(raw.fg, VTERM_COLOR_IS_DEFAULT_FG(&raw.fg));
    result.backgroundIndex = indexOf(raw.bg, VTERM_COLOR_IS_DEFAULT_BG(&raw.bg));
    result.blink = raw.attrs.blink != 0;
    result.bold = raw.attrs.bold != 0;
    result.underline = raw.attrs.underline != 0;
    // Reported as a flag only; the foreground and background above are not swapped for it.
    result.reverse = raw.attrs.reverse != 0;
    return result;
}

std::string VirtualTerminal::rowText(int row) const {
    std::string text;
    std::size_t lastNonBlank = 0;
    for (int column = 1; column <= columns_; ++column) {
        const char32_t glyph = cell(row, column).glyph;
        appendUtf8(text, glyph);
        if (glyph != U' ') {
            // A length in bytes, not columns: "A", a space and U+2591 make 1 + 1 + 3 = 5, and the
            // cut there drops only trailing blanks.
            lastNonBlank = text.size();
        }
    }
    text.resize(lastNonBlank);
    return text;
}

TerminalCursor VirtualTerminal::cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
    return TerminalCursor{position.row + 1, position.col + 1};
}

std::string VirtualTerminal::takeAnswer() {
    std::string answer;
    std::array<char, 256> buffer{};
    // Reading removes the bytes from libvterm, so each answer is taken once; longer ones come in
    // pieces of up to 256 bytes.
    while (const std::size_t count = vterm_output_read(terminal_, buffer.data(), buffer.size())) {
        answer.append(buffer.data(), count);
    }
    if (!answersControlStrings_) {
        // DCS ... ST, whole.
        for (std::size_t start = answer.find("\x1bP"); start != std::string::npos;
             start = answer.find("\x1bP", start)) {
            // With the start at 5 and the terminator at 12, nine bytes go, including the two of
            // the terminator. An unterminated string goes to the end. The next search resumes at
            // the same index, where the following text has moved up.
            const std::size_t end = answer.find("\x1b\\", start + 2);
            answer.erase(start, end == std::string::npos ? std::string::npos : end + 2 - start);
        }
    }
    return answer;
}

}  // namespace morrowg1::console
