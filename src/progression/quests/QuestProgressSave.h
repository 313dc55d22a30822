#pragma once

#include "engine/async/Task.h"
#include "progression/quests/QuestDaos.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QuillGames::Database
{
class IDatabase;
class IDatabaseProvider;
} // namespace QuillGames::Database

namespace QuillGames::Quests
{

class IQuestObjective;

// The active quests' counts in table "QuestObjectiveDao", the whole table kept in memory. Writes are queued on the
// database worker in call order (a clear queued before inserts runs before them) and not waited for; each
// request carries its own copy of the row. Main thread only.
class QuestProgressSave
{
public:
    static constexpr const char* LogTag = "QuillQuests";

    // Fails when the table cannot be read.
    static engine::Task<std::shared_ptr<QuestProgressSave>>
    Create(std::shared_ptr<Database::IDatabaseProvider> databaseProvider);
    QuestProgressSave(std::shared_ptr<Database::IDatabase> database, std::vector<QuestObjectiveDao> rows);

    // In id order.
    std::vector<std::string> GetAllActiveQuestsId() const;
    void ClearSave();
    // Writes the objective's count into the quest's row; a quest without a row logs a warning and saves nothing.
    void UpdateQuestProgress(const std::string& questId, const IQuestObjective& questObjective);
    // The row's count; a quest without a row gets one with 0.
    int GetQuestProgressOrInitialize(const std::string& questId);
    bool HasRow(const std::string& questId) const { return saveDataCache_.count(questId) != 0; }

private:
    std::map<std::string, QuestObjectiveDao> saveDataCache_;
    std::shared_ptr<Database::IDatabase> database_;
};

} // namespace QuillGames::Quests
