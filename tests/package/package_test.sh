#!/usr/bin/env bash
# The Debian package on this machine: builds it, checks it with lintian (no error, no warning) and its
# launcher and AppStream metainfo with their validators, installs it (twice: the second install changes
# nothing), checks that the product holds no test hook, registers the installed program for a user and
# uninstalls it with "/u" (answered with the keyboard on a private X display: the product has no other way)
# to see that the user's files go and the package's stay, starts the installed program offscreen with "/n"
# until it has made its data folder and registered itself (its launcher valid, no second menu entry beside
# the package's), removes the package while the program still runs, and checks that no file of the package
# remains and that the program ended cleanly.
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
xvfb_pid=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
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
for f in "$program" /opt/ondaline-plugin-rds/ondaline-plugin-rds-service /usr/lib/systemd/system/$name@.service \
    /usr/lib/systemd/user/$name.service /usr/lib/sysusers.d/$name.conf /usr/share/applications/$name.desktop /usr/share/icons/hicolor/scalable/apps/$name.svg \
    /usr/share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/$name.png; do
    [ -e "$f" ] || fail "$f is not installed"
done
[ -x "$program" ] || fail "$program is not executable"
id -nG ondaline-rds | grep -qw dialout || fail "the service's user is not in dialout"
desktop-file-validate /usr/share/applications/$name.desktop || fail "launcher"

# The uninstall question is answered by the environment only in the tests' build of the program.
! grep -q ONDALINE_REPONSE_DESINSTALLATION "$program" || fail "the product answers the uninstall question from the environment"

mkdir -p "$work/config" "$work/run" "$work/data" "$work/home/Desktop"
chmod 700 "$work/run"
user_env=(XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data" HOME="$work/home"
    XDG_DATA_DIRS=/usr/local/share:/usr/share)
settings_made() { ls "$work/config/Ondaline Plugin RDS"/*/*.ini >/dev/null 2>&1; }
registered() { ls "$work/data/Ondaline Plugin RDS/installed/"*.ini >/dev/null 2>&1; }
desktop_launcher="$work/home/Desktop/Ondaline Plugin RDS.desktop"

# "/n" registers the packaged copy for the user (desktop launcher, record; the package's launcher is its menu
# entry), then "/u" uninstalls it: the user's launcher, record, settings and journal go, the package's files
# stay and dpkg finds them intact.
env "${user_env[@]}" QT_QPA_PLATFORM=offscreen "$program" /n >"$work/register.log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
    [ -e "$desktop_launcher" ] && settings_made && registered && break
    sleep 0.1
done
kill -TERM "$pid"
wait "$pid" || fail "the registered program did not end cleanly"
pid=
user_files=("$desktop_launcher" "$work/data/Ondaline Plugin RDS/installed/"*.ini)
user_files+=("$work/config/Ondaline Plugin RDS"/*/*.ini)
for f in "${user_files[@]}"; do [ -e "$f" ] || fail "registration left no $f"; done
! ls "$work/data/applications/"*.desktop 2>/dev/null || fail "/n added a second menu entry"
data_folder=$(dirname "${user_files[2]}")
echo "journal" >"$data_folder/journal.txt"
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$work/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n 1 "$work/display")"
    env "${user_env[@]}" "$program" /u >"$work/uninstall.log" 2>&1 &
    pid=$!
    # The question ("Oui" is its default), then the notice that tells how to remove the package.
    for _ in $(seq 1 600); do
        kill -0 "$pid" 2>/dev/null || break
        for window in $(xdotool search --onlyvisible --name "Ondaline Plugin RDS" 2>/dev/null); do
            xdotool windowfocus --sync "$window" key Return 2>/dev/null || true
        done
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "/u is still waiting"
    wait "$pid" || fail "/u of the packaged copy did not end with status 0"
    pid=
    kill "$xvfb_pid"
    xvfb_pid=
    unset DISPLAY
    for f in "${user_files[@]}" "$data_folder/journal.txt"; do [ -e "$f" ] && fail "/u left the user's $f"; done
    [ -x "$program" ] || fail "/u removed the packaged program"
    [ -e /usr/share/applications/$name.desktop ] || fail "/u removed the package's menu entry"
    verify=$(dpkg -V "$name") || fail "dpkg -V failed"
    [ -z "$verify" ] || fail "the package's files changed after /u: $verify"
else
    echo "package test: /u of the packaged copy skipped: Xvfb and xdotool are not installed"
fi

# The installed program starts offscreen with private user folders, makes its data folder and registers
# itself ("/n", as a station's installer would start it).
env "${user_env[@]}" QT_QPA_PLATFORM=offscreen "$program" /n >"$work/program.log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
    ls -d "$work/config/Ondaline Plugin RDS"/*/ >/dev/null 2>&1 && registered && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/program.log"; fail "the installed program ended at start"; }
    sleep 0.1
done
ls -d "$work/config/Ondaline Plugin RDS"/*/ >/dev/null 2>&1 || fail "no data folder after 30 s"
registered || fail "no installed-programs record after 30 s"
desktop-file-validate "$desktop_launcher" || fail "the launcher written by /n"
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
