#!/usr/bin/env bash
# stompfest-dev profile as a developer uses it: dump a profile the game wrote, pick
# the version and a cohort for the next run, keep and restore a test profile.
set -euo pipefail
game="$1"
dev="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg"
profile="$work/p.db"

# A fresh profile records the version that wrote it: the program's own.
running=$("$game" --version | sed -n 's/^Stompfest 3D //p')
[ -n "$running" ] || { echo "no version from $game --version"; exit 1; }
"$game" --headless --frames 5 --profile "$profile" >/dev/null 2>&1
dump=$("$dev" profile dump --profile "$profile")
echo "$dump" | python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["MatchCount"]==0 and d["Formation"]=="1,0,0" and d["InitialVersion"]==sys.argv[1], d' "$running"

"$dev" profile set-version 1.0.14 --profile "$profile" >/dev/null
"$dev" profile set-cohort CohortEnemyChase EC --profile "$profile" >/dev/null
if "$dev" profile set-cohort ABCohort XX --profile "$profile" 2>/dev/null; then echo "bad cohort accepted"; exit 1; fi
if "$dev" profile set-version 1.x --profile "$profile" 2>/dev/null; then echo "bad version accepted"; exit 1; fi
dump=$("$dev" profile dump --profile "$profile")
echo "$dump" | python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["InitialVersion"]=="1.0.14" and d["CohortEnemyChase"]=="EC" and d["DidSetCohorts"]==1, d'

"$dev" profile save before >/dev/null --profile "$profile"
"$dev" profile set-version 1.0.20 --profile "$profile" >/dev/null
"$dev" profile copy before again >/dev/null
"$dev" profile load again --profile "$profile" >/dev/null
"$dev" profile dump --profile "$profile" | grep -q '"InitialVersion":"1.0.14"'
"$dev" profile list | grep -qx again
if "$dev" profile save ../escape --profile "$profile" 2>/dev/null; then echo "a path was taken as a name"; exit 1; fi
# A dump only reads: a missing profile is an error and nothing is made for it.
if "$dev" profile dump --profile "$work/missing/p.db" 2>/dev/null; then echo "a missing profile was dumped"; exit 1; fi
[ ! -e "$work/missing" ] || { echo "dumping a missing profile made a file"; exit 1; }

# A dump reads a profile another program holds the game's lock on (on the file and on
# its .lock companion, as the game takes them), and changes no byte or time of any file.
python3 - "$profile" "$work/held" <<'PY' &
import fcntl, os, sys, time
profile, held = sys.argv[1], sys.argv[2]
fd = os.open(profile, os.O_RDWR)
fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, 0)
companion = os.open(profile + ".lock", os.O_RDWR | os.O_CREAT)
fcntl.flock(companion, fcntl.LOCK_EX | fcntl.LOCK_NB)
open(held, "w").close()
time.sleep(300)
PY
holder=$!
trap 'kill "$holder" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 200); do [ -e "$work/held" ] && break; kill -0 "$holder" 2>/dev/null || break; sleep 0.05; done
[ -e "$work/held" ] || { echo "the lock holder did not take the lock"; exit 1; }
files() { (cd "$work" && for f in p.db*; do stat -c '%n %s %y' "$f"; md5sum "$f"; done); }
before=$(files)
if "$game" --headless --frames 2 --profile "$profile" >/dev/null 2>&1; then echo "the game ran on a held profile"; exit 1; fi
"$dev" profile dump --profile "$profile" | python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["InitialVersion"]=="1.0.14", d'
[ "$(files)" = "$before" ] || { echo "a dump changed the profile's files:"; echo "$before"; files; exit 1; }
kill "$holder"
wait "$holder" 2>/dev/null || true

# Loading a test profile is one transaction: the program killed right after its second
# commit leaves the profile as it was or as loaded, never a mix of the two.
python3 - "$dev" "$profile" "$XDG_DATA_HOME/stompfest3d/test-profiles/many.db" <<'PY'
import json, os, signal, sqlite3, struct, subprocess, sys
dev, profile, many = sys.argv[1:]
def dump(path):
    return json.loads(subprocess.run([dev, "profile", "dump", "--profile", path], capture_output=True, text=True,
                                     check=True).stdout)
subprocess.run([dev, "profile", "save", "many", "--profile", profile], check=True, stdout=subprocess.DEVNULL)
db = sqlite3.connect(many)
db.executemany("INSERT INTO prefs VALUES (?, 'int', ?)", [(f"Key{i}", i) for i in range(3000)])
db.commit()
db.close()
before, loaded = dump(profile), dump(many)
proc = subprocess.Popen([dev, "profile", "load", "many", "--profile", profile], stdout=subprocess.DEVNULL)
fd, last, seen = None, None, 0
# The write-ahead log index counts the transactions (its header's iChange, offset 8).
while proc.poll() is None and seen < 2:
    if fd is None:
        try:
            fd = os.open(profile + "-shm", os.O_RDONLY)
        except FileNotFoundError:
            continue
    raw = os.pread(fd, 4, 8)
    now = struct.unpack("=I", raw)[0] if len(raw) == 4 else None
    if now is not None and last is not None and now > last:
        seen += now - last
    last = now
if proc.poll() is None:
    os.kill(proc.pid, signal.SIGKILL)
proc.wait()
after = dump(profile)
assert after in (before, loaded), f"a load cut short left {len(after)} keys, neither the {len(before)} before nor the {len(loaded)} loaded"
PY
# shift-days moves the install day and every stored moment N days back, in one step.
shifted="$work/shift.db"
"$game" --headless --frames 5 --profile "$shifted" >/dev/null 2>&1
python3 - "$shifted" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, ?, ?)", [
    ("SpecialOfferLastTime", "int", 1767300000),
    ("ActiveDailyReward", "string",
     '{"type":4,"currency":4,"rate":2.0,"count":6,"claimCount":6,"expireTime":1767398400}'),
    ("LocalNotifications", "string", '[{"id":10000,"channel":"dailyRewards","title":"t","text":"x",'
     '"fireTime":1767348000,"delivered":false},{"id":10001,"channel":"dailyRewards","title":"t","text":"x",'
     '"fireTime":1767434400,"delivered":false}]'),
])
db.commit()
PY
before=$("$dev" profile dump --profile "$shifted")
"$dev" profile shift-days 6 --profile "$shifted" >/dev/null
after=$("$dev" profile dump --profile "$shifted")
python3 - "$before" "$after" <<'PY'
import json, sys
b, a = json.loads(sys.argv[1]), json.loads(sys.argv[2])
week = 6 * 86400
for key in ("InstallTime", "InstallDay", "SpecialOfferLastTime"):
    assert a[key] == b[key] - week, (key, b[key], a[key])
assert json.loads(a["ActiveDailyReward"])["expireTime"] == 1767398400 - week, a["ActiveDailyReward"]
assert list(json.loads(a["ActiveDailyReward"])) == ["type", "currency", "rate", "count", "claimCount", "expireTime"]
assert [n["fireTime"] for n in json.loads(a["LocalNotifications"])] == [1767348000 - week, 1767434400 - week]
assert all(a[k] == b[k] for k in b if k not in ("InstallTime", "InstallDay", "SpecialOfferLastTime",
                                               "ActiveDailyReward", "LocalNotifications")), "other values moved"
PY
if "$dev" profile shift-days 0 --profile "$shifted" 2>/dev/null; then echo "a shift of 0 days was accepted"; exit 1; fi
if "$dev" profile shift-days 3 --profile "$work/fresh.db" 2>/dev/null; then echo "a profile without install time was shifted"; exit 1; fi
echo "dev_profile: ok"
