/*
 * Carries older saves forward: unrevealed finds get boxes, and bought scientists and level rewards
 * become credits. Each step reads its old data whole, works out new rows in memory and inserts
 * them into the database. The two scientist steps are linked by the stored credit
 * EXTRA_SCIENTISTS, written by MaxScientistsDataMigration and added in by ScientistsDataMigration,
 * so the first has to run before the second. The box step passes one id counter through the three
 * tables of finds.
 */
#include "lab/migration/LabDataMigrations.h"

#include "database/IDatabase.h"
#include "database/IDatabaseProvider.h"
#include "economy/credits/CreditsDAO.h"
#include "engine/log/Log.h"
#include "lab/LabBoxDao.h"
#include "lab/migration/LabMigrationRows.h"
#include "legacy-save/LegacyRecords.h"
#include "legacy-save/SaveManager.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Cretavale::Lab
{

using QuillGames::Database::IDatabase;
using QuillGames::Database::IDatabaseProvider;
using QuillGames::Persistence::CreditsDAO;

namespace
{
constexpr const char* Channel = "lab";

// One table's finds not yet revealed, each into a box of its own with ids from `counter` on; gives the next id.
template <class Row>
engine::Task<int32_t> CreateBoxesForTable(IDatabaseProvider* provider, int32_t counter, CrashLogLine crashLog)
{
    std::shared_ptr<IDatabase> database = provider->GetDatabase(true);
    std::vector<Row> rows = co_await database->GetTable<Row>();
    std::vector<LabBoxDao> boxes;
    std::vector<Row> boxed;
    for (auto& row : rows)
    {
        // A revealed find is not written back and uses up no id: with finds waiting, revealed,
        // waiting and a counter of 1, the boxes get ids 1 and 2, and 3 is returned.
        if (row.AnalysisState == CollectableAnalysisState::REVEALED)
            continue;
        LabBoxDao box;
        box.Id = counter;
        box.AnalysisDurationInSeconds = row.AnalysisDurationInSeconds;
        box.StartAnalysisTimeTicks = row.StartAnalysisTimeTicks;
        box.AnalysisState = row.AnalysisState;
        box.OriginalExpeditionId = row.OriginalExpeditionId;
        boxes.push_back(box);
        row.BoxId = counter;
        boxed.push_back(std::move(row));
        ++counter;
    }
    // Counted before the moves below, after which the vectors' contents can no longer be relied
    // on.
    const size_t made = boxes.size();
    if (!boxes.empty())
    {
        // The boxes go in before the finds, so no find is stored pointing at a box not yet
        // inserted. The finds keep their primary key, so the second insert has to replace the
        // stored rows.
        co_await database->InsertData(std::move(boxes));
        co_await database->InsertData(std::move(boxed));
    }
    // The function may be empty, and calling an empty one would throw.
    if (crashLog)
        crashLog(std::to_string(made) + " instances of " + Row::Mapping().Name() + " migrated." +
                 std::to_string(counter));
    co_return counter;
}

std::optional<double> CreditValueOf(const std::vector<CreditsDAO>& credits, const std::string& id)
{
    for (const auto& row : credits)
        if (row.CreditId == id)
            return row.CreditValue;
    return std::nullopt;
}
} // namespace

engine::Task<void> LabBoxesDataMigration::MigrateData(IDatabaseProvider* provider, CrashLogLine crashLog)
{
    if (crashLog)
        crashLog("1.22 Migration started.");
    int32_t counter = 1;
    // Awaited one after another, because each table starts from the id the last one returned.
    counter = co_await CreateBoxesForTable<BoxedFossilsDao>(provider, counter, crashLog);
    counter = co_await CreateBoxesForTable<BoxedAmbersDao>(provider, counter, crashLog);
    counter = co_await CreateBoxesForTable<BoxedCollectionItemsDao>(provider, counter, crashLog);
    if (crashLog)
        crashLog("1.22 Migration finished.");
}

engine::Task<void> MaxScientistsDataMigration::MigrateData(IDatabaseProvider* provider)
{
    std::shared_ptr<IDatabase> database = provider->GetDatabase(true);
    std::vector<LabScientistsPurchaseDao> purchases = co_await database->GetTable<LabScientistsPurchaseDao>();
    if (purchases.empty())
        co_return;
    CreditsDAO extra{"EXTRA_SCIENTISTS", static_cast<double>(purchases.front().AmountPurchased)};
    co_await database->InsertData(std::move(extra));
}

int64_t ScientistsDataMigration::ScientistsUpToLevelIndex(int64_t levelIndex)
{
    if (levelIndex < 0)
        return 0;
    const int64_t last = static_cast<int64_t>(oldScientistsPerLevelConfig.size()) - 1;
    const int64_t within = std::min(levelIndex, last);
    const int64_t listed = std::accumulate(oldScientistsPerLevelConfig.begin(),
                                           oldScientistsPerLevelConfig.begin() + within + 1, int64_t{0});
    // Index 4 adds 4, 1, 0, 0 and 1 to give 6. Index 20 stops at the last entry, 15, with 13
    // listed, and adds 5 times 1 for 18.
    return listed + (levelIndex - within) * oldScientistsPerLevelConfig.back();
}

engine::Task<void> ScientistsDataMigration::MigrateData(IDatabaseProvider* provider)
{
    std::shared_ptr<IDatabase> database = provider->GetDatabase(true);
    std::vector<CreditsDAO> credits = co_await database->GetTable<CreditsDAO>();
    // A missing, infinite or NaN credit counts as 0, since converting NaN to an integer is
    // undefined; 2.7 is cut to 2.
    const std::optional<double> stored = CreditValueOf(credits, "EXTRA_SCIENTISTS");
    // The credit is a float in the table; whole scientists, within the 32-bit range.
    const int64_t extra =
        stored && std::isfinite(*stored) ? static_cast<int64_t>(std::clamp(*stored, -2147483648.0, 2147483647.0)) : 0;

    // Stays 0 when the load returns false or throws, so the credit is still written.
    int64_t levelIndex = 0;
    ExperienceSaveData experience;
    try
    {
        if (LoadUtils::TryLoad(SaveManager::PathOf(ExperienceSaveData::FileName), experience))
            levelIndex = experience.currentLevelIndex;
    }
    catch (const std::exception& error)
    {
        engine::Log::Warning(std::string("[ScientistsDataMigration] The older experience save cannot be read (") +
                                 error.what() + "); the scientists of level 1 are counted",
                             Channel);
    }
    CreditsDAO scientists{"SCIENTISTS", static_cast<double>(ScientistsUpToLevelIndex(levelIndex) + extra)};
    co_await database->InsertData(std::move(scientists));
}

} // namespace Cretavale::Lab
