#!/usr/bin/env bash
# The game killed at random moments never leaves a profile it cannot stand behind.
# Headless autoplay is killed again and again on one profile, each time right after a
# chosen number of its commits or after a chosen delay (both drawn from a seeded
# generator), and before each restart the profile is checked: SQLite finds it whole,
# every JSON document in it parses, the formation and the deck hold only legal values,
# no currency is negative, and match count, leagues and medals agree with each other
# and never go backwards.
#
#   crash_trials.sh GAME DEV [--trials N] [--seed S]
#   (or STOMPFEST_CRASH_TRIALS / STOMPFEST_CRASH_SEED in the environment)
#
# A trial whose profile fails a check is reported and the profile replaced by a fresh
# one, so every fault is counted once; the script fails when any trial did.
set -euo pipefail
game="$1"
dev="$2"
shift 2
trials="${STOMPFEST_CRASH_TRIALS:-100}"
seed="${STOMPFEST_CRASH_SEED:-1}"
while [ $# -gt 0 ]; do
  case "$1" in
    --trials) trials="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    *) echo "crash_trials: unknown option $1"; exit 2 ;;
  esac
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data_dir="$(cd "$(dirname "$0")/../../data" && pwd)"

python3 - "$game" "$dev" "$trials" "$seed" "$work" "$data_dir" <<'PY'
import glob, json, os, random, signal, sqlite3, struct, subprocess, sys, time

game, dev, trials, seed, work, data_dir = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5], sys.argv[6]
profile = os.path.join(work, "profile.db")
env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "xdg"))
rng = random.Random(seed)

settings = json.load(open(os.path.join(data_dir, "game_settings.json")))
finish_ranking = min(min(s.get("leagueFinishRanking", 3) for s in settings), 3)
max_level = max(len(json.load(open(p))["data"]) for p in glob.glob(os.path.join(data_dir, "progression_*.json")))

def commits_so_far(shm):
    """The write-ahead log index's transaction counter (the header's iChange, offset 8),
    or None while the index is not there or being rebuilt."""
    if shm["fd"] is None:
        try:
            shm["fd"] = os.open(profile + "-shm", os.O_RDONLY)
        except FileNotFoundError:
            return None
    raw = os.pread(shm["fd"], 4, 8)
    return struct.unpack("=I", raw)[0] if len(raw) == 4 else None

def run_and_kill(trial_seed, after_commits, after_seconds):
    """Starts autoplay and kills it after that many commits or that many seconds,
    whichever comes first. Returns the program's standard error and whether it ended
    by itself."""
    err = open(os.path.join(work, "stderr"), "w+")
    proc = subprocess.Popen([game, "--headless", "--autoplay", "--matches", "1000", "--profile", profile,
                             "--seed", str(trial_seed)], stdout=subprocess.DEVNULL, stderr=err, env=env)
    shm = {"fd": None}
    seen, last = 0, None
    deadline = time.monotonic() + after_seconds
    # A tight loop, and the kill sent straight away: the commits of one operation lie
    # microseconds apart.
    spins = 0
    while time.monotonic() < deadline:
        spins += 1
        if spins % 1024 == 0 and proc.poll() is not None:
            break
        now = commits_so_far(shm)
        if now is not None and last is not None and now > last:
            seen += now - last
            if seen >= after_commits:
                break
        last = now
    ended = proc.poll() is not None
    if not ended:
        os.kill(proc.pid, signal.SIGKILL)
    proc.wait()
    if shm["fd"] is not None:
        os.close(shm["fd"])
    err.seek(0)
    return err.read(), ended, proc.returncode

def ints(text, key, problems):
    if text == "":
        return []
    try:
        return [int(x) for x in text.split(",")]
    except ValueError:
        problems.append(f"{key} is not a list of numbers: {text!r}")
        return []

