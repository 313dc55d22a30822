/*
 * Loads the saved quest counts once, then answers reads from memory and sends each change to both
 * the map and the database. Create must finish its read before a save object exists. A quest gets
 * its row through GetQuestProgressOrInitialize, and only then can UpdateQuestProgress change it.
 */
#include "progression/quests/QuestProgressSave.h"

#include "database/IDatabaseProvider.h"
#include "engine/log/Log.h"
#include "progression/quests/QuestInterfaces.h"

namespace QuillGames::Quests
{

engine::Task<std::shared_ptr<QuestProgressSave>>
QuestProgressSave::Create(std::shared_ptr<Database::IDatabaseProvider> databaseProvider)
{
    std::shared_ptr<Database::IDatabase> database = databaseProvider->GetDatabase(false);
    // Released before the wait below, so the suspended coroutine does not keep the provider alive.
    databaseProvider.reset();
    std::vector<QuestObjectiveDao> rows = co_await database->GetTable<QuestObjectiveDao>();
    co_return std::make_shared<QuestProgressSave>(std::move(database), std::move(rows));
}

QuestProgressSave::QuestProgressSave(std::shared_ptr<Database::IDatabase> database, std::vector<QuestObjectiveDao> rows)
    : database_(std::move(database))
{
    // The key is copied into the map before the row is moved, so moving the row's own QuestId is
    // fine here.
    for (auto& row : rows)
        saveDataCache_[row.QuestId] = std::move(row);
}

std::vector<std::string> QuestProgressSave::GetAllActiveQuestsId() const
{
    std::vector<std::string> ids;
    for (const auto& [id, row] : saveDataCache_)
        ids.push_back(id);
    return ids;
}

void QuestProgressSave::ClearSave()
{
    saveDataCache_.clear();
    if (database_)
        database_->ClearTableAsync<QuestObjectiveDao>();
}

void QuestProgressSave::UpdateQuestProgress(const std::string& questId, const IQuestObjective& questObjective)
{
    auto it = saveDataCache_.find(questId);
    // After ClearSave, a late step of a dropped quest ends here and does not bring its row back.
    if (it == saveDataCache_.end())
    {
        engine::Log::Warning("Could not find quest with id: " + questId, LogTag);
        return;
    }
    it->second.CurrentProgress = questObjective.TrackedValueCurrentAmount();
    if (database_)
        database_->InsertDataAsync(it->second);
}

int QuestProgressSave::GetQuestProgressOrInitialize(const std::string& questId)
{
    auto [it, added] = saveDataCache_.try_emplace(questId, QuestObjectiveDao{questId, 0});
    // A new row is stored even at 0, because having a row is what marks the quest as active. An
    // existing row, say at 4, is left alone and 4 is returned.
    if (added && database_)
        database_->InsertDataAsync(it->second);
    return it->second.CurrentProgress;
}

} // namespace QuillGames::Quests
