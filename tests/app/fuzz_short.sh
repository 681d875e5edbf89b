#!/usr/bin/env bash
# A short run of every fuzz target (4000 inputs or 20 s each), built with clang from the
# sources: a reader that crashes, trips a sanitizer or breaks a round trip on any input
# the fuzzer reaches in that time fails the build. The long run is fuzz/run long.
# Usage: fuzz_short.sh <stompfest> <stompfest-dev> (the programs are not needed)
set -euo pipefail
cd "$(dirname "$0")/../.."
exec fuzz/run short
