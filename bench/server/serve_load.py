"""A bounded load test of morrowg1-serve on the loopback address.

Starts the server pinned to the given cores, connects visitors over SSH in
batches, and prints:
- the server's memory per visitor with every visitor connected, the
  visitors having pressed a key, so that they wait on a still story page;
- the server's CPU with a number of further visitors in the title's shimmer;
- how long a key takes to reach the next stage under that load: from the key
  to the first byte of the next stage's drawing.

Every connection goes to 127.0.0.1 only; the run is bounded in count and time
and stops the server at the end.

Run with Debian's python3 (python3-asyncssh):
  /usr/bin/python3 bench/server/serve_load.py BUILD/morrowg1-serve BUILD --cores 0,1
"""

import argparse
import asyncio
import os
import resource
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import warnings

warnings.filterwarnings("ignore")
import asyncssh  # noqa: E402

PAGE_SIZE = os.sysconf("SC_PAGE_SIZE")
TICKS = os.sysconf("SC_CLK_TCK")
# The first picture is about this many bytes; past them the shimmer runs.
PICTURE_BYTES = 6000


def rss_bytes(pid):
    with open(f"/proc/{pid}/statm") as statm:
        return int(statm.read().split()[1]) * PAGE_SIZE


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


class Visitor(asyncssh.SSHClientSession):
    def __init__(self):
        self.received = 0
        self.arrived = asyncio.Event()
        self.watching_for_top = False
        self.top_drawn_at = None

    def data_received(self, data, datatype):
        self.received += len(data)
        # The shimmer draws on row 23 only; the wipe after a key starts at
        # the top row, which a cursor move to row 1 tells.
        if self.watching_for_top and self.top_drawn_at is None and (
                "\x1b[H" in data or "\x1b[1H" in data or "\x1b[1;" in data):
            self.top_drawn_at = time.monotonic()
        # The display's cursor question, answered as a terminal would.
        if "\x1b[6n" in data:
            self.channel.write("\x1b[1;1R")
        self.arrived.set()

    def connection_made(self, channel):
        self.channel = channel


async def visit(port):
    connection = await asyncssh.connect(
        "127.0.0.1", port, username="visitor", known_hosts=None, client_keys=None,
        agent_path=None, password=None)
    channel, visitor = await connection.create_session(
        Visitor, term_type="xterm-256color", term_size=(80, 25), encoding="utf-8",
        errors="replace")
    return connection, channel, visitor


async def until(condition, seconds):
    deadline = time.monotonic() + seconds
    while not condition() and time.monotonic() < deadline:
        await asyncio.sleep(0.05)
    return condition()


async def connect_all(port, count, batch, press_on=False):
    """Connects in batches; with press_on, each batch presses a key once in the
    shimmer, so that only the newest batch shimmers while the rest connect."""
    visitors = []
    for start in range(0, count, batch):
        batch_visitors = await asyncio.gather(
            *(visit(port) for _ in range(min(batch, count - start))))
        if press_on:
            if not await in_shimmer(batch_visitors):
                sys.exit("not every visitor reached the shimmer")
            for _, channel, _ in batch_visitors:
                channel.write(" ")
        visitors += batch_visitors
    return visitors


async def in_shimmer(visitors):
    return await until(lambda: all(v.received > PICTURE_BYTES for _, _, v in visitors), 60)


async def run(arguments):
    state = tempfile.mkdtemp(prefix="morrowg1-serve-load-")
    total = arguments.visitors + arguments.shimmering + 10
    resource.setrlimit(resource.RLIMIT_NOFILE, (total * 4, total * 4))
    server = subprocess.Popen(
        ["taskset", "-c", arguments.cores, os.path.abspath(arguments.server), "--ssh", "127.0.0.1:0",
         "--state", state, "--max-visitors", str(total), "--max-per-address", str(total),
         "--idle-time", "3600", "--login-time", "600"],
        cwd=arguments.pictures, stderr=subprocess.PIPE, text=True)
    try:
        line = server.stderr.readline()
        port = int(line.rsplit(":", 1)[1])
        # The log is read on, so the server never waits on a full pipe.
        asyncio.get_running_loop().run_in_executor(None, server.stderr.read)
        await asyncio.sleep(0.5)
        baseline = rss_bytes(server.pid)

        waiting = await connect_all(port, arguments.visitors, arguments.batch, press_on=True)
        # The story page drawn, then still.
        await asyncio.sleep(4)
        connected_rss = rss_bytes(server.pid)
        idle_start = cpu_seconds(server.pid)
        await asyncio.sleep(arguments.seconds)
        idle_cpu = (cpu_seconds(server.pid) - idle_start) / arguments.seconds

        shimmering = await connect_all(port, arguments.shimmering, arguments.batch)
        if not await in_shimmer(shimmering):
            sys.exit("not every shimmering visitor reached the shimmer")
        profiler = None
        if arguments.profile:
            profiler = subprocess.Popen(
                ["perf", "record", "-g", "-o", arguments.profile, "-p", str(server.pid)],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        start = cpu_seconds(server.pid)
        await asyncio.sleep(arguments.seconds)
        if profiler:
            profiler.send_signal(signal.SIGINT)
            profiler.wait()
        shimmer_cpu = (cpu_seconds(server.pid) - start) / arguments.seconds

        latencies = []
        sent_at = {}
        for _, channel, visitor in shimmering:
            visitor.watching_for_top = True
            sent_at[id(visitor)] = time.monotonic()
            channel.write(" ")
        await until(lambda: all(v.top_drawn_at for _, _, v in shimmering), 10)
        for _, _, visitor in shimmering:
            if visitor.top_drawn_at is None:
                sys.exit("a key did not reach the next stage")
            latencies.append(visitor.top_drawn_at - sent_at[id(visitor)])
        print(f"visitors waiting on a still page: {arguments.visitors}")
        print(f"server memory at start: {baseline / 1024:.0f} KB")
        print(f"server memory with them: {connected_rss / 1024 / 1024:.1f} MB, "
              f"{(connected_rss - baseline) / arguments.visitors / 1024:.0f} KB a visitor")
        print(f"server CPU with them all waiting: {idle_cpu * 100:.1f} % of a core")
        print(f"visitors in the shimmer besides: {arguments.shimmering}")
        print(f"server CPU with them: {shimmer_cpu * 100:.1f} % of a core "
              f"(cores {arguments.cores})")
        print(f"server memory then: {rss_bytes(server.pid) / 1024 / 1024:.1f} MB")
        print(f"a key to the next stage's first bytes, all {len(latencies)} pressed at once: median "
              f"{statistics.median(latencies) * 1000:.0f} ms, "
              f"slowest {max(latencies) * 1000:.0f} ms")
        for connection, _, _ in waiting + shimmering:
            connection.close()
    finally:
        server.send_signal(signal.SIGTERM)
        try:
            server.wait(timeout=20)
        except subprocess.TimeoutExpired:
            server.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("server")
    parser.add_argument("pictures")
    parser.add_argument("--cores", default="0,1")
    parser.add_argument("--visitors", type=int, default=1000)
    parser.add_argument("--shimmering", type=int, default=100)
    parser.add_argument("--batch", type=int, default=50)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--profile", help="perf record the shimmer into this file")
    asyncio.run(run(parser.parse_args()))


if __name__ == "__main__":
    main()
