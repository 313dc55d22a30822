/*
 * Loads the pose table, derives each row's progress from its acquired flag and writes the usable
 * rows back in one batch.
 */
#include "collection/cosmetics/PoseAcquisitionDataMigration.h"

#include "collection/cosmetics/CosmeticsDaos.h"
#include "database/IDatabaseProvider.h"
#include "engine/log/Log.h"

namespace Cretavale::Cosmetics
{

engine::Task<void> PoseAcquisitionDataMigration::MigrateData(QuillGames::Database::IDatabaseProvider* provider)
{
    std::shared_ptr<QuillGames::Database::IDatabase> database = provider->GetDatabase(true);
    std::vector<PoseAcquisitionDao> rows = co_await database->GetTable<PoseAcquisitionDao>();
    std::vector<PoseAcquisitionDao> migrated;
    for (auto& row : rows)
    {
        if (row.CosmeticId.empty())
        {
            engine::Log::Warning("[PoseAcquisitionDataMigration] A pose row of the dinosaur " +
                                     std::to_string(row.DinoId) + " has no pose id; it is skipped",
                                 "cosmetics");
            continue;
        }
        // With 7 parts, an acquired row ends at 1 and any other at 0. Running this again later
        // would therefore discard parts gathered since; the acquired and new flags stay as they
        // were.
        row.AcquisitionProgress = row.IsAcquired ? 1 : 0;
        migrated.push_back(std::move(row));
    }
    if (!migrated.empty())
        co_await database->InsertData(std::move(migrated));
}

} // namespace Cretavale::Cosmetics
