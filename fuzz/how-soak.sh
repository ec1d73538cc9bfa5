#!/usr/bin/env bash
# The soak of the whole kemro-keys --how on long lines: random lines of up to several MB from a
# fixed seed, each line's script replayed on the engine and compared with the line (see
# fuzz/how_soak.py). Part of `make fuzz`, there with the sanitizers' build (build-fuzz), whose
# peak memory is the sanitizers' more than the program's (see make bench for that).
#
#   bash fuzz/how-soak.sh [MAX_BYTES] [SEED]   (defaults 3000000 and 1; build tree $BUILD or build)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${BUILD:-build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target kemro-keys -j "${JOBS:-2}" >/dev/null
exec python3 fuzz/how_soak.py "$build/kemro-keys" "$@"
