#!/usr/bin/env bash
# Runs every benchmark program of a build once, briefly (one short repetition each, the least time Google Benchmark
# allows), so that none can rot: exits non-zero when a program fails, reports an error or none was built.
# Usage: scripts/bench-smoke.sh [BUILD_DIR]   (default build/release)
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
failed=()
ran=0
for program in "$build"/bench/bench_*; do
    [ -x "$program" ] || continue
    name="$(basename "$program")"
    log="$(mktemp)"
    start=$SECONDS
    # A benchmark that calls SkipWithError still exits with 0: its report line says so.
    if "$program" --benchmark_min_time=0.01 --benchmark_repetitions=1 >"$log" 2>&1 &&
       ! grep -q "ERROR OCCURRED" "$log"; then
        echo "bench-smoke: $name ran in $(( SECONDS - start )) s"
    else
        echo "bench-smoke: $name FAILED:"
        cat "$log"
        failed+=("$name")
    fi
    rm -f "$log"
    ran=$(( ran + 1 ))
done
if [ "$ran" -eq 0 ]; then
    echo "bench-smoke: no benchmark programs under $build/bench"
    exit 1
fi
if [ ${#failed[@]} -gt 0 ]; then
    echo "bench-smoke: failed: ${failed[*]}"
    exit 1
fi
echo "bench-smoke: all $ran programs ran"