def check(previous):
    """The profile as the next start finds it: its problems and what it holds."""
    problems = []
    if not os.path.exists(profile):
        return problems, previous  # killed before the profile was made
    try:
        db = sqlite3.connect(f"file:{profile}?mode=ro", uri=True)
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        db.close()
        if verdict != "ok":
            problems.append(f"integrity check: {verdict}")
    except sqlite3.Error as error:
        problems.append(f"SQLite cannot read the profile: {error}")
        return problems, previous
    out = subprocess.run([dev, "profile", "dump", "--profile", profile], capture_output=True, text=True, env=env)
    if out.returncode != 0:
        problems.append(f"profile dump failed: {out.stderr.strip()}")
        return problems, previous
    values = json.loads(out.stdout)
    for key, value in values.items():
        if isinstance(value, str) and value[:1] in ("{", "["):
            try:
                json.loads(value)
            except ValueError:
                problems.append(f"{key} holds JSON that does not parse")
    for value in ints(values.get("Formation", ""), "Formation", problems):
        if value not in (-2, -1) and not 0 <= value <= max_level:
            problems.append(f"Formation holds {value}")
    for value in ints(values.get("CardDeck", ""), "CardDeck", problems):
        if not 1 <= value <= max_level:
            problems.append(f"CardDeck holds {value}")
    for key in ("Gold", "Gem", "Card", "Ruby", "Ticket", "AutoMergeCredit"):
        if key in values and int(values[key]) < 0:
            problems.append(f"{key} is {values[key]}")

    state = dict(previous)
    if "MatchCount" in values:
        state["matches"] = values["MatchCount"]
    if "Medals" in values:
        state["medals"] = ints(values["Medals"], "Medals", problems)
    if "PlayerLeagueData" in values:
        records = json.loads(values["PlayerLeagueData"])["data"]
        state["leagues"] = {r["id"]: r["data"][2] for r in records}
        opened_by_medal = len(records) - 1
        if "medals" in state and sum(state["medals"]) < opened_by_medal:
            problems.append(f"{len(records)} leagues are open with only {sum(state['medals'])} medals")
        best = records[-1]["data"][3]
        if 1 <= best <= finish_ranking:
            problems.append(f"the newest league {records[-1]['id']} has a medal place ({best}) but opened no next one")
        if "matches" in state and sum(state["leagues"].values()) != state["matches"]:
            problems.append(f"MatchCount is {state['matches']} but the leagues count {sum(state['leagues'].values())}")
    if state.get("matches", 0) < previous.get("matches", 0):
        problems.append(f"MatchCount went back from {previous['matches']} to {state['matches']}")
    for number, (before, now) in enumerate(zip(previous.get("medals", []), state.get("medals", []))):
        if now < before:
            problems.append(f"medal {number} went back from {before} to {now}")
    for league, count in previous.get("leagues", {}).items():
        if league not in state.get("leagues", {}):
            problems.append(f"league {league} was lost")
        elif state["leagues"][league] < count:
            problems.append(f"league {league}'s match count went back")
    return problems, state

faulty = 0
state = {}
started = time.monotonic()
def start_afresh():
    for name in os.listdir(work):
        if name.startswith("profile.db"):
            os.remove(os.path.join(work, name))

for trial in range(trials):
    # Later leagues play longer matches; a fresh profile now and then keeps a trial short
    # and kills the first start too.
    if trial % 25 == 0:
        start_afresh()
        state = {}
    trial_seed = rng.randrange(1, 1 << 31)
    # Mostly right after a commit, where the writes of one operation can be cut apart;
    # now and then at a moment of wall time, which may fall anywhere, a write included.
    if rng.random() < 0.75:
        after_commits, after_seconds = rng.randint(1, 6), 1.5
    else:
        after_commits, after_seconds = 1 << 30, rng.uniform(0.05, 0.6)
    stderr, ended, code = run_and_kill(trial_seed, after_commits, after_seconds)
    problems = []
    if ended:
        problems.append(f"the game stopped by itself with status {code}")
    if "could not be read" in stderr:
        problems.append("the game found the profile unreadable: " + stderr.strip().splitlines()[0])
    more, state = check(state)
    problems += more
    if problems:
        faulty += 1
        moment = f"{after_commits} commits" if after_commits < (1 << 30) else f"{after_seconds:.3f} s"
        print(f"trial {trial} (seed {trial_seed}, killed after {moment}):")
        for problem in problems:
            print(f"  {problem}")
        start_afresh()
        state = {}

# A last run to its end on the profile the trials left.
final = subprocess.run([game, "--headless", "--autoplay", "--matches", "1", "--profile", profile, "--seed", "1"],
                       capture_output=True, text=True, env=env)
if final.returncode != 0 or "could not be read" in final.stderr:
    faulty += 1
    print(f"the last run on the profile failed with status {final.returncode}: {final.stderr.strip()[-300:]}")

print(f"crash_trials: {trials} trials (seed {seed}) in {time.monotonic() - started:.1f} s, "
      f"{faulty} with a profile that fails its checks")
sys.exit(1 if faulty else 0)
PY
