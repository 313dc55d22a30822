/*
 * Brings older museum saves up to date in two separate steps and answers for the carpet refund.
 * The first step writes a construction row for each identified decoration on the grid. The second
 * filters carpets out of the grid, the stash and the construction rows, and keeps their number in
 * the player preferences. The two functions at the end work from that stored number alone, so they
 * need neither the save files nor the database.
 */
#include "museum/decorations/DecorationDataMigrations.h"

#include "database/IDatabase.h"
#include "database/IDatabaseProvider.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "framework/epoch-time/Epoch.h"
#include "legacy-save/LegacyFormat.h"
#include "legacy-save/SaveManager.h"
#include "museum/decorations/DecorationConstructionDao.h"

#include <algorithm>

namespace Cretavale::Museum
{

namespace
{
constexpr const char* Channel = "Decoration";
} // namespace

engine::Task<void> DecorationConstructionDataMigration::MigrateData(QuillGames::Database::IDatabaseProvider* provider)
{
    MuseumGridSaveData grid;
    // Ends the step before the database is requested when the grid file can't be loaded or holds
    // no object list.
    if (!LoadUtils::TryLoad(SaveManager::PathOf(MuseumGridSaveData::FileName), grid) || !grid.museumObjectsList)
        co_return;
    std::shared_ptr<QuillGames::Database::IDatabase> database = provider->GetDatabase(true);
    // Read once, so every row of this run carries the same time and start equals finish.
    const int64_t now = QuillGames::EpochTime::Epoch::Now();
    int converted = 0;
    for (const MuseumGridObjectSaveData& object : *grid.museumObjectsList)
    {
        // The unique id is the row's primary key, so a decoration without one gets no row.
        if (!object.isDecoration || !object.uniqueId)
            continue;
        // A named row: a temporary inside the awaited expression is not safe across the suspension with g++.
        DecorationConstructionDao row{*object.uniqueId, now, now, true, true};
        co_await database->InsertData(std::move(row));
        ++converted;
    }
    engine::Log::Info("[DecorationConstructionDataMigration] " + std::to_string(converted) +
                          " placed decorations recorded as built",
                      Channel);
}

engine::Task<void> CarpetRemovalDataMigration::MigrateData(QuillGames::Database::IDatabaseProvider* provider)
{
    MuseumGridSaveData grid;
    MuseumInventorySaveData stash;
    const bool hasGrid = LoadUtils::TryLoad(SaveManager::PathOf(MuseumGridSaveData::FileName), grid);
    const bool hasStash = LoadUtils::TryLoad(SaveManager::PathOf(MuseumInventorySaveData::FileName), stash);

    std::shared_ptr<QuillGames::Database::IDatabase> database = provider->GetDatabase(true);
    std::vector<DecorationConstructionDao> rows = co_await database->GetTable<DecorationConstructionDao>();

    int removed = 0;
    std::vector<MuseumGridObjectSaveData> kept;
    std::vector<DecorationConstructionDao> rowsToDelete;
    if (grid.museumObjectsList)
        for (const MuseumGridObjectSaveData& object : *grid.museumObjectsList)
        {
            // A carpet without a unique id is still dropped and counted; it only has no row to
            // look up.
            if (object.isDecoration && object.objectId == CARPET_ID)
            {
                ++removed;
                auto row = std::find_if(rows.begin(), rows.end(), [&](const DecorationConstructionDao& r) {
                    return object.uniqueId && r.DecorationUniqueId == *object.uniqueId;
                });
                if (row != rows.end())
                    rowsToDelete.push_back(*row);
                continue;
            }
            kept.push_back(object);
        }
    // Kept apart from the total so that each file is rewritten only if it lost carpets itself: 3
    // on the grid and 2 in the stash give a total of 5.
    const int fromGrid = removed;
    const int fromStash = hasStash ? stash.RemoveAllObjectsOfId(CARPET_ID) : 0;
    removed += fromStash;

    // The count first: a stop before the files are written runs the step again over the same carpets.
    const int stored = engine::PlayerPrefs::GetInt(CARPET_REFUND_AMOUNT_KEY, 0);
    // The larger number wins, not the sum: with 5 stored and 3 found on a second run it stays 5,
    // where adding would give 8.
    engine::PlayerPrefs::SetInt(CARPET_REFUND_AMOUNT_KEY, std::max(stored, removed));
    engine::PlayerPrefs::Save();
    if (fromStash > 0)
        SaveManager::Write(MuseumInventorySaveData::FileName, LegacyFormat::Encode(stash));
    if (hasGrid && fromGrid > 0)
    {
        grid.museumObjectsList = std::move(kept);
        SaveManager::Write(MuseumGridSaveData::FileName, LegacyFormat::Encode(grid));
    }
    SaveManager::Flush();
    if (!rowsToDelete.empty())
        co_await database->DeleteData(std::move(rowsToDelete));
    if (removed > 0)
        engine::Log::Info("[CarpetRemovalDataMigration] " + std::to_string(removed) + " carpets removed", Channel);
}

bool CarpetRemovalDataMigration::ShouldShowRefundPopup(bool onboardingFinished)
{
    return onboardingFinished && engine::PlayerPrefs::GetInt(CARPET_REFUND_AMOUNT_KEY, 0) > 0;
}

int CarpetRemovalDataMigration::GetCreditAmountToRefund()
{
    // Five stored carpets give 10; without a stored count the result is 0.
    return RefundPerCarpet * engine::PlayerPrefs::GetInt(CARPET_REFUND_AMOUNT_KEY, 0);
}

} // namespace Cretavale::Museum
