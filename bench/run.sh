#!/usr/bin/env bash
# `make bench`: builds the benchmarks (Release, in build-bench) and runs kemro-bench, which
# prints every performance goal's figures, its ratio and whether it holds, the page's too.
# Extra arguments go to kemro-bench, e.g. `bash bench/run.sh --benchmark_repetitions=15` or
# `bash bench/run.sh --only=7`. A run of every goal also writes the figures to
# docs/performance-figures.md. BENCH_BUILD sets the build folder (absolute, or relative to the
# repository), JOBS the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath -m -- "${BENCH_BUILD:-build-bench}")"
jobs="${JOBS:-$(nproc)}"

cmake -S . -B "$build" -DKEMRO_BENCH=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$jobs" --target kemro-bench kemro-replay-memory \
  $(cmake --build "$build" --target help | grep -oE 'kemro-(bare-window|window-probe|fcitx-bench)' | sort -u) >/dev/null

# The page's goals measure make web's build-web/ (built here when emscripten is installed, with
# the replay loop that goal 6c runs as WebAssembly; without it, or without chromium, they say skipped).
if command -v emcmake >/dev/null; then
  make --no-print-directory web-build JOBS="$jobs"
  NODE_PATH=/usr/share/nodejs cmake --build build-web -j "$jobs" --target kemro-replay-wasm >/dev/null
fi

# The texts of the teaching goals: 200,000 characters of prose in lines, and one line of
# 1,000,000 characters (the same generator, its line breaks made spaces).
python3 words/make-prose.py 200000 1 >"$build/prose-200000.txt"
python3 words/make-prose.py 1000001 2 | python3 -c 'import sys; sys.stdout.write(sys.stdin.read().replace("\n", " ").strip() + "\n")' \
  >"$build/line-1000000.txt"
export KEMRO_BENCH_PROSE="$build/prose-200000.txt" KEMRO_BENCH_LINE="$build/line-1000000.txt"

# The window goals run without a display.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# The figures of a run of every goal replace docs/performance-figures.md; a run of some goals
# leaves it as it is.
figures=(--figures="$PWD/docs/performance-figures.md")
for arg in "$@"; do
  case "$arg" in --only=* | --benchmark_filter=*) figures=() ;; esac
done
exec "$build/bench/kemro-bench" --benchmark_color=false "${figures[@]}" "$@"
