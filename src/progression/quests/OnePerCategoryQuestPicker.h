#pragma once

#include "engine/async/Task.h"
#include "progression/quests/QuestDaos.h"
#include "progression/quests/QuestInterfaces.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QuillGames::Database
{
class IDatabase;
class IDatabaseProvider;
} // namespace QuillGames::Database

namespace Cretavale::DailyQuest
{

using QuillGames::Quests::QuestCooldownSaveDao;

// The quests on cooldown in table "QuestCooldownSaveDao", the whole table kept in memory; a quest is on cooldown
// exactly while it has a row. Every change is written through at once (queued on the database worker, not waited
// for). Main thread only.
class QuestCooldownSave
{
public:
    static engine::Task<std::shared_ptr<QuestCooldownSave>>
    AsyncInit(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider);
    QuestCooldownSave(std::shared_ptr<QuillGames::Database::IDatabase> database, std::vector<QuestCooldownSaveDao> rows);

    bool TryGetQuestCooldownCounter(const std::string& questId, float& cooldownCounter) const;
    // Every counter goes down by `amount`; a counter at 0 or below ends the cooldown (its row is deleted).
    void ReduceAllQuestsCooldown(float amount);
    void AddQuestToCooldown(const QuillGames::Quests::IQuest& quest);
    void AddQuestsToCooldown(const std::vector<QuillGames::Quests::QuestPtr>& quests);

private:
    std::map<std::string, QuestCooldownSaveDao> saveDataCache_;
    std::shared_ptr<QuillGames::Database::IDatabase> database_;
};

// Picks the day's quests: drawn at random (engine::Random::Shared), preferring quests whose tags none of the
// picked ones has, and leaving out quests on cooldown. Each pick counts one step off every cooldown, then puts
// the picked quest on its own cooldown. When the quests off cooldown run out before `amount` are picked, the
// rest are drawn from the quests not yet picked in this call, cooldowns aside; with fewer quests than `amount`
// in all, fewer come back.
class OnePerCategoryQuestPicker final : public QuillGames::Quests::IQuestPicker
{
public:
    static engine::Task<std::shared_ptr<OnePerCategoryQuestPicker>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider);
    explicit OnePerCategoryQuestPicker(std::shared_ptr<QuestCooldownSave> cooldownSave);

    // Where the pool comes from: the quest service's AllAvailableQuests (held weakly: the service owns the picker).
    void SetQuestService(std::weak_ptr<QuillGames::Quests::IQuestService> service) { service_ = std::move(service); }
    std::vector<QuillGames::Quests::QuestPtr> PickQuests(int amount) override;

    const std::shared_ptr<QuestCooldownSave>& CooldownSave() const { return cooldownSave_; }

private:
    bool IsOnCooldown(const QuillGames::Quests::IQuest& quest) const;

    std::shared_ptr<QuestCooldownSave> cooldownSave_;
    std::weak_ptr<QuillGames::Quests::IQuestService> service_;
};

} // namespace Cretavale::DailyQuest
