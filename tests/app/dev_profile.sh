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
echo "dev_profile: ok"
