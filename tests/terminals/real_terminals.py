#!/usr/bin/env python3
"""The intro in real terminal emulators on an X server in memory, as people
set them up: xterm, rxvt-unicode and tmux inside xterm, each with the TERM it
sets itself and with TERM=xterm-256color forced. Every stage's screenshot is
compared with the page cell by cell: the background and the ink of each
cell, in the terminal's own palette, which is read from the screenshot
itself (the colour most cells of one PC colour show). At 80 x 25 the five
pages; started at 80 x 24 the notice, then the page once the window grows;
and a shrink and grow on the first story page; and xterm larger than the
page, full of the shell's output, blank around the page from the title on.

    real_terminals.py BUILD_DIR

Skipped, with a message and exit status 0, where Xvfb, xdotool, xwd or a
terminal is missing. The expected pages come from morrowg1-intro-snapshot.
REAL_TERMINALS_ONLY=xterm (or rxvt-unicode, or "tmux in xterm") runs one
terminal; REAL_TERMINALS_SCREENSHOTS=FOLDER keeps an xwd screenshot of each
failure there.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

CELL_WIDTH, CELL_HEIGHT = 6, 13
FONT = "-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso10646-1"
COLUMNS, ROWS = 80, 25
DISPLAY = None  # the X server's, once it has started
STAGE_DEADLINE = 10.0
# The prompt the shimmer prints on row 23 while the title and the credits
# wait; the snapshot holds the page before it.
PROMPT_ROW, PROMPT_LENGTH = 23, 25
SHIMMER_WAITS = (1, 5)
# The story pages print in the colour the shimmer left set when the key came,
# so their text may show in any one colour, the same for every letter.
STORY_WAITS = (2, 3)
STORY_ROWS, STORY_COLUMNS = range(12, 24), range(28, 56)
BLANK_CODES = (0, 32, 255)
FULL_BLOCK = 0xDB

NOTICE = {12: (23, "The intro needs a window of 80 x 25."), 13: (31, "This one is 80 x 24.")}


def missing_tools():
    tools = ["Xvfb", "xdotool", "xwd", "xterm", "urxvt", "tmux"]
    return [tool for tool in tools if shutil.which(tool) is None]


# ---- Screenshots ----------------------------------------------------------


def screenshot(width, height):
    """The top-left width x height pixels of the screen, as rows of RGB triples."""
    data = subprocess.run(["xwd", "-root", "-silent"], check=True, capture_output=True,
                          env=dict(os.environ, DISPLAY=DISPLAY)).stdout
    fields = struct.unpack(">25I", data[:100])
    header_size, bits_per_pixel, bytes_per_line = fields[0], fields[11], fields[12]
    byte_order, colour_count = fields[7], fields[19]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    if bits_per_pixel != 32:
        raise RuntimeError(f"xwd: {bits_per_pixel} bits a pixel")
    offset = header_size + colour_count * 12
    order = "<" if byte_order == 0 else ">"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = (shift(red_mask), shift(green_mask), shift(blue_mask))
    rows = []
    for y in range(height):
        start = offset + y * bytes_per_line
        pixels = struct.unpack(f"{order}{width}I", data[start:start + width * 4])
        rows.append([((p & red_mask) >> shifts[0], (p & green_mask) >> shifts[1],
                      (p & blue_mask) >> shifts[2]) for p in pixels])
    return rows


def cell_colours(rows, columns, row_count):
    """For each cell, row by row, the set of colours its pixels show."""
    cells = []
    for row in range(row_count):
        for column in range(columns):
            colours = set()
            for y in range(row * CELL_HEIGHT, (row + 1) * CELL_HEIGHT):
                colours.update(rows[y][column * CELL_WIDTH:(column + 1) * CELL_WIDTH])
            cells.append(colours)
    return cells


# ---- The expected screens -------------------------------------------------


class Cell:
    def __init__(self, code, foreground, background):
        self.code, self.foreground, self.background = code, foreground, background

    def ink(self):
        return self.code not in BLANK_CODES and self.foreground != self.background


def page_cells(page_file, wait):
    data = open(page_file, "rb").read()[-4000:]
    cells = []
    for index in range(2000):
        code, attribute = data[2 * index], data[2 * index + 1]
        row, column = index // COLUMNS + 1, index % COLUMNS + 1
        foreground, background = attribute & 0x0F, (attribute >> 4) & 0x07
        if wait in SHIMMER_WAITS and row == PROMPT_ROW and column <= PROMPT_LENGTH:
            cells.append(None)
        elif wait in STORY_WAITS and row in STORY_ROWS and column in STORY_COLUMNS and \
                code not in BLANK_CODES and (foreground, background) == (8, 0):
            cells.append(Cell(code, "story", background))
        else:
            cells.append(Cell(code, foreground, background))
    return cells


def notice_cells(rows):
    """The notice in the terminal's own colours: ink "f" on background "b"."""
    cells = []
    for row in range(1, rows + 1):
        column_of, text = NOTICE.get(row, (0, ""))
        for column in range(1, COLUMNS + 1):
            inside = column_of <= column < column_of + len(text)
            code = ord(text[column - column_of]) if inside else 32
            cells.append(Cell(code, "f", "b"))
    return cells


