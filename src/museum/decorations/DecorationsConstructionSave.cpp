/*
 * Keeps the construction rows of placed decorations in a map by unique id and mirrors each change
 * to the database. AsyncInit loads the whole table before the object exists, so the queries answer
 * from memory and never wait. Changes go to the map first and then through Write, whereas a
 * removal starts the database delete before dropping the map entry. Inauguration is a stored flag,
 * but being done is worked out from a flag and the clock.
 */
#include "museum/decorations/DecorationsConstructionSave.h"

#include "database/IDatabase.h"
#include "database/IDatabaseProvider.h"
#include "framework/epoch-time/Epoch.h"

#include <stdexcept>

namespace Cretavale::Museum
{

using QuillGames::Database::IDatabase;
using QuillGames::Database::IDatabaseProvider;
using QuillGames::EpochTime::Epoch;

engine::Task<std::shared_ptr<DecorationsConstructionSave>>
DecorationsConstructionSave::AsyncInit(std::shared_ptr<IDatabaseProvider> provider)
{
    std::shared_ptr<IDatabase> database = provider->GetDatabase(false);
    // The provider is no longer needed once the database is held, so it is released before the
    // wait instead of being kept alive by the suspended coroutine.
    provider.reset();
    std::vector<DecorationConstructionDao> rows = co_await database->GetTable<DecorationConstructionDao>();
    co_return std::make_shared<DecorationsConstructionSave>(std::move(database), std::move(rows));
}

DecorationsConstructionSave::DecorationsConstructionSave(std::shared_ptr<IDatabase> database_,
                                                         std::vector<DecorationConstructionDao> rows)
    : database(std::move(database_))
{
    for (auto& row : rows)
    {
        // The id is copied out first because the assignment below evaluates its right side first,
        // and the key must not be read from a row that is being moved. If two rows share an id,
        // the later one wins.
        std::string id = row.DecorationUniqueId;
        saveDataCache[std::move(id)] = std::move(row);
    }
}

bool DecorationsConstructionSave::DecorationHasEntry(const std::string& uniqueId) const
{
    return saveDataCache.contains(uniqueId);
}

void DecorationsConstructionSave::SetConstructionStartAndFinishDate(const std::string& uniqueId, int64_t startDate,
                                                                    int64_t finishDate)
{
    auto found = saveDataCache.find(uniqueId);
    if (found == saveDataCache.end())
    {
        AddNewConstructionEntry(uniqueId, startDate, finishDate, false, false);
        return;
    }
    // Only the dates change on an existing row. A row already marked done stays done, even with a
    // finish date in the future.
    found->second.StartDate = startDate;
    found->second.FinishDate = finishDate;
    Write(found->second);
}

void DecorationsConstructionSave::SetConstructionAsDone(const std::string& uniqueId)
{
    auto found = saveDataCache.find(uniqueId);
    if (found == saveDataCache.end())
        return;
    found->second.IsConstructionDone = true;
    Write(found->second);
}

void DecorationsConstructionSave::SetDecorationAsInaugurated(const std::string& uniqueId)
{
    auto found = saveDataCache.find(uniqueId);
    if (found == saveDataCache.end())
        return;
    // Whether the construction is done is not checked here; the caller decides when a decoration
    // may be opened.
    found->second.IsConstructionInaugurated = true;
    Write(found->second);
}

bool DecorationsConstructionSave::GetIsConstructionDone(const std::string& uniqueId) const
{
    auto found = saveDataCache.find(uniqueId);
    // With a FinishDate of 1000 the answer is false at 999 and true from 1000 on. Passing the
    // finish does not set the flag or write the row, so the result depends on the clock at each
    // call.
    return found != saveDataCache.end() &&
           (found->second.IsConstructionDone || Epoch::Now() >= found->second.FinishDate);
}

bool DecorationsConstructionSave::GetIsDecorationInaugurated(const std::string& uniqueId) const
{
    auto found = saveDataCache.find(uniqueId);
    return found != saveDataCache.end() && found->second.IsConstructionInaugurated;
}

int64_t DecorationsConstructionSave::GetConstructionStartDate(const std::string& uniqueId) const
{
    auto found = saveDataCache.find(uniqueId);
    if (found == saveDataCache.end())
        throw std::out_of_range("ERROR: Tried getting nonexistent 'Decoration construction start date' data in database");
    return found->second.StartDate;
}

int64_t DecorationsConstructionSave::GetConstructionFinishDate(const std::string& uniqueId) const
{
    auto found = saveDataCache.find(uniqueId);
    if (found == saveDataCache.end())
        throw std::out_of_range(
            "ERROR: Tried getting nonexistent 'Decoration construction finish date' data in database");
    return found->second.FinishDate;
}

void DecorationsConstructionSave::AddInauguratedDecoration(const std::string& uniqueId)
{
    // The clock is read once, so a new row gets identical start and finish dates.
    const int64_t now = Epoch::Now();
    auto found = saveDataCache.find(uniqueId);
    if (found == saveDataCache.end())
    {
        AddNewConstructionEntry(uniqueId, now, now, true, true);
        return;
    }
    // An existing row keeps its StartDate. Moving FinishDate to now also ends a construction that
    // was still running.
    found->second.IsConstructionDone = true;
    found->second.IsConstructionInaugurated = true;
    found->second.FinishDate = now;
    Write(found->second);
}

void DecorationsConstructionSave::RemoveDecorationData(const std::string& uniqueId)
{
    auto found = saveDataCache.find(uniqueId);
    if (found == saveDataCache.end())
        return;
    // The delete takes the row from the map entry, so it has to be started before erase destroys
    // that entry.
    if (database)
        database->DeleteDataAsync(found->second);
    saveDataCache.erase(found);
}

void DecorationsConstructionSave::AddNewConstructionEntry(const std::string& uniqueId, int64_t startDate,
                                                          int64_t finishDate, bool isConstructionDone,
                                                          bool isConstructionInaugurated)
{
    DecorationConstructionDao row{uniqueId, startDate, finishDate, isConstructionDone, isConstructionInaugurated};
    // The assignment yields the row stored in the map, so what is written is exactly what later
    // queries read. A row already under this id would be overwritten; the callers here check for
    // one first.
    Write(saveDataCache[uniqueId] = std::move(row));
}

void DecorationsConstructionSave::Write(const DecorationConstructionDao& row)
{
    // Without a database the changes live in memory only.
    if (database)
        database->InsertDataAsync(row);
}

} // namespace Cretavale::Museum
