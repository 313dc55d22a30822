/*
 * Derives a clock's elapsed, remaining and fractional time from the current UTC time; the
 * per-cycle values share one helper that folds the elapsed seconds into a single repetition.
 */
#include "clock/ClockInfo.h"

#include <cmath>

namespace QuillGames::Clock
{

ClockInfo::ClockInfo(std::string id, engine::DateTime startTime, engine::DateTime endTime)
    : id_(std::move(id)), startTime_(startTime), endTime_(endTime)
{
}

engine::TimeSpan ClockInfo::RemainingTime() const
{
    return endTime_ - engine::DateTime::UtcNow();
}

engine::TimeSpan ClockInfo::ElapsedTime() const
{
    return engine::DateTime::UtcNow() - startTime_;
}

double ClockInfo::Progress() const
{
    auto now = engine::DateTime::UtcNow();
    // A zero or negative cycle length would make the division below meaningless, so such a clock
    // jumps from 0 to 1 at its end.
    if (!HasCycle())
        return now >= endTime_ ? 1.0 : 0.0;
    return (now - startTime_).TotalSeconds() / CycleTime().TotalSeconds();
}

double ClockInfo::ElapsedCycleSecondsAt(engine::DateTime now) const
{
    if (!HasCycle())
        return 0.0;
    double elapsed = (now - startTime_).TotalSeconds();
    double cycle = CycleTime().TotalSeconds();
    // With a 60 s cycle, 150 s elapsed gives 30; a time before the start stays negative.
    return elapsed < cycle ? elapsed : std::fmod(elapsed, cycle);
}

double ClockInfo::ElapsedCycleTimeInSeconds() const
{
    return ElapsedCycleSecondsAt(engine::DateTime::UtcNow());
}

double ClockInfo::RemainingCycleTimeInSeconds() const
{
    auto now = engine::DateTime::UtcNow();
    double remaining = (endTime_ - now).TotalSeconds();
    if (remaining > 0)
        return remaining;
    if (!HasCycle())
        return 0.0;
    // The same 60 s cycle at 150 s elapsed has 60 - 30 = 30 s left.
    return CycleTime().TotalSeconds() - ElapsedCycleSecondsAt(now);
}

} // namespace QuillGames::Clock
