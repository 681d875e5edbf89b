#!/usr/bin/env bash
# Headless autoplay with interstitials due (from the fourth match on, the interval long
# past): the bot closes each one once its close button shows, so every match is played,
# and the services log holds what the advertising did: each interstitial displayed,
# paid and closed by a tap, never before its close button showed.
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$game" --headless --autoplay --matches 6 --seed 5 --profile "$work/p.db" --json >"$work/run.jsonl"

python3 - "$work/run.jsonl" "$work/p.services.jsonl" <<'PY'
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
