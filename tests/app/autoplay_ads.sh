#!/usr/bin/env bash
# Headless autoplay, twice. With rewarded videos to be had, the bot takes the End screen's
# multiplier after every match and watches each video to its reward. With none to be had
# (the network fails them), it says no thanks and interstitials fall due (from the fourth
# match on, the interval long past): it closes each one once its close button shows, so
# every match is played, and the services log holds what the advertising did: each
# interstitial displayed, paid and closed by a tap, never before its close button showed.
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$game" --headless --autoplay --matches 3 --seed 5 --profile "$work/rv/p.db" --json >"$work/rv.jsonl" 2>/dev/null
python3 - "$work/rv.jsonl" "$work/rv/p.services.jsonl" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
matches = [l for l in lines if "match" in l]
assert len(matches) == 3, lines
assert all(m["multiplier"] >= 2 and m["goldEarned"] > 0 for m in matches), matches
calls = [json.loads(l)["call"] for l in open(sys.argv[2]) if '"service":"ads"' in l.replace(" ", "")]
assert calls.count("rewarded.receivedReward") >= 3, sorted(set(calls))
PY

mkdir -p "$work/is"
echo '{"ads": {"rewarded": {"fail": true}}}' >"$work/is/settings.json"
"$game" --headless --autoplay --matches 6 --seed 5 --profile "$work/is/p.db" --json >"$work/run.jsonl"

python3 - "$work/run.jsonl" "$work/is/p.services.jsonl" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
assert lines[-1]["summary"]["matches"] == 6, lines[-1]
ads = [json.loads(l) for l in open(sys.argv[2]) if '"service":"ads"' in l.replace(" ", "")]
calls = [a["call"] for a in ads]
shown = calls.count("show.interstitial")
assert shown >= 2, f"expected interstitials before the later matches, saw {shown}: {sorted(set(calls))}"
for name in ("interstitial.displayed", "interstitial.revenuePaid", "interstitial.closePressed", "interstitial.hidden"):
    assert calls.count(name) == shown, f"{name}: {calls.count(name)} for {shown} shown"
for a in ads:
    if a["call"] == "interstitial.closePressed":
        assert a["details"]["seconds"] >= 5, f"closed before its close button showed: {a}"
assert "banner.loaded" in calls and "banner.revenuePaid" in calls, "the banner never loaded"
assert "setUserId" in calls and "initialized" in calls, "the service was never started"
PY
