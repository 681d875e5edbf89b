#!/usr/bin/env bash
# The autoplay bot plays seeded headless matches. A fresh profile begins with the guided
# first match: one JSON line for it before the match lines (its four steps completed and
# each step's gold paid, or the reason it ended), then one line per match with a valid
# ranking and an ending event, then the summary; the same seed plays the same run; the
# profile each match began with (start level, gold, gems, purchases, formation).
# --skip-tutorial and a quick match (which cannot steer) skip the guided match at its
# first step; a returning profile has none; without --json the lines are readable.
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data_dir=$(dirname "$0")/../../data

"$game" --headless --autoplay --matches 2 --seed 21 --profile "$work/a.db" --json >"$work/a.jsonl"
"$game" --headless --autoplay --matches 2 --seed 21 --profile "$work/b.db" --json >"$work/b.jsonl"
"$game" --headless --autoplay --skip-tutorial --matches 1 --seed 21 --profile "$work/s.db" --json >"$work/s.jsonl"

python3 - "$work/a.jsonl" "$work/b.jsonl" "$work/s.jsonl" "$data_dir/game_settings.json" <<'PY'
import json, sys
def read(path, matches):
    lines = [json.loads(l) for l in open(path) if l.strip()]
    assert len(lines) == matches + 2, f"expected the guided match, {matches} matches and a summary, got {lines}"
    assert next(iter(lines[0])) == "tutorial" and lines[0]["tutorial"] is True, f"no guided match line first: {lines[0]}"
    return lines
a, b, s = read(sys.argv[1], 2), read(sys.argv[2], 2), read(sys.argv[3], 1)
award = json.load(open(sys.argv[4]))[0]["economy"]["tutorialStepGoldAward"]

t = a[0]
assert not t["skipped"] and t["skippedAtStep"] == 0, t
assert t["gameSeconds"] > 0 and t["wallSeconds"] >= 0, t
if t["completed"]:
    assert t["steps"] == 4 and t["goldPaid"] == 4 * award, f"four steps pay four awards of {award}: {t}"
    assert t["endReason"] in ("PlayerDidWin", "PlayerDidGetEliminated"), t
else:
    # Only the last step's chaser can end it early; each completed step has paid.
    assert t["steps"] < 4 and t["endReason"] == "PlayerDidGetEliminated" and t["goldPaid"] == t["steps"] * award, t

keys = ["match", "league", "ranking", "participants", "eliminations", "levelUps", "collectibles", "bonuses",
        "endReason", "gameSeconds", "wallSeconds", "startLevel", "gold", "gems", "purchaseCount", "formation"]
for n, m in enumerate(a[1:3] + s[1:2], start=1):
    missing = [k for k in keys if k not in m]
    assert not missing, f"match line lacks {missing}: {m}"
    # The guided match is not a played match: the real ones count from 1.
    assert m["match"] == (n if n <= 2 else 1), m
    assert 1 <= m["ranking"] <= m["participants"], f"ranking out of range: {m}"
    assert m["endReason"] in ("PlayerDidGetEliminated", "PlayerDidWin", "DeathMatchOver"), m
    assert m["gameSeconds"] > 5 and m["collectibles"] > 0, f"the bot did not play: {m}"
    # The profile the match began with: the start level is the best card on the board.
    cards = [v for v in m["formation"] if v > 0]
    assert cards and m["startLevel"] >= max(cards), f"start level below the board's best card: {m}"
    assert m["gold"] >= 0 and m["gems"] >= 0 and m["purchaseCount"] >= 0, m
    # Every elimination pays its gems as it happens.
    assert m["eliminations"] == 0 or m["gemsEarned"] >= m["eliminations"], f"eliminations paid no gems: {m}"
summary = a[3]["summary"]
# Speed is measured by bench/; a sanitised build only has to report it.
assert summary["matches"] == 2 and isinstance(summary["speedFactor"], (int, float)), summary
# A seed decides the whole run: everything but wall time repeats.
strip = lambda m: {k: v for k, v in m.items() if k not in ("wallSeconds", "residentKB")}
assert [strip(m) for m in a[:3]] == [strip(m) for m in b[:3]], "the same seed played different runs"

skip = s[0]
assert skip["skipped"] and skip["skippedAtStep"] == 1 and skip["steps"] == 0 and not skip["completed"], skip
assert skip["endReason"] == "DidCompleteTutorial" and skip["goldPaid"] == 0, skip
assert s[2]["summary"]["matches"] == 1, s[2]
PY

# A returning profile goes straight to its match.
out=$("$game" --headless --autoplay --matches 1 --seed 4 --profile "$work/a.db" 2>/dev/null)
echo "$out" | grep -Eq '^match 1/1 .*rank [0-9]+ of [0-9]+' || { echo "no readable match line: $out"; exit 1; }
echo "$out" | grep -q "1 matches" || { echo "no readable summary: $out"; exit 1; }
! echo "$out" | grep -q '^tutorial' || { echo "a returning profile played the guided match: $out"; exit 1; }
# A quick match only taps buttons: it skips a fresh profile's guided match by itself.
out=$("$game" --headless --quick-match --matches 1 --seed 4 --profile "$work/q.db" 2>/dev/null)
echo "$out" | head -1 | grep -Eq '^tutorial .*skipped at step 1' || { echo "no readable skipped guided match first: $out"; exit 1; }
echo "$out" | grep -Eq '^match 1/1 ' || { echo "the quick match was not played after the skip: $out"; exit 1; }
