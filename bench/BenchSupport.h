#pragma once

// Shared by the benchmark programs: fixed iteration counts for instruction counting, and the figures' scales.

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

namespace bench
{

// With CRETAVALE_BENCH_ITERATIONS=n every benchmark that applies this runs exactly n iterations, once. Two runs
// under callgrind with different n give the instructions of one iteration as the difference of the totals
// divided by the difference of the counts (scripts/bench-instructions.sh): set-up and teardown cancel out.
inline void IterationsFromEnvironment(benchmark::internal::Benchmark* b)
{
    if (const char* text = std::getenv("CRETAVALE_BENCH_ITERATIONS"))
    {
        long n = std::strtol(text, nullptr, 10);
        if (n > 0)
            b->Iterations(n)->Repetitions(1);
    }
}

// Row counts of the database figures and object counts of the frame and UI figures.
inline void RowScales(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000);
}
inline void ObjectScales(benchmark::internal::Benchmark* b)
{
    b->Arg(100)->Arg(1000)->Arg(10000);
}

} // namespace bench
