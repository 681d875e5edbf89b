#!/usr/bin/env bash
# The soak's short run: fifty headless autoplayed matches back to back on one profile,
# the board played between them: every match ends, the log holds no error and the
# scene's objects (pools included) stop growing. The sanitiser keeps freed memory back,
# so resident memory is checked by the long run only (bench/soak.py, by hand).
set -euo pipefail
game="$1"
python3 "$(dirname "$0")/../../bench/soak.py" --program "$game" --matches 50 --no-memory-check
