#!/usr/bin/env bash
# Runs again, as an unprivileged user, the tests whose point is a permission bit (a read-only settings
# file, an unreadable folder or title file, a device without rights): root ignores those bits, so under
# root they skip or stop early. Those tests are the ones whose name ends in "WithoutRoot", in any test
# program; none found is a failure, so that a rename cannot drop them unseen. The test programs are copied to
# a folder that user can read.
#   scripts/test-unprivileged.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

if [ "$(id -u)" -ne 0 ]; then
    echo "Not root: the permission tests already ran in the main pass."
    exit 0
fi

user=nobody
group=$(id -gn "$user")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
home="$work/home" # the user's own: temporary folders, runtime folder
mkdir -m 700 "$home"
chown "$user:$group" "$home"

pattern='*.*WithoutRoot'

run() { # test program
    cp "$build/tests/$1" "$work/$1"
    chmod 755 "$work/$1"
    echo "== $1 as $user"
    local out
    out=$(cd "$work" && env -i PATH=/usr/bin:/bin HOME="$home" TMPDIR="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen \
        setpriv --reuid="$user" --regid="$group" --clear-groups "./$1" --gtest_filter="$pattern" 2>&1) || {
        echo "$out"
        return 1
    }
    echo "$out" | grep -E '^\[ +(OK|SKIPPED|FAILED|PASSED) +\]'
    if echo "$out" | grep -q '^\[  SKIPPED \]'; then
        echo "A permission test skipped as $user" >&2
        return 1
    fi
    ran=$((ran + $(echo "$out" | grep -c '^\[       OK \]' || true)))
}

ran=0
for program in "$build"/tests/test_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    # Only the programs that hold such tests (the list is read as root, which runs nothing).
    tests=$(QT_QPA_PLATFORM=offscreen "$program" --gtest_list_tests --gtest_filter="$pattern")
    grep -q '^  ' <<<"$tests" || continue
    run "$(basename "$program")"
done
if [ "$ran" -eq 0 ]; then
    echo "No permission test ($pattern) ran as $user" >&2
    exit 1
fi
echo "permission tests as $user: $ran passed"
