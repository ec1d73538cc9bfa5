#!/usr/bin/env bash
# `make bench`: builds the benchmarks (Release, in build-bench) and runs kemro-bench, which
# prints every performance goal's figures, its ratio and whether it holds, the page's too.
# Extra arguments go to kemro-bench, e.g. `bash bench/run.sh --benchmark_repetitions=15`.
# BENCH_BUILD sets the build folder, JOBS the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BENCH_BUILD:-build-bench}"
jobs="${JOBS:-$(nproc)}"

cmake -S . -B "$build" -DKEMRO_BENCH=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$jobs" --target kemro-bench kemro-replay-memory \
  $(cmake --build "$build" --target help | grep -oE 'kemro-(bare-window|window-probe)' | sort -u) >/dev/null

# The page's goals measure make web's build-web/ (built here when emscripten is installed;
# without it, or without chromium, they say skipped).
if command -v emcmake >/dev/null; then
  make --no-print-directory web-build JOBS="$jobs"
fi

# The window goals run without a display.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
exec "$build/bench/kemro-bench" --benchmark_color=false "$@"
