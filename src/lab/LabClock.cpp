/*
 * Converts between local wall-clock ticks and UTC ticks, and adds ticks within the date range.
 * Both conversions go through seconds since the Unix epoch, because the engine's time zone gives
 * its offset for a second.
 */
#include "lab/LabClock.h"

#include <algorithm>
#include <limits>

namespace Cretavale::Lab::LabClock
{

namespace
{
constexpr int64_t SecondsPerDay = 86'400;

int64_t FloorDiv(int64_t a, int64_t b)
{
    // Division truncates toward zero, so a time before the epoch needs the step down: -1 / 10
    // gives 0, the floor is -1.
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t ClampTicks(int64_t ticks)
{
    return std::clamp<int64_t>(ticks, 0, engine::DateTime::MaxTicks);
}
} // namespace

int64_t NowLocalTicks()
{
    return engine::DateTime::Now().Ticks();
}

int64_t NowUtcTicks()
{
    return engine::DateTime::UtcNow().Ticks();
}

int64_t LocalTicksToUtcTicks(int64_t localTicks)
{
    const int64_t sinceEpoch = localTicks - engine::DateTime::UnixEpochTicks;
    const int64_t wall = FloorDiv(sinceEpoch, TicksPerSecond);
    // Never negative, since wall was rounded down, so it can be added back unchanged.
    const int64_t fraction = sinceEpoch - wall * TicksPerSecond;
    // The offsets in force around that wall time; each that maps back onto it names an instant it was shown.
    bool found = false;
    int64_t earliest = std::numeric_limits<int64_t>::max();
    // A day to either side finds the offsets before and after a change near this time.
    for (int64_t probe : {wall - SecondsPerDay, wall, wall + SecondsPerDay})
    {
        const int64_t offset = engine::TimeZone::UtcOffsetSecondsAt(probe);
        const int64_t utc = wall - offset;
        // With offset 7200 before the change and 3600 after, a repeated time fits both wall - 7200
        // and wall - 3600; the smaller is the first showing.
        if (engine::TimeZone::UtcOffsetSecondsAt(utc) == offset && utc < earliest)
        {
            earliest = utc;
            found = true;
        }
    }
    if (!found)
        earliest = wall - engine::TimeZone::UtcOffsetSecondsAt(wall - SecondsPerDay);
    return engine::DateTime::UnixEpochTicks + earliest * TicksPerSecond + fraction;
}

int64_t UtcTicksToLocalTicks(int64_t utcTicks)
{
    const int64_t utcSeconds = FloorDiv(utcTicks - engine::DateTime::UnixEpochTicks, TicksPerSecond);
    return utcTicks + engine::TimeZone::UtcOffsetSecondsAt(utcSeconds) * TicksPerSecond;
}

int64_t AddTicks(int64_t a, int64_t b)
{
    int64_t sum = 0;
    // Overflow needs two operands of the same sign, so the sign of b tells which end was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? engine::DateTime::MaxTicks : 0;
    return ClampTicks(sum);
}

engine::DateTime LocalDateTime(int64_t localTicks)
{
    return engine::DateTime(ClampTicks(localTicks), engine::DateTimeKind::Local);
}

} // namespace Cretavale::Lab::LabClock
