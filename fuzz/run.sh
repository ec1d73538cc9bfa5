#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ in a build tree of its own and runs each for the
# given number of seconds (default 600), starting from the committed seed corpus. (`make fuzz`
# then runs the soak of the whole kemro-keys --how, fuzz/how-soak.sh, in the same build.)
#
#   bash fuzz/run.sh [SECONDS]            or   make fuzz FUZZ_SECONDS=...
#
# New inputs go to $BUILD_FUZZ/corpus (the committed corpus is only read); a failing input is
# saved as $BUILD_FUZZ/artifacts/crash-* and can be replayed with
#   $BUILD_FUZZ/fuzz/kemro-fuzz $BUILD_FUZZ/artifacts/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-600}"
build="${BUILD_FUZZ:-build-fuzz}"
jobs="${JOBS:-2}"

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKEMRO_FUZZ=ON -DKEMRO_UI=OFF -DKEMRO_TESTS=OFF >/dev/null
cmake --build "$build" --target kemro-fuzz kemro-fuzz-text -j "$jobs" >/dev/null

mkdir -p "$build/corpus" "$build/artifacts"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# fuzz NAME WHAT MAX_LEN CORPUS ARTIFACT_PREFIX [OPTION...]: runs one target for $seconds from its corpus.
fuzz() {
  local name="$1" what="$2" max_len="$3" corpus="$4" prefix="$5" log status=0
  shift 5
  echo "$name: fuzzing $what for ${seconds} s"
  mkdir -p "$build/$corpus"
  log="$(mktemp "$build/$name-XXXXXX.log")"  # one per run: runs may overlap
  "$build/fuzz/$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$prefix" "$@" \
    "$build/$corpus" "fuzz/$corpus" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "$name: FAILED (exit $status); full log in $log, the input in $build/artifacts/" >&2
    exit "$status"
  fi
  grep -a -E '^kemro-fuzz:|stat::number_of_executed_units|Done [0-9]+ runs' "$log" || true
  rm -f "$log"
  echo "$name: nothing found in ${seconds} s"
}

fuzz kemro-fuzz "the engine" 2048 corpus ""
# The text path of kemro-keys --how, for the same time; its words (fuzz/text.dict) include the
# mark of an input grown past the 64 KiB pieces of a long line.
fuzz kemro-fuzz-text "the text path" 4096 text-corpus text- -dict=fuzz/text.dict
