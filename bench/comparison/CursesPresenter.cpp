/*
 * Runs ncurses on the slave end of a pseudo-terminal and returns what comes out at the master end.
 * The constructor sets up the terminal and starts a thread that collects the output in received_.
 * frame writes changed cells into the window, refreshes, and calls drain, which sends a mark and
 * waits until the thread has received it. mutex_ guards received_ and masterClosed_, the state the
 * two threads share. setUp has to be called before the first frame, or the start-up bytes would be
 * counted with it.
 */
#include "bench/comparison/CursesPresenter.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#ifndef NCURSES_WIDECHAR
// Must come before curses.h, which declares the wide-character calls used below, such as setcchar,
// only with it.
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#include "console/page/Cp437.h"
#include "console/page/Palette.h"

namespace morrowg1::bench {

namespace {

// An OSC string ncurses never sends.
constexpr std::string_view kFrameEnd = "\x1b]frame-end\x07";
constexpr std::chrono::seconds kPatience{5};

// One pair for every foreground on every background, numbered from 1: pair
// 0 is the terminal's default colours.
int pairOf(console::Attribute attribute) {
    // Bit 7 is ignored, so 0x1E and 0x9E both use pair 31, and the pairs run from 1 to 128.
    return 1 + (attribute & 0x7F);
}

int colourNumber(console::ColourIndex colour, console::ColourMode colourMode) {
    switch (colourMode) {
        case console::ColourMode::TrueColour: {
            const console::Rgb rgb = console::paletteRgb(colour);
            // Packed as 0xRRGGBB: red 170, green 85, blue 0 give 0xAA5500.
            return rgb.red << 16 | rgb.green << 8 | rgb.blue;
        }
        case console::ColourMode::Indexed256:
            return console::xterm256ColourOf(colour);
        case console::ColourMode::Standard16:
            return console::ansiColourOf(colour);
    }
    return 0;
}

}  // namespace

std::string cursesVersion() {
    return curses_version();
}

CursesPresenter::CursesPresenter(console::ColourMode colourMode, const std::string& terminalType)
    : colourMode_(colourMode) {
    winsize size{};
    size.ws_row = console::kPageRows;
    size.ws_col = console::kPageColumns;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    termios modes{};
    tcgetattr(slave_, &modes);
    // Raw mode stops the line discipline from altering the output, such as turning LF into CR LF,
    // which would change the byte counts.
    cfmakeraw(&modes);
    tcsetattr(slave_, TCSANOW, &modes);
    // Wide characters reach the terminal as UTF-8 only in a UTF-8 locale.
    std::setlocale(LC_ALL, "C.UTF-8");
    output_ = fdopen(slave_, "w");
    // A duplicate descriptor, so that each stream can be closed on its own.
    input_ = fdopen(dup(slave_), "r");
    screen_ = newterm(terminalType.c_str(), output_, input_);
    if (screen_ == nullptr) {
        throw std::runtime_error("ncurses does not know " + terminalType);
    }
    set_term(screen_);
    raw();
    noecho();
    nonl();
    // Lets ncurses leave the cursor wherever the update ends, which saves a final move.
    leaveok(stdscr, TRUE);
    // Without this ncurses may look for pending input and put off part of an update.
    typeahead(-1);
    curs_set(0);
    start_color();
    initialiseColourPairs();
    reader_ = std::thread([this] { readMaster(); });
}

// The order matters: ncurses still writes through output_ in endwin, both streams must be closed
// before the reader's read can end, and the master is closed only after the reader has stopped
// using it.
CursesPresenter::~CursesPresenter() {
    if (screen_ != nullptr) {
        set_term(screen_);
        endwin();
        delscreen(screen_);
    }
    if (output_ != nullptr) {
        std::fclose(output_);
    }
    if (input_ != nullptr) {
        std::fclose(input_);
    }
    // With the slave end closed the reader's read ends.
    if (reader_.joinable()) {
        reader_.join();
    }
    if (master_ >= 0) {
        close(master_);
    }
}

void CursesPresenter::initialiseColourPairs() {
    for (int attribute = 0; attribute < 128; ++attribute) {
        const auto colours = static_cast<console::Attribute>(attribute);
        // The extended call takes int colours; packed RGB values do not fit the short ones of
        // init_pair.
        init_extended_pair(pairOf(colours),
                           colourNumber(console::foregroundOf(colours), colourMode_),
                           colourNumber(console::backgroundOf(colours), colourMode_));
    }
}

std::string CursesPresenter::setUp() {
    return drain();
}

std::string CursesPresenter::frame(const console::PageBytes& page) {
    set_term(screen_);
    for (std::size_t index = 0; index < console::kCellCount; ++index) {
        const console::ScreenCell cell = console::cellAt(page, index);
        if (previous_ && console::cellAt(*previous_, index) == cell) {
            continue;
        }
        const std::array<wchar_t, 2> glyph{
            static_cast<wchar_t>(console::cp437ToUnicode(cell.character)), L'\0'};
        int pair = pairOf(cell.attribute);
        cchar_t shown{};
        // The pair goes in through the last argument, a pointer to int, which ncurses uses in
        // place of the short pair argument.
        setcchar(&shown, glyph.data(), A_NORMAL, 0, &pair);
        mvwadd_wch(stdscr, static_cast<int>(index) / console::kPageColumns,
                   static_cast<int>(index) % console::kPageColumns, &shown);
    }
    previous_ = page;
    wnoutrefresh(stdscr);
    doupdate();
    return drain();
}

// Read all the time: a pseudo-terminal holds only a few kilobytes, and a
// picture's frame is larger.
void CursesPresenter::readMaster() {
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t count = read(master_, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Locked only after the read, so a blocked read never keeps drain from the buffer.
        const std::lock_guard lock(mutex_);
        if (count <= 0) {
            masterClosed_ = true;
            arrived_.notify_all();
            return;
        }
        received_.append(buffer.data(), static_cast<std::size_t>(count));
        arrived_.notify_all();
    }
}

// ncurses has written the frame by the time doupdate returns; the mark
// written after it tells where it ends at the other side.
std::string CursesPresenter::drain() {
    if (write(slave_, kFrameEnd.data(), kFrameEnd.size()) !=
        static_cast<ssize_t>(kFrameEnd.size())) {
        throw std::runtime_error("the pseudo-terminal took no mark");
    }
    std::unique_lock lock(mutex_);
    // Also wakes when the reader has stopped, so a closed terminal fails at once instead of after
    // the full wait.
    const bool marked = arrived_.wait_for(lock, kPatience, [this] {
        return masterClosed_ || received_.find(kFrameEnd) != std::string::npos;
    });
    const std::size_t end = received_.find(kFrameEnd);
    if (!marked || end == std::string::npos) {
        throw std::runtime_error("ncurses's frame never arrived");
    }
    std::string bytes = received_.substr(0, end);
    // The mark is removed too, or the next drain would find it and return too early.
    received_.erase(0, end + kFrameEnd.size());
    return bytes;
}

}  // namespace morrowg1::bench
