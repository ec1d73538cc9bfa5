#!/usr/bin/env bash
# The tests that need builds of their own: the engine and its tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan, without the window, with the input session's tests), then 30 seconds of the fuzzer
# (build-fuzz, clang++). Run by `make test` after the main tests.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${JOBS:-2}"
asan="${BUILD_ASAN:-build-asan}"

echo "== engine tests under AddressSanitizer + UndefinedBehaviorSanitizer ($asan)"
cmake -S . -B "$asan" -DKEMRO_SANITIZE=ON -DKEMRO_UI=OFF -DKEMRO_TESTS=ON >/dev/null
cmake --build "$asan" -j "$jobs" >/dev/null
ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  ctest --test-dir "$asan" --output-on-failure -j "$jobs"

echo "== fuzzer, 30 seconds"
bash fuzz/run.sh 30
