#!/usr/bin/env bash
# make install and make uninstall: the files that `cmake --install` makes, under $DESTDIR$PREFIX.
#     install.sh install|uninstall BUILD PREFIX
# install makes the folders first, so that a folder the user may not write stops it with the
# system's own message, then installs the files; a second run repairs what a failed one left.
# uninstall removes exactly the files that an install makes; folders stay, other programs may
# share them. Both learn the files from an install of the build into a scratch folder.
# A relative PREFIX or DESTDIR is taken from the folder it is run in (make's own), and said so.
set -euo pipefail
action="$1"
build="$(cd "$2" && pwd)"
prefix="$3"
destdir="${DESTDIR:-}"
if [ -z "$prefix" ]; then
  echo "install.sh: PREFIX is empty: give a folder, e.g. PREFIX=/usr/local" >&2
  exit 2
fi
case "$prefix" in
/*) ;;
*) prefix="$PWD/$prefix"; echo "install.sh: PREFIX is relative: taken as $prefix" >&2 ;;
esac
case "$destdir" in
/* | "") ;;
*) destdir="$PWD/$destdir"; echo "install.sh: DESTDIR is relative: taken as $destdir" >&2 ;;
esac
export DESTDIR="$destdir"  # for cmake --install, which runs in another folder
dest="$destdir$prefix"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
DESTDIR="$scratch" cmake --install "$build" --prefix "$prefix" >/dev/null
cd "$scratch$prefix"

case "$action" in
install)
  mapfile -t folders < <(find . -mindepth 1 -type d)
  for folder in "${folders[@]}"; do mkdir -p -- "$dest/${folder#./}"; done
  cmake --install "$build" --prefix "$prefix"
  ;;
uninstall)
  mapfile -t files < <(find . ! -type d)
  for file in "${files[@]}"; do
    target="$dest/${file#./}"
    if [ -e "$target" ] || [ -L "$target" ]; then
      rm -- "$target"
      echo "-- Removed: $target"
    fi
  done
  ;;
*)
  echo "install.sh: install or uninstall, not '$action'" >&2
  exit 2
  ;;
esac
