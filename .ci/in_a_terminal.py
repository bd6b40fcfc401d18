#!/usr/bin/env python3
"""Runs a shell command line in a pseudo-terminal of 80 x 25, as a person
would at a shell prompt, pressing a key now and then until it ends, and
exits with its status. For the README's run command, which builds the
intro and starts it on a cleared terminal: CI has no terminal of its own.

in_a_terminal.py TIMEOUT_SECONDS COMMAND_LINE
"""
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time

KEY_EVERY_SECONDS = 0.5


def start(command_line):
    pid, terminal = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.execvp("bash", ["bash", "-euo", "pipefail", "-c", command_line])
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, terminal


def drive(pid, terminal, deadline):
    """Echoes what the command prints, types a space every so often, and
    returns its wait status, or None when the deadline passes first."""
    next_key = time.monotonic()
    while time.monotonic() < deadline:
        ended, status = os.waitpid(pid, os.WNOHANG)
        if ended:
            return status
        if time.monotonic() >= next_key:
            try:
                os.write(terminal, b" ")
            except OSError:
                pass
            next_key = time.monotonic() + KEY_EVERY_SECONDS
        readable, _, _ = select.select([terminal], [], [], KEY_EVERY_SECONDS)
        if readable:
            try:
                sys.stdout.buffer.write(os.read(terminal, 65536))
                sys.stdout.buffer.flush()
            except OSError:
                pass
    return None


def main():
    timeout, command_line = float(sys.argv[1]), sys.argv[2]
    pid, terminal = start(command_line)
    status = drive(pid, terminal, time.monotonic() + timeout)
    if status is None:
        os.killpg(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        print(f"\nin_a_terminal: no end within {timeout:g} s", file=sys.stderr)
        return 1
    code = os.waitstatus_to_exitcode(status)
    print(f"\nin_a_terminal: exit status {code}", file=sys.stderr)
    return 0 if code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
