/*
 * Converts between date-times, time spans and whole seconds counted from the Unix epoch.
 */
#include "framework/epoch-time/Epoch.h"

namespace QuillGames::EpochTime
{

int64_t Epoch::Now() { return ToEpoch(engine::DateTime::UtcNow()); }

engine::TimeSpan Epoch::ToSpan(int64_t epochSpan) { return engine::TimeSpan::FromWholeSeconds(epochSpan); }

engine::DateTime Epoch::ToDateTimeUtc(int64_t epoch) { return engine::DateTime::FromUnixSeconds(epoch); }

// A time 1.5 seconds before the epoch gives -1, not -2, and times less than a second to either
// side of it both give 0.
int64_t Epoch::ToEpoch(engine::DateTime dateTime)
{
    if (dateTime.Kind() != engine::DateTimeKind::Utc)
        dateTime = dateTime.ToUniversalTime();
    // Integer division truncates toward zero, as the seconds total does.
    return (dateTime - EpochStart()).Ticks() / engine::TimeSpan::TicksPerSecond;
}

} // namespace QuillGames::EpochTime
