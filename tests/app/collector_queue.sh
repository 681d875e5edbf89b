#!/usr/bin/env bash
# The collector's queue as a player's launches see it: events made offline stay in the
# profile, and the next launch with a collector sends them all as JSON arrays and
# empties the queue. The collector is a small HTTP server on 127.0.0.1.
set -euo pipefail
game="$1"
work=$(mktemp -d)
collector=""
trap '[ -z "$collector" ] || kill "$collector" 2>/dev/null; rm -rf "$work"' EXIT

queued() {
  python3 - "$1" <<'PY'
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
print(db.execute("SELECT count(*) FROM outbox").fetchone()[0])
PY
}

# Offline (the shipped settings have no collector): the events wait in the profile.
"$game" --headless --autoplay --matches 1 --seed 11 --profile "$work/p.db" --json >/dev/null
offline=$(queued "$work/p.db")
[ "$offline" -gt 0 ] || { echo "an offline run queued no events"; exit 1; }

# The collector records each POST: its path, its content type and the events in it.
python3 - "$work/received" >"$work/port" <<'PY' &
import http.server, json, sys
out = open(sys.argv[1], "a")
class Collector(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        events = json.loads(self.rfile.read(int(self.headers.get("Content-Length", 0))))
        assert isinstance(events, list) and all("service" in e and "name" in e for e in events)
        out.write("%s %s %d\n" % (self.path, self.headers.get("Content-Type"), len(events)))
        out.flush()
        self.send_response(200)
        self.send_header("Content-Length", "0")
        self.end_headers()
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Collector)
print(server.server_address[1], flush=True)
server.serve_forever()
PY
collector=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")
echo "{\"analytics\": {\"collectorUrl\": \"http://127.0.0.1:$port/collect\"}}" >"$work/settings.json"

"$game" --headless --autoplay --matches 1 --seed 12 --profile "$work/p.db" --json >/dev/null
left=$(queued "$work/p.db")
[ "$left" -eq 0 ] || { echo "$left events were left in the queue with a collector answering"; exit 1; }
# The first POST carries the oldest events: the offline run's, up to a batch of 50.
first=$(head -n 1 "$work/received")
expected=$(( offline < 50 ? offline : 50 ))
[ "$first" = "/collect application/json $expected" ] || { echo "first POST: $first, expected $expected events"; exit 1; }
grep -q '"service":"collector","call":"answer","details":{"events":[0-9]*,"status":200}' "$work/p.services.jsonl"
echo "collector queue: $offline events kept offline, all sent at the next launch"
