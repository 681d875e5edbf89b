#!/usr/bin/env bash
# A launch never waits on a silent time server before it shows something: with a local
# port that never answers named as the time server, the window's first frame (the
# splash) comes well before the game is ready, which waits for the readings' one timeout;
# a headless launch waits for one timeout, not one per reading. The splash shows the
# game's name over its colours, not an empty frame.
set -euo pipefail
game="$1"
for tool in xvfb-run python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "startup_splash: $tool is missing (scripts/setup)"; exit 1; }
done
work=$(mktemp -d)
silent_pid=""
trap '[ -n "$silent_pid" ] && kill "$silent_pid" 2>/dev/null; rm -rf "$work"' EXIT

python3 - "$work/port" <<'PY' &
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
time.sleep(120)
PY
silent_pid=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
printf '{"ntp": {"host": "127.0.0.1", "port": %s, "receiveTimeoutMs": 1000}}\n' "$(cat "$work/port")" >"$work/settings.json"

export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 540x960x24" "$game" --profile "$work/window.db" --report-startup --json \
  >"$work/window.out" 2>/dev/null
xvfb-run -a -s "-screen 0 540x960x24" "$game" --profile "$work/splash.db" --frames 3 --screenshot "$work/splash.png" \
  >/dev/null 2>&1
"$game" --headless --profile "$work/headless.db" --report-startup --json >"$work/headless.out" 2>/dev/null

python3 - "$work" "$(dirname "$0")" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[2])
from png_pixels import read_png
work = sys.argv[1]
def times(name):
    for line in open(f"{work}/{name}.out"):
        if line.startswith('{"startUp"'):
            return json.loads(line)["startUp"]
    sys.exit(f"{name}: no start-up line")
w, h = times("window"), times("headless")
assert w["readySeconds"] >= 0.9, f"the window's game did not wait for the time readings: {w}"
assert w["firstFrameSeconds"] <= w["readySeconds"] - 0.6, f"the first frame waited for the time server: {w}"
assert 0.9 <= h["readySeconds"] < 1.9, f"a headless launch waited for more than one timeout: {h}"

# The splash: mostly the splash's purple, with white and yellow letters on it.
width, height, rows = read_png(f"{work}/splash.png")
purple = bright = samples = 0
for y in range(0, height, 8):
    for x in range(0, width, 8):
        r, g, b = rows[y][x * 3:x * 3 + 3]
        samples += 1
        purple += b > 150 and r < b and g < b
        bright += r > 220 and g > 180
assert purple > samples * 0.5, f"the splash is not the game's colours: {purple} of {samples}"
assert bright > samples * 0.005, f"the splash shows no title: {bright} of {samples}"
PY
