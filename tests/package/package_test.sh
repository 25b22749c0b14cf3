#!/usr/bin/env bash
# The Debian package on this machine: builds it, checks it with lintian (no error, no warning) and its
# launcher and AppStream metainfo with their validators, installs it (twice: the second install changes
# nothing), starts the installed program offscreen with "/n" until it has made its data folder and
# registered itself (its launcher valid, no second menu entry beside the package's), removes the package
# while the program still runs, and checks that no file of the package remains and that the program ended
# cleanly.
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
# Qt loads its platform plugins at run time, so the binary's libraries do not bring them in.
dpkg-deb --field "$deb" Depends | grep -qw 'qt6-qpa-plugins' || fail "no dependency on the Qt platform plugins"
dpkg-deb --field "$deb" Recommends | grep -qw 'qt6-wayland' || fail "qt6-wayland not recommended"

# lintian: the package's overrides (with their reasons) are the only exceptions; any error or warning fails.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian"; }
grep -E '^[EW]: ' "$work/lintian.log" && fail "lintian reports errors or warnings"
dpkg-deb -x "$deb" "$work/unpacked"
desktop-file-validate "$work/unpacked/usr/share/applications/$name.desktop" || fail "packaged launcher"
metainfo=("$work"/unpacked/usr/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "no AppStream metainfo"
appstreamcli validate --no-net --explain "${metainfo[@]}" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "AppStream metainfo"; }
grep -q 'ondaline-plugin-rds.desktop' "${metainfo[0]}" || fail "the metainfo does not name the launcher"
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
desktop-file-validate /usr/share/applications/$name.desktop || fail "launcher"

# The installed program starts offscreen with private user folders, makes its data folder and registers
# itself ("/n", as a station's installer would start it).
mkdir -p "$work/config" "$work/run" "$work/data" "$work/home/Desktop"
chmod 700 "$work/run"
XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data" HOME="$work/home" \
    XDG_DATA_DIRS=/usr/local/share:/usr/share QT_QPA_PLATFORM=offscreen "$program" /n >"$work/program.log" 2>&1 &
pid=$!
registered() { ls "$work/data/Ondaline Plugin RDS/installed/"*.ini >/dev/null 2>&1; }
for _ in $(seq 1 300); do
    ls -d "$work/config/Ondaline Plugin RDS"/*/ >/dev/null 2>&1 && registered && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/program.log"; fail "the installed program ended at start"; }
    sleep 0.1
done
ls -d "$work/config/Ondaline Plugin RDS"/*/ >/dev/null 2>&1 || fail "no data folder after 30 s"
registered || fail "no installed-programs record after 30 s"
desktop-file-validate "$work/home/Desktop/Ondaline Plugin RDS.desktop" || fail "the launcher written by /n"
# The package's launcher is the menu entry of the packaged copy: "/n" adds none beside it.
! ls "$work/data/applications/"*.desktop 2>/dev/null || fail "/n added a second menu entry"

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
