#!/usr/bin/env bash
# The tests that need builds of their own: the engine under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short run of the fuzzer. (Filled in as they land.)
set -euo pipefail
