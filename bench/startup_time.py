#!/usr/bin/env python3
"""Launch-to-first-frame and launch-to-ready of the game, in the window (under Xvfb) and
headless, with the network time server silent: every query waits its whole timeout.

  bench/startup_time.py [--runs N] [--program build/release/stompfest]

Each run uses a new profile (a first launch) beside a settings file that names a local
UDP port which never answers. Prints the median and the worst of the runs, in seconds.
"""

import argparse
import json
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile


def run(program, folder, headless):
    profile = os.path.join(folder, "profile.db")
    for leftover in (profile, profile + "-wal", profile + "-shm"):
        if os.path.exists(leftover):
            os.remove(leftover)
    args = [program, "--profile", profile, "--report-startup", "--json"]
    if headless:
        args.insert(1, "--headless")
    else:
        args = ["xvfb-run", "-a", "-s", "-screen 0 1080x1920x24"] + args
    out = subprocess.run(args, capture_output=True, text=True, timeout=120).stdout
    for line in out.splitlines():
        if line.startswith('{"startUp"'):
            return json.loads(line)["startUp"]
    sys.exit(f"no start-up line from {' '.join(args)}:\n{out}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--program", default="build/release/stompfest")
    options = parser.parse_args()
    silent = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    silent.bind(("127.0.0.1", 0))
    folder = tempfile.mkdtemp(prefix="stompfest-startup-")
    try:
        with open(os.path.join(folder, "settings.json"), "w") as settings:
            json.dump({"ntp": {"host": "127.0.0.1", "port": silent.getsockname()[1]}}, settings)
        for name, headless in (("window", False), ("headless", True)):
            times = [run(options.program, folder, headless) for _ in range(options.runs)]
            for key in ("firstFrameSeconds", "readySeconds"):
                values = [t[key] for t in times]
                print(f"{name:8}  {key:17}  median {statistics.median(values):.3f}  worst {max(values):.3f}")
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()