def palette_of(expected, shown):
    """Each expected colour's RGB, as the screenshot shows it: first from
    blank cells and full blocks, then from the other colour of two-colour
    cells whose one colour is already known."""
    votes = {}

    def vote(colour, rgb):
        votes.setdefault(colour, {}).setdefault(rgb, 0)
        votes[colour][rgb] += 1

    for cell, colours in zip(expected, shown):
        if cell is None or len(colours) != 1:
            continue
        (rgb,) = colours
        if not cell.ink():
            vote(cell.background, rgb)
        elif cell.code == FULL_BLOCK:
            vote(cell.foreground, rgb)
    palette = {colour: max(rgbs, key=rgbs.get) for colour, rgbs in votes.items()}
    for _ in range(2):
        for cell, colours in zip(expected, shown):
            if cell is None or not cell.ink() or len(colours) != 2:
                continue
            known_background = palette.get(cell.background)
            known_foreground = palette.get(cell.foreground)
            if known_background in colours and known_foreground is None:
                vote(cell.foreground, next(iter(colours - {known_background})))
            elif known_foreground in colours and known_background is None:
                vote(cell.background, next(iter(colours - {known_foreground})))
        palette = {colour: max(rgbs, key=rgbs.get) for colour, rgbs in votes.items()}
    return palette


def wrong_cells(expected, shown):
    palette = palette_of(expected, shown)
    wrong = []
    for index, (cell, colours) in enumerate(zip(expected, shown)):
        if cell is None:
            continue
        background = palette.get(cell.background)
        foreground = palette.get(cell.foreground)
        if cell.code == FULL_BLOCK and cell.ink():
            right = colours == {foreground}
        elif cell.ink():
            right = colours == {foreground, background}
        else:
            right = colours == {background}
        if not right:
            wrong.append(index)
    return wrong


# ---- Terminals ------------------------------------------------------------


def shell_command(build, forced_term):
    program = "./morrowg1" if forced_term is None else f"env TERM={forced_term} ./morrowg1"
    return f"cd {build} && {program}; sleep 2"


def tmux_socket():
    return f"morrowg1-{os.getpid()}"


def launch(kind, build, forced_term, rows, tmux_config):
    geometry = f"{COLUMNS}x{rows}+0+0"
    command = shell_command(build, forced_term)
    if kind == "xterm":
        argv = ["xterm", "-fn", FONT, "-geometry", geometry, "-b", "0", "-bw", "0",
                "-e", "sh", "-c", command]
    elif kind == "rxvt-unicode":
        argv = ["urxvt", "-fn", FONT, "-geometry", geometry, "-b", "0", "-bw", "0", "+sb",
                "-e", "sh", "-c", command]
    else:
        argv = ["xterm", "-fn", FONT, "-geometry", geometry, "-b", "0", "-bw", "0",
                "-e", "tmux", "-L", tmux_socket(), "-f", tmux_config,
                "new-session", command]
    return subprocess.Popen(argv, env=dict(os.environ, DISPLAY=DISPLAY),
                            stdout=subprocess.DEVNULL, stderr=sys.stderr)


def end_process(process, terminate):
    """Waits for the terminal to close, asking it to first when told; one
    that will not is killed."""
    if terminate:
        process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], env=dict(os.environ, DISPLAY=DISPLAY),
                          check=False, capture_output=True, text=True).stdout


def window_of(process):
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        found = xdotool("search", "--pid", str(process.pid)).split()
        if found:
            return found[0]
        time.sleep(0.1)
    raise RuntimeError(f"the terminal's window never showed (exit status {process.poll()})")


def press_key():
    xdotool("mousemove", "5", "5")
    xdotool("key", "space")


def resize(window, rows):
    xdotool("windowsize", window, str(COLUMNS * CELL_WIDTH), str(rows * CELL_HEIGHT))


def wait_for(expected, rows, columns=COLUMNS):
    """The fewest wrong cells seen before the deadline (none ends the wait)."""
    deadline = time.monotonic() + STAGE_DEADLINE
    fewest = None
    while time.monotonic() < deadline:
        shown = cell_colours(screenshot(columns * CELL_WIDTH, rows * CELL_HEIGHT), columns, rows)
        wrong = wrong_cells(expected, shown)
        if fewest is None or len(wrong) < len(fewest):
            fewest = wrong
        if not wrong:
            break
        time.sleep(0.05)
    return fewest


def describe(wrong, expected, columns=COLUMNS):
    sample = ", ".join(f"{i // columns + 1}:{i % columns + 1} code {expected[i].code:#04x}"
                       for i in wrong[:5])
    return f"{len(wrong)} of {len(expected)} cells wrong ({sample})"


