#!/usr/bin/env python3
"""Compares builds of bench_match_simulation by alternate runs on one core.

  bench/compare_match_speed.py [--rounds N] [--core C] [--seeds 1-10] PROGRAM...

Each round runs every program once per seed, in turn (reversed every other round, so
that neither side always runs on a warmer machine), and prints the medians over the
rounds of: steady-play speed and slowest match on the first seed, and steady-play speed
pooled over all seeds (game seconds over processor seconds, summed). Two builds that
play different matches on one seed are compared fairly only by the pooled figure.
"""

import argparse
import re
import statistics
import subprocess
import sys

STEADY = re.compile(r"steady play: ([\d.]+) s of game time in [\d.]+ s of wall time \(\d+x\) and ([\d.]+) s of "
                    r"processor time \((\d+)x\).*slowest match (\d+)x")


def seeds_of(text):
    seeds = []
    for part in text.split(","):
        low, _, high = part.partition("-")
        seeds.extend(range(int(low), int(high or low) + 1))
    return seeds


def run(program, seed, core):
    out = subprocess.run(["taskset", "-c", core, program, "--seed", str(seed)], capture_output=True, text=True,
                         check=True).stdout
    found = STEADY.search(out)
    if not found:
        sys.exit(f"{program} --seed {seed}: no steady-play line")
    return float(found.group(1)), float(found.group(2)), int(found.group(3)), int(found.group(4))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=16)
    parser.add_argument("--core", default="14")
    parser.add_argument("--seeds", default="11")
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    seeds = seeds_of(args.seeds)
    figures = {p: {"steady": [], "slowest": [], "pooled": []} for p in args.programs}
    for round_index in range(args.rounds):
        order = args.programs if round_index % 2 == 0 else args.programs[::-1]
        for program in order:
            game = cpu = 0.0
            for i, seed in enumerate(seeds):
                g, c, steady, slowest = run(program, seed, args.core)
                game += g
                cpu += c
                if i == 0:
                    figures[program]["steady"].append(steady)
                    figures[program]["slowest"].append(slowest)
            figures[program]["pooled"].append(game / cpu)
    print(f"medians of {args.rounds} alternate rounds on core {args.core}, seeds {args.seeds}")
    for program in args.programs:
        f = figures[program]
        print(f"  steady {statistics.median(f['steady']):6.0f}x  slowest {statistics.median(f['slowest']):6.0f}x  "
              f"pooled {statistics.median(f['pooled']):6.0f}x  {program}")


if __name__ == "__main__":
    main()
