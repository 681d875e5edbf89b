#!/usr/bin/env bash
# A scripted run against a configured remote configuration: it holds its first match
# until the slow answer is in (and cached), as a player looks at the board meanwhile;
# against a service that never answers it still plays, after a bounded wait.
set -euo pipefail
game="$1"
work=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg"

# A remote configuration that answers after a second, or (mode "hang") not at all.
python3 - "$work/port" <<'PY' &
import http.server, os, sys, time
class Remote(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        hang = self.path.startswith("/hang")
        time.sleep(60 if hang else 1.0)
        body = b'{"show_username_box": true, "auto_merge_enable_level": 2}'
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Remote)
server.daemon_threads = True
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(server.server_port))
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
server.serve_forever()
PY
server=$!
for _ in $(seq 200); do [ -e "$work/port" ] && break; sleep 0.05; done
port=$(cat "$work/port")

run() {  # run NAME PATH: one match on a fresh profile whose settings point at PATH
  mkdir -p "$work/$1"
  printf '{"remoteConfig": {"url": "http://127.0.0.1:%s%s"}}' "$port" "$2" > "$work/$1/settings.json"
  timeout 120 "$game" --headless --autoplay --matches 1 --seed 7 --json --profile "$work/$1/p.db" >"$work/$1/out" 2>"$work/$1/err" ||
    { echo "the $1 run failed:"; cat "$work/$1/err"; exit 1; }
}

run slow /config
[ -f "$work/slow/p.remote.json" ] || { echo "the answer was not cached"; cat "$work/slow/err"; exit 1; }
# The answer's engine time (in the service log) came before the match began: no later
# than the run's game time less the match's own (which leaves out the few frames after it).
python3 - "$work/slow" <<'PY'
import json, sys
folder = sys.argv[1]
cache = json.load(open(folder + "/p.remote.json"))
assert cache["auto_merge_enable_level"] == 2, cache
lines = [json.loads(l) for l in open(folder + "/out")]
match = next(l for l in lines if "match" in l)
summary = next(l["summary"] for l in lines if "summary" in l)
fetches = [json.loads(l) for l in open(folder + "/p.services.jsonl") if '"call":"fetch"' in l]
assert len(fetches) == 1 and fetches[0]["details"]["result"] == "Success", fetches
began = summary["gameSeconds"] - match["gameSeconds"]
assert fetches[0]["time"] < began, ("the first match did not wait for the answer", fetches[0]["time"], began)
PY

run hung /hang
grep -q '"match":1' "$work/hung/out" || { echo "no match played against a hanging service"; exit 1; }
[ ! -e "$work/hung/p.remote.json" ] || { echo "a hanging service left a cache"; exit 1; }
echo ok
