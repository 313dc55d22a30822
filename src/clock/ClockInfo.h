#pragma once

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

#include <string>

namespace QuillGames::Clock
{

// A named countdown between two UTC instants. Every derived value is read against the wall clock at the moment
// it is asked for; a clock past its end repeats its cycle back to back from its start.
class ClockInfo
{
public:
    ClockInfo(std::string id, engine::DateTime startTime, engine::DateTime endTime);

    const std::string& Id() const { return id_; }
    engine::DateTime StartTime() const { return startTime_; }
    engine::DateTime EndTime() const { return endTime_; }

    // Negative after the end.
    engine::TimeSpan RemainingTime() const;
    engine::TimeSpan ElapsedTime() const;
    engine::TimeSpan CycleTime() const { return endTime_ - startTime_; }
    // Not clamped: below 0 before the start, above 1 after the end.
    double Progress() const;
    // The elapsed seconds of the current repetition of the cycle.
    double ElapsedCycleTimeInSeconds() const;
    // The seconds left until the end while it lies ahead, then those left in the current repetition.
    double RemainingCycleTimeInSeconds() const;

    // A clock whose end does not lie after its start has no cycle: it counts as finished from its end on
    // (progress 1, nothing left in a cycle) and as not begun before (progress 0).
    bool HasCycle() const { return endTime_ > startTime_; }

    bool operator==(const ClockInfo&) const = default;

private:
    // One reading of the wall clock per value, so its parts agree.
    double ElapsedCycleSecondsAt(engine::DateTime now) const;

    std::string id_;
    engine::DateTime startTime_;
    engine::DateTime endTime_;
};

} // namespace QuillGames::Clock
