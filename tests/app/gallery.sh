#!/usr/bin/env bash
# The gallery under Xvfb: every screen written as a PNG of the window's size, named after
# it, each a drawn picture (many colours), and the program's exit saying all were written.
# A twentieth of a second per frame: the same moments in a third of the frames, which the
# software rasteriser draws slowly under the sanitizers.
set -euo pipefail
game="$1"
for tool in xvfb-run python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "gallery: $tool is missing (scripts/setup)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER=dummy
if ! timeout 600 xvfb-run -a -s "-screen 0 1080x1920x24" "$game" --gallery "$work/shots" --frame-time 0.05 >"$work/log" 2>&1; then
  echo "gallery: the game failed:"; tail -20 "$work/log"; exit 1
fi
for name in level-start settings card-collection character-card match environment-1 environment-2 environment-3 \
    environment-4 death-match league-complete achievement-complete end-medal ad-interstitial ad-rewarded \
    merge-board merge-drag achievements leagues auto-merge award-chest environment-shop special-offer \
    daily-rewards daily-reward-claim tutorial-start tutorial-step-1 tutorial-step-2 tutorial-step-3 tutorial-step-4 \
    tutorial-complete; do
  test -s "$work/shots/$name.png" || { echo "gallery: no $name.png"; ls "$work/shots"; exit 1; }
done
python3 - "$work/shots" <<'PY'
import os, struct, sys, zlib

def colours(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(path + ': not a PNG')
    pos, idat = 8, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height = struct.unpack('>II', body[:8])
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    if (width, height) != (540, 960):
        sys.exit('%s: %d x %d, not the window\'s 540 x 960' % (path, width, height))
    raw = zlib.decompress(idat)
    # Unfiltered bytes are enough to tell a drawn screen from an empty one.
    return len(set(raw[i:i + 3] for i in range(0, len(raw) - 3, 97)))

folder = sys.argv[1]
for name in sorted(os.listdir(folder)):
    n = colours(os.path.join(folder, name))
    if n < 100:
        sys.exit('%s looks empty (%d colours)' % (name, n))
print('gallery: ok (%d pictures)' % len(os.listdir(folder)))
PY
