/*
 * Keeps the acquisition rows in memory and mirrors new ones to the database. Create reads the
 * whole table once, and from then on queries are answered from the vector without touching the
 * database. The order counter is derived from the loaded rows and moves on with each acquisition.
 */
#include "collection/upgrades/DinoUpgradeSave.h"

#include "database/IDatabaseProvider.h"

#include <algorithm>

namespace Cretavale::Upgrades
{

using QuillGames::Database::IDatabase;
using QuillGames::Database::IDatabaseProvider;

engine::Task<std::shared_ptr<DinoUpgradeSave>>
DinoUpgradeSave::Create(std::shared_ptr<IDatabaseProvider> databaseProvider)
{
    std::shared_ptr<IDatabase> database = databaseProvider->GetDatabase(false);
    databaseProvider.reset();
    std::vector<DinoUpgradeDao> rows = co_await database->GetTable<DinoUpgradeDao>();
    co_return std::make_shared<DinoUpgradeSave>(std::move(database), std::move(rows));
}

DinoUpgradeSave::DinoUpgradeSave(std::shared_ptr<IDatabase> database, std::vector<DinoUpgradeDao> rows)
    : database_(std::move(database)), rows_(std::move(rows))
{
    // Rows with orders 0, 1 and 5 give 6 as the next order; an empty table leaves it at 0.
    for (const auto& row : rows_)
        nextUnlockOrder_ = std::max(nextUnlockOrder_, row.UnlockOrder + 1);
}

// Does not look for duplicates; the caller does. The returned reference points into the vector, so
// a later acquisition may invalidate it.
const DinoUpgradeDao& DinoUpgradeSave::AcquireUpgrade(int32_t dinoId, const std::string& upgradeId)
{
    DinoUpgradeDao row{nextUnlockOrder_++, dinoId, upgradeId};
    rows_.push_back(row);
    if (database_)
        database_->InsertDataAsync(std::move(row));
    return rows_.back();
}

bool DinoUpgradeSave::HasUpgrade(int32_t dinoId, const std::string& upgradeId) const
{
    return std::any_of(rows_.begin(), rows_.end(),
                       [&](const DinoUpgradeDao& row) { return row.DinoId == dinoId && row.UpgradeId == upgradeId; });
}

std::vector<std::string> DinoUpgradeSave::GetAllAcquiredUpgrades(int32_t dinoId) const
{
    std::vector<const DinoUpgradeDao*> own;
    for (const auto& row : rows_)
        if (row.DinoId == dinoId)
            own.push_back(&row);
    // The rows are sorted here because they stand in load order, and the load asks for no
    // particular order.
    std::stable_sort(own.begin(), own.end(),
                     [](const DinoUpgradeDao* a, const DinoUpgradeDao* b) { return a->UnlockOrder < b->UnlockOrder; });
    std::vector<std::string> ids;
    ids.reserve(own.size());
    for (const auto* row : own)
        ids.push_back(row->UpgradeId);
    return ids;
}

} // namespace Cretavale::Upgrades
