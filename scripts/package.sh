#!/usr/bin/env bash
# Builds the Debian package from a build folder with CPack, copies it into the current folder and
# checks it with lintian, which must report no error (its warnings are explained in the README).
#     package.sh BUILD
set -euo pipefail
build="$1"

(cd "$build" && cpack -G DEB)
deb="$(ls -t "$build"/kemro-phone_*.deb | head -n 1)"
cp "$deb" .
echo "== lintian $(basename "$deb")"
lintian --fail-on error --info "$(basename "$deb")"
