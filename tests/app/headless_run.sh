#!/usr/bin/env bash
# The game program as a script would use it: version, a headless run with its JSON
# summary, the player's profile folder, and a refused second start on a profile
# already in use.
set -euo pipefail
game="$1"
work=$(mktemp -d)
sleeper=""
trap '[ -z "$sleeper" ] || kill "$sleeper" 2>/dev/null; rm -rf "$work"' EXIT

"$game" --version | grep -Eq '^Stompfest 3D [0-9]+\.[0-9]+\.[0-9]+$'
"$game" --help | grep -q -- '--headless'

line=$("$game" --headless --frames 120 --seed 7 --profile "$work/p.db" --json)
echo "$line" | grep -q '"summary"'
echo "$line" | grep -q '"frames":120'
echo "$line" | grep -q '"seed":7'
test -f "$work/p.db"

# Readable summary without --json.
"$game" --headless --frames 10 --profile "$work/p.db" | grep -q "10 frames"

# Without --profile the profile is the player's, in the game's own data folder.
XDG_DATA_HOME="$work/xdg" "$game" --headless --frames 5 >/dev/null 2>&1
test -f "$work/xdg/stompfest3d/profile.db" || { echo "the default profile is not in \$XDG_DATA_HOME/stompfest3d"; exit 1; }

# A second program on the same profile is refused with a clear message. The holder
# reports through a fifo once it has the lock, so the second start never comes first.
mkfifo "$work/held"
exec 3<>"$work/held"  # opened both ways, so opening it cannot block
flock "$work/p.db.lock" bash -c 'echo "$$" >"$1"; exec sleep 300' _ "$work/held" >/dev/null 2>&1 &
holder=$!
# The read waits for the holder; the limit only keeps a broken flock from hanging the test.
read -r -t 60 sleeper <&3 || { echo "the lock holder did not take the lock"; exit 1; }
exec 3<&-
set +e
out=$("$game" --headless --frames 5 --profile "$work/p.db" 2>&1)
code=$?
set -e
kill "$sleeper" 2>/dev/null || true
sleeper=""
wait "$holder" 2>/dev/null || true
if [ "$code" -eq 0 ]; then
  echo "second start on a profile in use was not refused"; exit 1
fi
echo "$out" | grep -q "in use by another running Stompfest 3D" || { echo "no clear message: $out"; exit 1; }
# Broken authored data stops the game with a message naming the file.
data_dir=$(dirname "$0")/../../data
cp -r "$data_dir" "$work/data"
echo '{ "broken": ' > "$work/data/game_settings.json"
set +e
out=$(STOMPFEST_DATA="$work/data" "$game" --headless --frames 5 --profile "$work/q.db" 2>&1)
code=$?
set -e
[ "$code" -ne 0 ] || { echo "broken data was played"; exit 1; }
echo "$out" | grep -q "game_settings.json" || { echo "the message does not name the file: $out"; exit 1; }
echo "headless_run: ok"
