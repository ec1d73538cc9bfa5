#!/usr/bin/env bash
# End to end, as a user types: under Xvfb and a D-Bus session of its own, the real fcitx5 daemon
# with the addon from the build tree (not installed) as its only input method, a Qt 6 text
# window using Fcitx's Qt module, keypad keys from xdotool, and the window's text read back.
# Usage: end_to_end.sh BUILD/fcitx5 TEXT-WINDOW. Exit status 77 (skipped) where a piece is missing.
set -euo pipefail

addon_dir=$1
window=$2
qt_module=$(ls /usr/lib/*/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so 2>/dev/null | head -n1 || true)
for tool in Xvfb dbus-run-session fcitx5 xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[[ -n $qt_module ]] || { echo "skipped: Fcitx's Qt 6 module (fcitx5-frontend-qt6) is not installed"; exit 77; }
[[ -f $addon_dir/libkemro.so ]] || { echo "skipped: $addon_dir/libkemro.so is not built"; exit 77; }

if [[ -z ${KEMRO_E2E_INSIDE:-} ]]; then
  # Again inside a D-Bus session of its own, so that neither fcitx5 nor the window meets the
  # user's; bounded in time as a whole.
  export KEMRO_E2E_INSIDE=1
  exec timeout 150 dbus-run-session -- bash "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [[ -n ${KEMRO_E2E_KEEP:-} ]] && cp -r "$work" /tmp/kemro-e2e-kept
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to the file on descriptor 3.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# Fcitx's configuration in a temporary home: one group holding our input method alone.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
mkdir -p "$XDG_CONFIG_HOME/fcitx5" "$HOME"
cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=kemro

[Groups/0/Items/0]
Name=kemro
Layout=

[GroupOrder]
0=Default
PROFILE
export FCITX_ADDON_DIRS="$addon_dir:$(dirname "$(ls /usr/lib/*/fcitx5/libdbusfrontend.so | head -n1)")"
export FCITX_DATA_DIRS="$addon_dir/data:/usr/share/fcitx5"
fcitx5 --disable=all --enable=dbus,dbusfrontend,xcb,keyboard,kemro --verbose=default=3 >"$work/fcitx5.log" 2>&1 &
pids+=($!)

# The text window, with Fcitx's Qt module; its text lands in $out.
out=$work/text.txt
QT_IM_MODULE=fcitx QT_QPA_PLATFORM=xcb "$window" "$out" >"$work/window.log" 2>&1 &
pids+=($!)
wid=$(timeout 30 xdotool search --sync --name '^kemro-e2e$' | head -n1)
xdotool windowfocus --sync "$wid"

text() { cat "$out" 2>/dev/null || true; }
# Waits up to 30 seconds for the window's text to be $1 (it comes within a second or two).
await() {
  for _ in $(seq 300); do [[ $(text) == "$1" ]] && return 0; sleep 0.1; done
  return 1
}

# The window and Fcitx find each other over D-Bus some time after the window is shown: until
# then the keypad types digits. Probe with ㄱ and a space ("1 * *"), clear and try again.
ready=
for _ in $(seq ${KEMRO_E2E_TRIES:-30}); do
  xdotool key --delay 30 KP_1 KP_Multiply KP_Multiply
  sleep 0.5
  if [[ $(text) == 'ㄱ ' ]]; then ready=1; break; fi
  xdotool key ctrl+a BackSpace
  sleep 0.5
done
if [[ -z $ready ]]; then
  echo "the window never typed through Fcitx; its text: '$(text)'"
  echo "--- fcitx5:"; cat "$work/fcitx5.log"; echo "--- window:"; cat "$work/window.log"
  exit 1
fi
xdotool key ctrl+a BackSpace
await '' || { echo "the window's text was not cleared: '$(text)'"; exit 1; }

# The keypad script for the phrase, as `kemro-keys --how` gives it.
declare -A keypad=([0]=KP_0 [1]=KP_1 [2]=KP_2 [3]=KP_3 [4]=KP_4 [5]=KP_5 [6]=KP_6 [7]=KP_7 [8]=KP_8 [9]=KP_9
                   ['*']=KP_Multiply ['#']=KP_Divide [M]=KP_Add)
script='8 3 2 2 2 8 0 3 * 7 9 0 * 8 8 * * # 4 9 0 5 4 5 * * # 4 5 * 3 7 M M 0 M M 2 0 2 6'
read -ra tokens <<<"$script"
keys=()
for token in "${tokens[@]}"; do keys+=("${keypad[$token]}"); done
xdotool key --delay 40 "${keys[@]}"
expected='안녕하세요 켐로 코드 2026'
if await "$expected"; then
  echo "typed: $expected"
  # KEMRO_E2E_SCREENSHOT=FILE: a picture of the window with 안 in composition after the phrase.
  if [[ -n ${KEMRO_E2E_SCREENSHOT:-} ]]; then
    xdotool key --delay 40 KP_Multiply KP_Multiply KP_8 KP_3 KP_2  # Hangul mode, a space, 안
    sleep 1
    printf '%s\n' "$KEMRO_E2E_SCREENSHOT" >"$out.shot"
    for _ in $(seq 50); do [[ -e $out.shot ]] || break; sleep 0.1; done
  fi
  exit 0
fi
echo "expected '$expected', the window shows '$(text)'"
exit 1
