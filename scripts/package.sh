#!/usr/bin/env bash
# Builds the Debian packages from a build folder with CPack, copies them into the current folder and
# checks each with lintian, which must report no error (its warnings are explained in docs/install.md).
#     package.sh BUILD
set -euo pipefail
build="$1"

(cd "$build" && cpack -G DEB)
# kemro-phone, and fcitx5-kemro (the input method) where Fcitx 5's development files were found.
for name in kemro-phone fcitx5-kemro; do
  deb="$(ls -t "$build"/${name}_*.deb 2>/dev/null | head -n 1)"
  [ -n "$deb" ] || continue
  cp "$deb" .
  echo "== lintian $(basename "$deb")"
  lintian --fail-on error --info "$(basename "$deb")"
done
