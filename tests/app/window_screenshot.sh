#!/usr/bin/env bash
# The game in a real window under Xvfb, a twentieth of a second of game time per frame: on
# a fresh profile the quick match skips the guided first match at its first message, then
# starts the first real match through its level start (230 frames, past its countdown), then a
# screenshot of the last one, which must be a portrait PNG of the window's pixel size
# showing the arena: many colours, the grass ground over much of it and the dark panels
# of the match's screen, not an empty frame or the camera's sky alone. Then the same gone fullscreen (as F11 does)
# on a display without a window manager, 30 frames in (the level start over the arena):
# the whole display drawn, every quarter of it.
set -euo pipefail
game="$1"
# Both are dependencies that scripts/setup installs: without them the test cannot
# pass, rather than pass without looking.
for tool in xvfb-run python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "window_screenshot: $tool is missing (scripts/setup)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The GL driver keeps allocations past exit that the leak checker of a sanitised
# build reports; the engine's own memory is checked by the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER=dummy
# run NAME ARGS...: the game under Xvfb, writing $work/NAME.png
run() {
  local name="$1"; shift
  if ! xvfb-run -a -s "-screen 0 1080x1920x24" \
      "$game" --quick-match --seed 3 --frame-time 0.05 --profile "$work/$name.db" --screenshot "$work/$name.png" "$@" \
      >"$work/$name.log" 2>&1; then
    echo "window_screenshot: the game failed ($name):"; tail -20 "$work/$name.log"; exit 1
  fi
  if ! test -s "$work/$name.png"; then
    echo "window_screenshot: no screenshot written ($name)"; tail -20 "$work/$name.log"; exit 1
  fi
}
run window --frames 230
# Every shader built, the arena floor's registered one too (a failed one is drawn lit).
if grep -E "does not (compile|link)|is drawn lit instead" "$work/window.log"; then
  echo "window_screenshot: a shader did not build"; exit 1
fi
run fullscreen --frames 30 --fullscreen

python3 - "$work" "$(dirname "$0")" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from png_pixels import read_png

def check_arena(name, expected, arena=True):
    width, height, rows = read_png('%s/%s.png' % (sys.argv[1], name))
    if (width, height) != expected:
        sys.exit('%s: expected %d x %d, got %d x %d' % ((name,) + expected + (width, height)))
    colours, lum, green = set(), [], 0
    # A quarter left undrawn stays black: count black pixels in each quarter on its own.
    black = [[0, 0] for _ in range(4)]
    for y in range(0, height, 4):
        line = rows[y]
        for x in range(0, width, 4):
            r, g, bl = line[x * 3:x * 3 + 3]
            colours.add((r >> 3, g >> 3, bl >> 3))
            lum.append(0.299 * r + 0.587 * g + 0.114 * bl)
            green += g > r + 20 and g > bl + 20
            quarter = black[(2 if y >= height // 2 else 0) + (1 if x >= width // 2 else 0)]
            quarter[0] += r + g + bl < 12
            quarter[1] += 1
    ground = green / len(lum)
    dark = sum(1 for v in lum if v < 70) / len(lum)
    if len(colours) < 200 or (arena and (ground < 0.3 or dark < 0.005)):
        sys.exit('%s: the frame does not show the arena: %d colours, %.0f%% grass, %.1f%% dark'
                 % (name, len(colours), 100 * ground, 100 * dark))
    for i, (count, total) in enumerate(black):
        if count > total * 0.2:
            sys.exit('%s: the %s quarter is not drawn (%.0f%% black)'
                     % (name, ['top left', 'top right', 'bottom left', 'bottom right'][i], 100 * count / total))
    print('window_screenshot: %s ok (%d x %d, %d colours, %.0f%% grass, %.1f%% dark)'
          % (name, width, height, len(colours), 100 * ground, 100 * dark))

check_arena('window', (540, 960))
# Fullscreen comes up on the level start's pop-up over the arena: what counts is that
# the whole frame is drawn.
check_arena('fullscreen', (1080, 1920), arena=False)
PY
