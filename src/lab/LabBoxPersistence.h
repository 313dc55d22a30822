#pragma once

#include "engine/async/Task.h"
#include "lab/LabBoxDao.h"
#include "persistent-data/AutoIncrementIdTable.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace QuillGames::Database
{
class IDatabase;
class IDatabaseProvider;
} // namespace QuillGames::Database

namespace Cretavale::Lab
{

// The table "LabBoxDao" in memory: every box row, keyed by id, with the next id one above the highest loaded.
//
// Writes go to the database at once and are not awaited, except while SaveManager::onboardingAllowSave is off (a
// tutorial section): then a saved row only changes memory and a deleted row waits in rowsToDelete, and the
// section's checkpoint SaveAllBoxesToDatabase writes both. A restart before it finds the table as of the last
// checkpoint. Main thread only.
class LabBoxPersistence
{
public:
    static engine::Task<std::shared_ptr<LabBoxPersistence>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> provider);

    explicit LabBoxPersistence(std::shared_ptr<QuillGames::Database::IDatabase> database);

    // Loads every row; the id counter becomes the highest id loaded.
    engine::Task<void> Init();

    std::optional<LabBoxDao> GetBoxDao(int32_t id) const { return table_.GetRowById(id); }
    bool HasBoxDao(int32_t id) const { return table_.HasRowWithId(id); }
    std::vector<LabBoxDao> GetAllBoxDaos() const { return table_.GetAllRows(); }
    // A WAITING row with the next id, start 0; stored only by SaveBoxDao.
    LabBoxDao GetNewBoxDao(int32_t analysisDurationInSeconds, int32_t originalExpeditionId);

    // New boxes get ids above `id` (the highest box id a find still carries).
    void ReserveIdsThrough(int32_t id) { table_.ReserveIdsThrough(id); }

    void SaveBoxDao(const LabBoxDao& row);
    void DeleteBoxDao(const LabBoxDao& row);
    // The checkpoint, with saving allowed: the held deletions, then every row, in one transaction. With saving
    // off it writes nothing, as the inventory's checkpoint does, so boxes and finds stay from one moment.
    void SaveAllBoxesToDatabase();

    size_t HeldDeleteCount() const { return rowsToDelete_.size(); }
    int32_t IdCounter() const { return table_.IdCounter(); }
    const std::shared_ptr<QuillGames::Database::IDatabase>& Database() const { return database_; }

    static bool SavingAllowed();

private:
    std::shared_ptr<QuillGames::Database::IDatabase> database_;
    Utility::Persistence::AutoIncrementIdTable<LabBoxDao> table_;
    // Deletions held back while saving is off; kept after a checkpoint (deleting a deleted row again is
    // harmless), dropped when the row is saved again.
    std::map<int32_t, LabBoxDao> rowsToDelete_;
};

} // namespace Cretavale::Lab
