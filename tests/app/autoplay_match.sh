#!/usr/bin/env bash
# The autoplay bot plays seeded headless matches: one JSON line per match with a valid
# ranking and an ending event, then the summary; the same seed plays the same matches;
# the profile each match began with (start level, gold, gems, purchases, formation);
# without --json a readable line per match.
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$game" --headless --autoplay --matches 2 --seed 21 --profile "$work/a.db" --json >"$work/a.jsonl"
"$game" --headless --autoplay --matches 2 --seed 21 --profile "$work/b.db" --json >"$work/b.jsonl"

python3 - "$work/a.jsonl" "$work/b.jsonl" <<'PY'
import json, sys
def read(path):
    lines = [json.loads(l) for l in open(path) if l.strip()]
    assert len(lines) == 3, f"expected two matches and a summary, got {len(lines)} lines"
    return lines
a, b = read(sys.argv[1]), read(sys.argv[2])
keys = ["match", "league", "ranking", "participants", "eliminations", "levelUps", "collectibles", "bonuses",
        "endReason", "gameSeconds", "wallSeconds", "startLevel", "gold", "gems", "purchaseCount", "formation"]
for n, m in enumerate(a[:2], start=1):
    missing = [k for k in keys if k not in m]
    assert not missing, f"match line lacks {missing}: {m}"
    assert m["match"] == n, m
    assert 1 <= m["ranking"] <= m["participants"], f"ranking out of range: {m}"
    assert m["endReason"] in ("PlayerDidGetEliminated", "PlayerDidWin", "DeathMatchOver"), m
    assert m["gameSeconds"] > 5 and m["collectibles"] > 0, f"the bot did not play: {m}"
    # The profile the match began with: the start level is the best card on the board.
    cards = [v for v in m["formation"] if v > 0]
    assert cards and m["startLevel"] >= max(cards), f"start level below the board's best card: {m}"
    assert m["gold"] >= 0 and m["gems"] >= 0 and m["purchaseCount"] >= 0, m
    # Every elimination pays its gems as it happens.
    assert m["eliminations"] == 0 or m["gemsEarned"] >= m["eliminations"], f"eliminations paid no gems: {m}"
s = a[2]["summary"]
# Speed is measured by bench/; a sanitised build only has to report it.
assert s["matches"] == 2 and isinstance(s["speedFactor"], (int, float)), s
# A seed decides the whole run: everything but wall time repeats.
strip = lambda m: {k: v for k, v in m.items() if k != "wallSeconds"}
assert [strip(m) for m in a[:2]] == [strip(m) for m in b[:2]], "the same seed played different matches"
PY

out=$("$game" --headless --autoplay --matches 1 --seed 4 --profile "$work/c.db" 2>/dev/null)
echo "$out" | grep -Eq '^match 1/1 .*rank [0-9]+ of [0-9]+' || { echo "no readable match line: $out"; exit 1; }
echo "$out" | grep -q "1 matches" || { echo "no readable summary: $out"; exit 1; }
