#!/usr/bin/env bash
# Installs the Debian packages that `make web` (the page and kemro-keys.js) and its tests in
# `make test` need, and only those that are missing. Uses sudo when not run as root. Not part
# of install-deps.sh: building and running the window do not need them.
set -euo pipefail

packages=(
  emscripten  # em++ 3.1.6, with clang-14, lld-14, binaryen and node-acorn
  nodejs      # runs emscripten's JavaScript tools, kemro-keys.js and the browser tests
  chromium    # the browser tests and the page's figures in make bench (headless)
  fonts-nanum python3 python3-fonttools python3-brotli  # the page's web fonts, cut down to WOFF2
  cmake make
)

# npm: axe-core for the browser tests only, as tests/web/package-lock.json fixes it. Debian's
# nodejs comes without it (the package npm); a nodejs that brings its own npm conflicts with that
# package, so it is asked for only where no npm is found.
command -v npm >/dev/null || packages+=(npm)

bash "$(dirname "$0")/install-missing.sh" "${packages[@]}"

# axe-core, which checks the page against WCAG 2.1 in the browser tests: exactly the locked
# version, into tests/web/node_modules (the page itself uses nothing from npm).
tests="$(dirname "$0")/../tests/web"
if [ ! -f "$tests/node_modules/axe-core/axe.min.js" ]; then
  npm ci --prefix "$tests" --no-audit --no-fund
fi
