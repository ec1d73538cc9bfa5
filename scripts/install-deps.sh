#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and only those
# that are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-nanum fonts-nanum-coding fontconfig
  qt6-translations-l10n
  libhangul-dev
  clang libclang-rt-14-dev
  desktop-file-utils appstream man-db lintian dpkg-dev
  python3
  libfcitx5core-dev libfcitx5config-dev libfcitx5utils-dev fcitx5-modules-dev
  fcitx5 fcitx5-frontend-qt6 dbus-x11 xvfb xdotool
)

exec bash "$(dirname "$0")/install-missing.sh" "${packages[@]}"
