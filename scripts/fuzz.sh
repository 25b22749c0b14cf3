#!/usr/bin/env bash
# Builds the fuzz programs with clang in build-fuzz/ and runs each for a short time, starting from its seed
# corpus (tests/fuzz/corpus/<target>/, never written to: new inputs go to build-fuzz/corpus/<target>/).
# Prints each target's executions and coverage; fails when a target finds an input that breaks it (the
# input is kept in build-fuzz/artifacts/: once the fault is fixed, add it to the target's corpus folder so
# that ctest replays it in every build).
#   ONDALINE_FUZZ_SECONDS  fuzzing time per target (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
build=${BUILD_DIR:-build-fuzz}
seconds=${ONDALINE_FUZZ_SECONDS:-20}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DONDALINE_FUZZ=ON -DONDALINE_TESTS=OFF -DONDALINE_BENCH=OFF >/dev/null
cmake --build "$build" --target ondaline_fuzzers

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
printf '%-22s %12s %8s %8s %8s\n' target executions exec/s cov corpus
while read -r target; do
    [ -n "$target" ] || continue
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target"
    log="$build/logs/$target.log"
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    status=0
    "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$artifacts/" "$corpus" "tests/fuzz/corpus/$target" >"$log" 2>&1 ||
        status=$?
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    inputs=$(grep -o 'corp: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    printf '%-22s %12s %8s %8s %8s\n' "$target" "${executions:--}" "${speed:--}" "${coverage:--}" "${inputs:--}"
    if [ "$status" -ne 0 ]; then
        failed+=("$target")
        tail -n 40 "$log"
    fi
done <"$build/fuzz_targets.txt"

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found faults in: ${failed[*]} (inputs in $build/artifacts/)" >&2
    exit 1
fi
