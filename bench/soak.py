#!/usr/bin/env python3
"""A soak: headless autoplayed matches back to back on one profile, the board played
between them, as a long session of one player would.

  bench/soak.py [--matches 1000] [--program build/release/stompfest] [--seed 7]

Checks that resident memory after the last match is within 5 MB of what it was after
match 100 (or after the first tenth for a shorter run), that the scene's objects (pools
included) stop growing, and that the log holds no error. Prints the figures; exits 1
when a check fails.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--matches", type=int, default=1000)
    parser.add_argument("--program", default="build/release/stompfest")
    parser.add_argument("--seed", type=int, default=7)
    # A sanitised build holds freed memory back on purpose: its resident size says nothing.
    parser.add_argument("--no-memory-check", action="store_true")
    options = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="stompfest-soak-") as folder:
        run = subprocess.run([options.program, "--headless", "--autoplay", "--skip-tutorial", "--json",
                              "--matches", str(options.matches), "--seed", str(options.seed),
                              "--profile", os.path.join(folder, "soak.db")],
                             capture_output=True, text=True)
    lines = [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]
    matches = [line for line in lines if "match" in line]
    errors = [line for line in run.stderr.splitlines() if line.startswith("[error]")]
    problems = []
    if run.returncode != 0:
        problems.append(f"the game ended with status {run.returncode}")
    if len(matches) != options.matches:
        problems.append(f"{len(matches)} of {options.matches} matches played")
    if errors:
        problems.append(f"{len(errors)} errors in the log, the first: {errors[0]}")
    if len(matches) >= 10:
        early = matches[min(99, len(matches) // 10)]
        last = matches[-1]
        grown_mb = (last["residentKB"] - early["residentKB"]) / 1024
        objects = [m["sceneObjects"] for m in matches]
        half = objects[len(objects) // 2:]
        print(f"{len(matches)} matches in {sum(m['wallSeconds'] for m in matches):.1f} s of wall time; resident "
              f"{early['residentKB'] / 1024:.1f} MB after match {early['match']}, {last['residentKB'] / 1024:.1f} MB "
              f"after match {last['match']} ({grown_mb:+.2f} MB); scene objects {min(objects)} to {max(objects)}, "
              f"{min(half)} to {max(half)} in the second half; leagues {matches[0]['league']} to {last['league']}, "
              f"start level {matches[0]['startLevel']} to {last['startLevel']}")
        if grown_mb >= 5 and not options.no_memory_check:
            problems.append(f"resident memory grew {grown_mb:.2f} MB from match {early['match']} to {last['match']}")
        # The pools fill in the first matches; past the middle of the run they hold what they had.
        if max(half) > max(objects[:len(objects) // 2]) * 1.1 + 50:
            problems.append(f"the scene's objects keep growing: {max(objects[:len(objects) // 2])} then {max(half)}")
    for problem in problems:
        print("soak:", problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
