#pragma once

#include "engine/time/DateTime.h"

#include <cstdint>

namespace Cretavale::Lab
{

// The lab's wall clock. Start times are stored as the device's local time in ticks (the table's form), but every
// elapsed time is measured between UTC instants, so a daylight-saving change neither restarts nor finishes a box.
// Now comes from the engine's injectable system clock, which runs on while the game is closed.
namespace LabClock
{
inline constexpr int64_t TicksPerSecond = engine::TimeSpan::TicksPerSecond;

// Local wall-clock time now, in ticks.
int64_t NowLocalTicks();
// UTC now, in ticks.
int64_t NowUtcTicks();

// The UTC instant of a local wall-clock time. A time shown twice (the hour repeated when the clock goes back in
// autumn) is taken at its first showing, so an analysis started then is never thought to lie in the future; a
// time never shown (skipped in spring) is read with the offset before the change.
int64_t LocalTicksToUtcTicks(int64_t localTicks);
int64_t UtcTicksToLocalTicks(int64_t utcTicks);

// a + b, held within the range of ticks a date can have.
int64_t AddTicks(int64_t a, int64_t b);
// A local date and time from ticks held within the date range.
engine::DateTime LocalDateTime(int64_t localTicks);
} // namespace LabClock

} // namespace Cretavale::Lab
