#!/usr/bin/env bash
# stompfest-dev ntp against a stand-in time server on 127.0.0.1: one JSON line with
# the exact readings, then a failing query against the same port once it is closed.
# Usage: dev_ntp.sh <stompfest> <stompfest-dev>
set -euo pipefail

dev="$2"
work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "dev_ntp: $*" >&2
  exit 1
}

mkfifo "$work/port"
exec 3<>"$work/port"  # opened both ways, so neither side's open blocks

# Answers one client request (nothing but its transmit timestamp, which a server sends
# back as the originate timestamp) with a server reply whose transmit time is
# 2026-01-01 00:00:00 UTC plus 0xFFFFFFFF/2^32 s; prints its port first.
python3 -c '
import socket, struct, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1], flush=True)
s.settimeout(20)
request, peer = s.recvfrom(512)
if len(request) != 48 or request[:40] != bytes([0x1B]) + bytes(39) or request[40:] == bytes(8):
    sys.exit("unexpected request: " + request.hex())
reply = bytearray(48)
reply[0] = (3 << 3) | 4
reply[1] = 2
reply[24:32] = request[40:48]
reply[40:48] = struct.pack(">II", 3976214400, 0xFFFFFFFF)
s.sendto(bytes(reply), peer)
' >"$work/port" &
server_pid=$!

# The server's first line is its port, written once it is bound; the limit only keeps
# a server that never starts from hanging the test.
read -r -t 60 port <&3 || fail "the stand-in server did not start"
exec 3<&-
[[ -n "$port" ]] || fail "the stand-in server did not start"

# A fixed zone two hours ahead of UTC, so liveTime and liveTimeUTC differ by 7200 s.
TZ="XST-2" "$dev" ntp --host 127.0.0.1 --port "$port" --json >"$work/good.out" 2>"$work/good.err" ||
  fail "query against the stand-in failed: $(cat "$work/good.err")"
wait "$server_pid" || fail "the stand-in server saw a wrong request"
server_pid=""

# Single precision puts the reading on a 256-second step: 128 s before the true time.
python3 -c '
import json, sys
lines = open(sys.argv[1]).read().splitlines()
assert len(lines) == 1, "expected one line, got %r" % lines
reading = json.loads(lines[0])
assert list(reading) == ["NtpTime", "liveTime", "liveTimeUTC"], reading
assert reading["NtpTime"] == 3976214400999, reading
assert reading["liveTimeUTC"] == 1767225472, reading
assert reading["liveTime"] == 1767225472 + 7200, reading
' "$work/good.out" || fail "unexpected output: $(cat "$work/good.out")"

# The server is gone, so its port is closed: a failure with zeros and a reason.
status=0
"$dev" ntp --host 127.0.0.1 --port "$port" --json >"$work/bad.out" 2>"$work/bad.err" || status=$?
[[ "$status" -ne 0 ]] || fail "a query to a closed port exited with 0"
grep -q "stompfest-dev ntp:" "$work/bad.err" || fail "no message on stderr: $(cat "$work/bad.err")"
python3 -c '
import json, sys
reading = json.loads(open(sys.argv[1]).read())
assert reading == {"NtpTime": 0, "liveTime": 0, "liveTimeUTC": 0}, reading
' "$work/bad.out" || fail "a failed query printed: $(cat "$work/bad.out")"

echo "dev_ntp: ok"