def run_case(kind, forced_term, start_rows, build, pages, tmux_config):
    """The failures of one run, as lines."""
    failures = []
    name = f"{kind}, TERM={forced_term or 'its own'}, {COLUMNS}x{start_rows}"

    def check(stage, expected, rows):
        wrong = wait_for(expected, rows)
        status = "exact" if not wrong else describe(wrong, expected)
        print(f"  {name}: {stage}: {status}", flush=True)
        if wrong:
            failures.append(f"{name}: {stage}: {status}")
            keep = os.environ.get("REAL_TERMINALS_SCREENSHOTS")
            if keep:
                subprocess.run(f"xwd -root -silent > '{keep}/{len(failures)}.xwd'", shell=True,
                               env=dict(os.environ, DISPLAY=DISPLAY), check=False)

    process = launch(kind, build, forced_term, start_rows, tmux_config)
    try:
        window = window_of(process)
        if start_rows < ROWS:
            # The notice, then the title once the window is large enough;
            # the other pages are the runs at 80 x 25's.
            check("the notice", notice_cells(start_rows), start_rows)
            resize(window, ROWS)
            check("title", pages[1], ROWS)
            return failures
        check("title", pages[1], ROWS)
        for wait in range(2, 6):
            press_key()
            check(f"page {wait}", pages[wait], ROWS)
            if wait == 2:
                resize(window, ROWS - 1)
                check("page 2 shrunk: the notice", notice_cells(ROWS - 1), ROWS - 1)
                resize(window, ROWS)
                check("page 2 grown again", pages[2], ROWS)
        press_key()
    finally:
        end_process(process, terminate=start_rows < ROWS)
        if kind.startswith("tmux"):
            # Its server outlives the xterm it was started in.
            subprocess.run(["tmux", "-L", tmux_socket(), "kill-server"], check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return failures


LARGER_COLUMNS, LARGER_ROWS = 100, 30


def run_larger_window_case(build, pages):
    """xterm of 100 x 30 full of the shell's output, the cursor on row 5: from
    the title on, only the page shows, the rest of the window blank."""
    name = f"xterm, TERM=its own, {LARGER_COLUMNS}x{LARGER_ROWS} full of shell output"
    debris = f"i=0; while [ $i -lt {LARGER_ROWS} ]; do printf '%{LARGER_COLUMNS}s' | tr ' ' '#'; " \
             "i=$((i + 1)); done; printf '\\033[5;1H'"
    command = f"{debris}; {shell_command(build, None)}"
    process = subprocess.Popen(
        ["xterm", "-fn", FONT, "-geometry", f"{LARGER_COLUMNS}x{LARGER_ROWS}+0+0", "-b", "0",
         "-bw", "0", "-e", "sh", "-c", command], env=dict(os.environ, DISPLAY=DISPLAY),
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window_of(process)
        expected = []
        for row in range(1, LARGER_ROWS + 1):
            for column in range(1, LARGER_COLUMNS + 1):
                inside = row <= ROWS and column <= COLUMNS
                expected.append(pages[1][(row - 1) * COLUMNS + column - 1] if inside
                                else Cell(32, "f", "b"))
        wrong = wait_for(expected, LARGER_ROWS, LARGER_COLUMNS)
        status = "exact" if not wrong else describe(wrong, expected, LARGER_COLUMNS)
        print(f"  {name}: title: {status}", flush=True)
        return [] if not wrong else [f"{name}: title: {status}"]
    finally:
        end_process(process, terminate=True)


def start_x_server():
    """Xvfb on a display number no lock file claims, well above those that
    desktops and other tests take; the server with DISPLAY set, or None."""
    global DISPLAY
    for number in range(300 + os.getpid() % 500, 900):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "640x480x24",
                                   "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and server.poll() is None:
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                DISPLAY = f":{number}"
                return server
            time.sleep(0.05)
        server.kill()
        server.wait()
    return None


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    missing = missing_tools()
    if missing:
        print(f"real terminals: skipped, not installed: {', '.join(missing)}")
        return 0
    global DISPLAY
    server = start_x_server()
    if server is None:
        print("real terminals: no X server would start")
        return 1
    with tempfile.TemporaryDirectory() as scratch:
        try:
            pages = {}
            for wait in range(1, 6):
                page_file = os.path.join(scratch, f"wait{wait}.bin")
                subprocess.run([os.path.join(build, "morrowg1-intro-snapshot"), str(wait),
                                page_file], check=True, cwd=build)
                pages[wait] = page_cells(page_file, wait)
            tmux_config = os.path.join(scratch, "tmux.conf")
            with open(tmux_config, "w") as config:
                config.write("set -g status off\n")
            failures = []
            only = os.environ.get("REAL_TERMINALS_ONLY")
            for kind in ("xterm", "rxvt-unicode", "tmux in xterm"):
                if only and only != kind:
                    continue
                for forced_term in (None, "xterm-256color"):
                    failures += run_case(kind, forced_term, ROWS, build, pages, tmux_config)
                failures += run_case(kind, None, ROWS - 1, build, pages, tmux_config)
            if not only or only == "xterm":
                failures += run_larger_window_case(build, pages)
        finally:
            server.terminate()
            server.wait()
    for failure in failures:
        print(f"FAILED: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
