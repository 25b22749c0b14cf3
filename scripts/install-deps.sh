#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test the program. Idempotent.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-httpserver-dev qt6-websockets-dev libsystemd-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-wine
    xvfb xauth trayer xdotool imagemagick x11-utils libxcb1-dev libglib2.0-bin
    socat dpkg-dev file desktop-file-utils ccache clang-format clang libclang-rt-14-dev
    icecast2 lintian appstream qt6-translations-l10n qt6-wayland weston dbus-daemon
    haskell-status-notifier-item-utils haskell-gtk-sni-tray-utils python3-prometheus-client chromium systemd)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
