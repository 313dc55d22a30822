#pragma once

#include "collection/upgrades/DinoUpgradeDao.h"
#include "database/IDatabase.h"
#include "engine/async/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace QuillGames::Database
{
class IDatabaseProvider;
}

namespace Cretavale::Upgrades
{

// Every acquisition row, in memory in load order; a new one is appended and written at once, not awaited.
class DinoUpgradeSave
{
public:
    static engine::Task<std::shared_ptr<DinoUpgradeSave>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider);
    DinoUpgradeSave(std::shared_ptr<QuillGames::Database::IDatabase> database, std::vector<DinoUpgradeDao> rows);

    // Appends the row with the next UnlockOrder: one past the highest stored, which is the number of rows while
    // they run 0, 1, 2 ... (a gap in the table never lets a new row replace an older one).
    const DinoUpgradeDao& AcquireUpgrade(int32_t dinoId, const std::string& upgradeId);
    bool HasUpgrade(int32_t dinoId, const std::string& upgradeId) const;
    // The dinosaur's ids by UnlockOrder, as a new list.
    std::vector<std::string> GetAllAcquiredUpgrades(int32_t dinoId) const;
    const std::vector<DinoUpgradeDao>& Rows() const { return rows_; }

private:
    std::shared_ptr<QuillGames::Database::IDatabase> database_;
    std::vector<DinoUpgradeDao> rows_;
    int32_t nextUnlockOrder_ = 0;
};

} // namespace Cretavale::Upgrades
