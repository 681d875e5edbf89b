#!/usr/bin/env bash
# stompfest-dev services as a developer uses it: what the outside services left in a
# profile the game wrote, read without changing a byte, with no identifier in the clear.
set -euo pipefail
game="$1"
dev="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg"
profile="$work/p.db"

"$game" --headless --frames 5 --profile "$profile" >/dev/null 2>&1
"$dev" profile set-cohort CohortEnemyChase EC --profile "$profile" >/dev/null
queued=$(python3 - "$profile" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, ?, ?)",
               [("AdRvWatchCount", "int", 3), ("MinCPM_Interstitial", "float", 12.5),
                ("OnlineServicesPlayerId", "string", "0123456789abcdef0123456789abcdef")])
db.commit()
print(db.execute("SELECT count(*) FROM outbox").fetchone()[0])  # what the run left for the collector
PY
)
# The last fetch's cache: one value of the right type, one of another, the rest absent.
printf '%s' '{"enemy_easy_chase": 0.5, "show_username_box": "yes", "card_merge": {"cohorts": []}}' > "$work/p.remote.json"
printf '%s' '{"enabled_cohorts": "enemyChase,isFreq", "rv_cpm_offer": "1.5"}' > "$work/p.analytics-remote.json"

files() { (cd "$work" && for f in p.*; do stat -c '%n %s %y' "$f"; md5sum "$f"; done); }
before=$(files)
json=$("$dev" services --profile "$profile" --json 2>/dev/null)
text=$("$dev" services --profile "$profile" 2>/dev/null)
[ "$(files)" = "$before" ] || { echo "services changed the profile's files"; exit 1; }

echo "$json" | python3 -c '
import json, sys
d = json.load(sys.stdin)
values = d["remote"]["values"]
def seen(key): return (values[key]["value"], values[key]["source"])
assert d["remote"]["origin"] == "Cached", d["remote"]
assert seen("enemy_easy_chase") == (0.5, "cache"), values["enemy_easy_chase"]
assert seen("show_username_box") == (False, "built-in"), values["show_username_box"]  # not a boolean
assert seen("enemy_default_chase") == (0.0, "built-in")
assert seen("card_merge") == ("{\"cohorts\":[]}", "cache")
assert json.loads(values["default_cfg"]["value"])["features"]["preloadCharacterTemplates"] is False
assert d["analyticsRemote"]["values"] == {"enabled_cohorts": "enemyChase,isFreq", "rv_cpm_offer": "1.5"}
c = d["cohorts"]
assert c["stored"]["CohortEnemyChase"] == "EC" and c["didSetCohorts"] and c["didSetCohortsStored"], c
assert d["adCounters"] == {"AdRvRequestCount": 0, "AdRvWatchCount": 3, "AdIsRequestCount": 0, "AdIsWatchCount": 0}
assert d["cpmLogs"]["Interstitial"]["MinCPM_Interstitial"] == 12.5 and d["cpmLogs"]["RewardVideo"]["MinCPM_RewardVideo"] == 100
assert d["remote"]["player"] == "...cdef", d["remote"]["player"]
assert d["outbox"]["length"] == int(sys.argv[1]) > 0, (d["outbox"], sys.argv[1])
' "$queued"
echo "$text" | grep -Eq '^  enemy_easy_chase +cache +0.5$' || { echo "no readable remote value line:"; echo "$text"; exit 1; }
echo "$text" | grep -q 'AdRvWatchCount = 3' || { echo "no ad counter line"; exit 1; }
if echo "$json$text" | grep -q 0123456789abcdef0123; then echo "the player identifier was shown in the clear"; exit 1; fi

# --fetch asks the configured service once and shows the answer, leaving the cache as it was.
python3 - "$work/port" <<'PY' &
import http.server, os, sys
class Remote(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = b'{"enemy_easy_chase": 0.75}'
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Remote)
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(server.server_port))
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
server.serve_forever()
PY
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 200); do [ -e "$work/port" ] && break; sleep 0.05; done
printf '{"remoteConfig": {"url": "http://127.0.0.1:%s/config"}}' "$(cat "$work/port")" > "$work/settings.json"
"$dev" services --profile "$profile" --json --fetch 2>/dev/null | python3 -c '
import json, sys
d = json.load(sys.stdin)
assert d["remote"]["values"]["enemy_easy_chase"] == {"value": 0.5, "source": "cache"}, d["remote"]
f = d["fetch"]
assert f["status"] == "Success" and f["httpStatus"] == 200, f
assert f["values"]["enemy_easy_chase"] == {"value": 0.75, "source": "fetched"}, f
assert f["values"]["show_username_box"] == {"value": False, "source": "built-in"}, f
'
[ "$(files)" = "$before" ] || { echo "services --fetch changed the profile's files"; exit 1; }

# Only reads: a missing profile is an error and nothing is made for it.
if "$dev" services --profile "$work/missing/p.db" 2>/dev/null; then echo "a missing profile was shown"; exit 1; fi
[ ! -e "$work/missing" ] || { echo "showing a missing profile made a file"; exit 1; }
echo ok
