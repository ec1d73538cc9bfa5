#!/usr/bin/env bash
# Starts the window; where there is no display to show it on, says so and replays a short
# key script on the engine instead.
set -euo pipefail
build=${1:-build}
if [ -x "$build/ui/kemro" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; }; then
  exec "$build/ui/kemro"
fi
if [ -x "$build/ui/kemro" ]; then
  echo "No display to open the window on (set DISPLAY, or QT_QPA_PLATFORM=offscreen)."
else
  echo "The window is coming; meanwhile the engine types a short script."
fi
echo "kemro-keys '# 4 5 * 3 7'  →  $("$build/kemro-keys" '# 4 5 * 3 7')"
echo "kemro-keys 'M M M M 1 2 # 0 C'  →  $("$build/kemro-keys" 'M M M M 1 2 # 0 C')"
