#!/usr/bin/env bash
# stompfest-dev economy: the JSON lines of a stepped curve, the debugger report without
# its colour tags, and a simulation that writes its CSV and SVG.
# Usage: dev_economy.sh <stompfest> <stompfest-dev>
set -euo pipefail

dev="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "dev_economy: $*" >&2
  exit 1
}

"$dev" economy --model Minified --start-level 1 --from 574 --to 577 --json >"$work/steps.jsonl"
python3 - "$work/steps.jsonl" <<'PY' || fail "unexpected JSON lines"
import json, sys
lines = [json.loads(line) for line in open(sys.argv[1])]
head, rows = lines[0], lines[1:]
assert list(head) == ["settings", "model", "startLevel"], head
assert head["model"] == "Minified" and head["startLevel"] == 1, head
fields = ["baseCost", "incFactor", "cardFactor", "priceMultiplierConstant", "purchaseCountIncreaseLimit",
          "repeatingLevel", "constantPriceStartLevel", "constantPricestartClickCount", "constantEarningRatioRange",
          "constantEarningRatioDecrement", "maxEliminateGemEarning", "prevLeagueMaxEliminateGemEarning",
          "environmentBasePrice", "model", "tutorialStepGoldAward"]
assert list(head["settings"]) == fields, list(head["settings"])
assert head["settings"]["model"] == "Minified" and head["settings"]["incFactor"] == 1.1, head["settings"]
assert [r["purchaseCount"] for r in rows] == [574, 575, 576, 577], rows
for r in rows:
    assert list(r) == ["purchaseCount", "purchaseCost", "maxMatchEarning", "coefficient"], r
    assert all(isinstance(v, int) and v >= 0 for v in r.values()), r
assert [r["coefficient"] for r in rows] == [0, 0, 1, 1], rows
PY

"$dev" economy --model Default --from 1 --to 2 --json | tail -n 2 >"$work/default.jsonl"
grep -qx '{"purchaseCount":1,"purchaseCost":90,"maxMatchEarning":160,"coefficient":0}' "$work/default.jsonl" ||
  fail "Default first row: $(cat "$work/default.jsonl")"
"$dev" economy --model Constant --start-level 3 --from 1 --to 1 --json | tail -n 1 |
  grep -qx '{"purchaseCount":1,"purchaseCost":200,"maxMatchEarning":800,"coefficient":0}' || fail "Constant row"

"$dev" economy --model Default --from 1 --to 3 | grep -q "purchaseCost" || fail "no readable table"

"$dev" economy --model Minified --debugger 100 >"$work/debugger.txt"
grep -q '<' "$work/debugger.txt" && fail "colour tags left in the debugger output"
grep -qx ' Level Purchase Count : 10' "$work/debugger.txt" || fail "debugger: $(cat "$work/debugger.txt")"
grep -qx ' Purchase Count Start Group : 64' "$work/debugger.txt" || fail "debugger group start"
grep -qx ' Purchase Count Sum For Group : 64' "$work/debugger.txt" || fail "debugger group size"

"$dev" economy --model Bogus --from 1 --to 2 >/dev/null 2>&1 && fail "an unknown model was accepted"

"$dev" economy simulate --model Default --matches 40 --ranking good --out "$work/sim" >/dev/null
[[ -s "$work/sim.csv" && -s "$work/sim.svg" ]] || fail "simulate wrote no CSV or SVG"
[[ "$(head -n 1 "$work/sim.csv")" == match,ranking,earning,gold,cardsBought,purchaseCount,startLevel,purchaseCost,maxMatchEarning,coefficient ]] ||
  fail "CSV header: $(head -n 1 "$work/sim.csv")"
[[ "$(wc -l <"$work/sim.csv")" -eq 41 ]] || fail "CSV rows"
python3 -c 'import sys, xml.dom.minidom as m; d = m.parse(sys.argv[1]); assert len(d.getElementsByTagName("polyline")) == 3' \
  "$work/sim.svg" || fail "SVG is not a chart of three lines"
echo "dev_economy: ok"
