/*
 * Moves clocks between their in-memory map and the database table, turning each clock into a row
 * and back. Loading is awaited, while saves and deletes are handed to the database without waiting
 * for a result.
 */
#include "clock/ClocksDatabase.h"

#include <vector>

namespace QuillGames::Persistence
{
ClocksDatabase::ClocksDatabase(std::shared_ptr<Database::IDatabase> db) : database(std::move(db)) {}

ClocksDAO ClocksDatabase::ToDao(const Clock::ClockInfo& clock)
{
    // The table keeps UTC to the whole second; the mapping does the conversion.
    return ClocksDAO{clock.Id(), clock.StartTime(), clock.EndTime()};
}

Clock::ClockInfo ClocksDatabase::ToClock(const ClocksDAO& row)
{
    return Clock::ClockInfo(row.Id, row.StartTime, row.EndTime);
}

engine::Task<ClockMap> ClocksDatabase::Load()
{
    return LoadFrom(database);
}

// Static, with the database taken by value: the coroutine's own copy keeps it alive across the
// await, even if this object is destroyed meanwhile.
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
    for (const auto& [id, clock] : clocks)
        rows.push_back(ToDao(clock));
    database->InsertDataAsync(std::move(rows));
}

void ClocksDatabase::DeleteClock(const std::string& id)
{
    // Id is the mapping's primary key, so the dates are left at their defaults.
    database->DeleteDataAsync(ClocksDAO{id, {}, {}});
}

} // namespace QuillGames::Persistence
