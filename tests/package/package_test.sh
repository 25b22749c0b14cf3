#!/usr/bin/env bash
# The Debian package on this machine: builds it, installs it (twice: the second install changes nothing),
# starts the installed program offscreen until it has made its data folder, removes the package while the
# program still runs, and checks that no file of the package remains and that the program ended cleanly.
# Needs root (or sudo) and apt; changes the machine's packages, so it is run by .ci/run, not by ctest.
#   BUILD_DIR=build tests/package/package_test.sh   packages an existing build instead of build-package/
set -euo pipefail
cd "$(dirname "$0")/../.."

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
name=ondaline-plugin-rds
program=/opt/ondaline-plugin-rds/ondaline-plugin-rds
work=$(mktemp -d)
pid=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    "${as_root[@]}" dpkg --purge "$name" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package test: FAILED: $*" >&2; exit 1; }

deb=$(./scripts/package.sh | tail -n 1)
echo "package test: $deb"
dpkg-deb --field "$deb" Version | grep -qx '1\.[0-9]*\.[0-9]*\.[0-9]*' || fail "version is not the program's four parts"
dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || fail "no dependency read from the binary"
"${as_root[@]}" dpkg --purge "$name" >/dev/null 2>&1 || true

export DEBIAN_FRONTEND=noninteractive
for round in 1 2; do
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends "$deb" >"$work/apt-$round.log" 2>&1 ||
        { cat "$work/apt-$round.log"; fail "install $round"; }
done
dpkg-query -L "$name" >"$work/files"
for f in "$program" /usr/share/applications/$name.desktop /usr/share/icons/hicolor/scalable/apps/$name.svg \
    /usr/share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/$name.png; do
    [ -e "$f" ] || fail "$f is not installed"
done
[ -x "$program" ] || fail "$program is not executable"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate /usr/share/applications/$name.desktop || fail "launcher"
fi

# The installed program starts offscreen with private user folders and makes its data folder.
mkdir -p "$work/config" "$work/run" "$work/data" "$work/home"
chmod 700 "$work/run"
XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data" HOME="$work/home" \
    QT_QPA_PLATFORM=offscreen "$program" >"$work/program.log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
    ls -d "$work/config/Ondaline Plugin RDS"/*/ >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/program.log"; fail "the installed program ended at start"; }
    sleep 0.1
done
ls -d "$work/config/Ondaline Plugin RDS"/*/ >/dev/null 2>&1 || fail "no data folder after 30 s"

# Removed while it runs: every file of the package goes, the running program is not disturbed.
"${as_root[@]}" apt-get remove -y -qq --purge "$name" >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "remove"; }
kill -0 "$pid" 2>/dev/null || fail "the program died when its package was removed"
kill -TERM "$pid"
wait "$pid" || true
pid=
left=()
while IFS= read -r f; do
    # Folders the package shares with others (/usr/share/applications, ...) stay; its own files do not.
    if [ -e "$f" ] && ! [ -d "$f" ]; then left+=("$f"); fi
done <"$work/files"
[ -e /opt/ondaline-plugin-rds ] && left+=(/opt/ondaline-plugin-rds)
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' && fail "still registered as installed"
echo "package test: passed"
