#pragma once

#include "clock/ClockInfo.h"

#include <optional>
#include <string>

namespace QuillGames::Clock
{

// Named wall-clock countdowns that survive restarts. Main thread only.
class IRealWorldClocks
{
public:
    virtual ~IRealWorldClocks() = default;

    // Adds the clock or replaces the one with the same id, saves, and gives the new clock.
    virtual ClockInfo SetClock(const std::string& id, engine::DateTime startTime, engine::DateTime endTime) = 0;
    // Starts now (UTC) and ends offsetInSeconds later.
    virtual ClockInfo SetClock(const std::string& id, double offsetInSeconds) = 0;
    // Nothing, with an information line, for an unknown id.
    virtual std::optional<ClockInfo> GetClock(const std::string& id) const = 0;
    // Removes the clock and its stored row; an unknown id is logged and changes nothing.
    virtual void RemoveClock(const std::string& id) = 0;
};

} // namespace QuillGames::Clock
