#pragma once

#include "clock/ClockInfo.h"
#include "engine/async/Task.h"

#include <map>
#include <string>

namespace QuillGames::Persistence
{

using ClockMap = std::map<std::string, Clock::ClockInfo>;

// Where the real-world clocks are kept between runs.
class IClocksDatabase
{
public:
    virtual ~IClocksDatabase() = default;

    // Every stored clock by id. Fails when the table cannot be read.
    virtual engine::Task<ClockMap> Load() = 0;
    // Writes the given clocks (insert or replace by id) without waiting for the write.
    virtual void SaveClocks(const ClockMap& clocks) = 0;
    // Deletes the stored row of one clock without waiting for the write.
    virtual void DeleteClock(const std::string& id) = 0;
};

} // namespace QuillGames::Persistence
