#!/usr/bin/env bash
# Installs what is needed, builds and runs the whole test suite.
#   ONDALINE_SANITIZE=1  builds in build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer and runs
#                        the suite without the end-to-end tests (label "e2e"), which the normal build runs.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
# Cached objects are shared by every clone of the project on this machine.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}

selection=()
if [ "${ONDALINE_SANITIZE:-0}" = 1 ]; then
    build=${BUILD_DIR:-build-asan}
    selection=(-LE e2e)
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DONDALINE_SANITIZE=ON -DONDALINE_BENCH=OFF
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
    build=${BUILD_DIR:-build}
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "${selection[@]}"
