#!/usr/bin/env bash
# Installs the Debian packages that `make web` needs (the page and kemro-keys.js), and only
# those that are missing. Uses sudo when not run as root. Not part of install-deps.sh: the
# normal build and `make test` do not need them.
set -euo pipefail

packages=(
  emscripten  # em++ 3.1.6, with clang-14, lld-14, binaryen and node-acorn
  nodejs      # runs emscripten's JavaScript tools and kemro-keys.js
  cmake make
)

exec bash "$(dirname "$0")/install-missing.sh" "${packages[@]}"
