/*
 * Converts clocks between their in-memory form and database rows, and loads, saves and deletes
 * those rows. Times pass through ToStored on the way out and FromStored on the way in, so a
 * fraction of a second does not survive a round trip.
 */
#include "framework/clock/ClocksDatabase.h"

#include <vector>

namespace QuillGames::Persistence
{
namespace
{
std::chrono::sys_seconds ToStored(engine::DateTime time)
{
    // Only local times are shifted; the ticks of an unspecified kind are taken as UTC.
    if (time.Kind() == engine::DateTimeKind::Local)
        time = time.ToUniversalTime();
    int64_t ticks = time.Ticks() - engine::DateTime::UnixEpochTicks;
    // Division truncates toward zero, so 1.5 seconds before the epoch gives -1 with a negative
    // remainder, and the decrement makes it -2. Exactly -2 seconds has no remainder and stays.
    int64_t seconds = ticks / engine::TimeSpan::TicksPerSecond;
    if (ticks % engine::TimeSpan::TicksPerSecond < 0)
        --seconds; // whole seconds toward the past, as the stored text has them
    return std::chrono::sys_seconds(std::chrono::seconds(seconds));
}

engine::DateTime FromStored(std::chrono::sys_seconds time)
{
    return engine::DateTime::FromUnixSeconds(time.time_since_epoch().count());
}
} // namespace

ClocksDatabase::ClocksDatabase(std::shared_ptr<Database::IDatabase> db) : database(std::move(db)) {}

ClocksDAO ClocksDatabase::ToDao(const Clock::ClockInfo& clock)
{
    return ClocksDAO{clock.Id(), ToStored(clock.StartTime()), ToStored(clock.EndTime())};
}

Clock::ClockInfo ClocksDatabase::ToClock(const ClocksDAO& row)
{
    return Clock::ClockInfo(row.Id, FromStored(row.StartTime), FromStored(row.EndTime));
}

engine::Task<ClockMap> ClocksDatabase::Load()
{
    return LoadFrom(database);
}

// Taking the pointer by value keeps the database alive in the coroutine while the query is
// pending.
engine::Task<ClockMap> ClocksDatabase::LoadFrom(std::shared_ptr<Database::IDatabase> database)
{
    std::vector<ClocksDAO> rows =
        co_await database->ReadQuery<ClocksDAO>("SELECT * FROM " + ClocksDAO::Mapping().Name(), "{0}");
    ClockMap clocks;
    // A later row with the same id wins.
    for (const auto& row : rows)
        clocks.insert_or_assign(row.Id, ToClock(row));
    co_return clocks;
}

void ClocksDatabase::SaveClocks(const ClockMap& clocks)
{
    std::vector<ClocksDAO> rows;
    rows.reserve(clocks.size());
    // The row takes its id from the clock itself; the map key is not written.
    for (const auto& [id, clock] : clocks)
        rows.push_back(ToDao(clock));
    database->InsertDataAsync(std::move(rows));
}

void ClocksDatabase::DeleteClock(const std::string& id)
{
    // Only the id, the mapping's primary key, is filled in; the times stay at their zero value.
    database->DeleteDataAsync(ClocksDAO{id, {}, {}});
}

} // namespace QuillGames::Persistence
