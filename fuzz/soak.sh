#!/usr/bin/env bash
# The memory soak: ten million random presses on one headless phone, the resident set sampled
# as it goes; fails if it grows once the text has stopped growing. Not part of `make test`.
#
#   bash fuzz/soak.sh [PRESSES] [SEED]      (defaults: 10000000 and 1; build tree $BUILD or build)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${BUILD:-build}"
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target kemro-soak -j "${JOBS:-2}" >/dev/null
"$build/fuzz/kemro-soak" "$@"
