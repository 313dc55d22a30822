#!/usr/bin/env bash
# Instructions per iteration of benchmarks, counted by callgrind (for machines where perf cannot read the
# hardware counters, and because instruction counts see through a shared machine's noise). Each benchmark runs
# twice, N1 and N2 iterations (CRETAVALE_BENCH_ITERATIONS, bench/BenchSupport.h); the difference of the two
# totals over N2 - N1 is one iteration, set-up and teardown excluded. Every thread is counted.
#
#   scripts/bench-instructions.sh build/release/bench/bench_UiBench 'HitTest|RectScan' [N1 N2]
set -euo pipefail
binary=$1
filter=${2:-.}
n1=${3:-10}
n2=${4:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

names() { CRETAVALE_BENCH_ITERATIONS=$1 "$binary" --benchmark_list_tests --benchmark_filter="$filter"; }
collected() {
    local name=$1 n=$2 escaped
    escaped=$(printf '%s' "$name" | sed 's/[].*^$+?(){}|[]/\\&/g')
    CRETAVALE_BENCH_ITERATIONS=$n valgrind --tool=callgrind --callgrind-out-file="$work/out" \
        "$binary" --benchmark_filter="^${escaped}\$" 2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

mapfile -t first < <(names "$n1")
mapfile -t second < <(names "$n2")
printf '%-60s %16s\n' benchmark instructions/iteration
for i in "${!first[@]}"; do
    a=$(collected "${first[$i]}" "$n1")
    b=$(collected "${second[$i]}" "$n2")
    label=${first[$i]/\/iterations:$n1/}
    label=${label/\/repeats:1/}
    awk -v a="$a" -v b="$b" -v n1="$n1" -v n2="$n2" -v name="$label" \
        'BEGIN { printf "%-60s %16.0f\n", name, (b - a) / (n2 - n1) }'
done
