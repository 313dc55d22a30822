#!/usr/bin/env python3
"""The least time of each benchmark over many repetitions, for several builds side by side.

On a shared machine the median carries other processes' load; the least of the repetitions is the figure closest to
the code's own cost (a benchmark that reports only aggregates counts with its median). Each round runs every binary
once (so the builds see the same load), pinned to one core.

    scripts/bench-least.py --filter 'Layout|Draw' --rounds 5 --core 3 OLD_BINARY NEW_BINARY
"""
import argparse
import json
import subprocess
import sys


def run(binary, bench_filter, core, repetitions):
    command = ["taskset", "-c", str(core), binary, "--benchmark_format=json",
               f"--benchmark_repetitions={repetitions}", f"--benchmark_filter={bench_filter}"]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return json.loads(out)["benchmarks"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binaries", nargs="+")
    parser.add_argument("--filter", default=".")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--core", type=int, default=0)
    args = parser.parse_args()

    least = [{} for _ in args.binaries]  # name -> (real, cpu, unit)
    order = []
    for _ in range(args.rounds):
        for index, binary in enumerate(args.binaries):
            for bench in run(binary, args.filter, args.core, args.repetitions):
                # A benchmark that reports only aggregates gives its median for the round.
                aggregate = bench.get("run_type") == "aggregate"
                if aggregate and bench.get("aggregate_name") != "median":
                    continue
                name = bench["run_name"] + (" (median)" if aggregate else "")
                if name not in order:
                    order.append(name)
                real, cpu = bench["real_time"], bench["cpu_time"]
                best = least[index].get(name)
                if best is None or real < best[0]:
                    least[index][name] = (real, cpu, bench["time_unit"])
    header = "benchmark".ljust(56) + "".join(f"{'build ' + str(i + 1):>22}" for i in range(len(args.binaries)))
    print(header)
    for name in order:
        cells = []
        for index in range(len(args.binaries)):
            value = least[index].get(name)
            cells.append(f"{value[0]:>16.4g} {value[2]:<5}" if value else " " * 22)
        print(name.ljust(56) + "".join(cells))
    return 0


if __name__ == "__main__":
    sys.exit(main())
