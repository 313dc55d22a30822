#pragma once

#include "engine/async/Task.h"
#include "progression/quests/QuestInterfaces.h"

#include <memory>
#include <string>
#include <vector>

namespace QuillGames
{
class IAnalytics;
namespace Database
{
class IDatabaseProvider;
}
} // namespace QuillGames

namespace QuillGames::Quests
{

// "ql_quest_progressed" on every step, "ql_quest_completed" on the step that reaches the target.
class QuestAnalytics
{
public:
    explicit QuestAnalytics(std::shared_ptr<IAnalytics> analytics) : analytics_(std::move(analytics)) {}
    void SendQuestCompletedAnalytics(const std::string& questId);
    void SendQuestProgressedAnalytics(const std::string& questId, int newProgress);

private:
    std::shared_ptr<IAnalytics> analytics_;
};

// Builds one quest per definition of "AvailableQuests", in order, with the game's objectives and rewards.
class RemoteConfigQuestProvider final : public IQuestProvider
{
public:
    RemoteConfigQuestProvider(AvailableQuestsConfig remoteConfig, std::shared_ptr<IQuestObjectiveProvider> objectiveProvider,
                              std::shared_ptr<IQuestRewardProvider> rewardProvider);
    // A definition whose objective or reward the game does not know is logged and left out, so one bad remote entry
    // does not take the other quests with it.
    std::vector<QuestPtr> LoadQuests(std::shared_ptr<QuestProgressSave> progressSave) override;

private:
    AvailableQuestsConfig availableQuestsConfig_;
    std::shared_ptr<IQuestObjectiveProvider> objectiveProvider_;
    std::shared_ptr<IQuestRewardProvider> rewardProvider_;
    std::shared_ptr<QuestProgressSave> progressSave_;
};

// The quests of the game and the active ones. The active quests are those with a row in the progress table:
// restored and tracking after a restart, replaced (and every count cleared) by a new pick. Main thread only.
class QuestService final : public IQuestService
{
public:
    // Fails when the progress table cannot be read.
    static engine::Task<std::shared_ptr<QuestService>>
    Create(std::shared_ptr<IQuestProvider> questProvider, std::shared_ptr<IQuestPicker> questPicker,
           std::shared_ptr<Database::IDatabaseProvider> databaseProvider, std::shared_ptr<IAnalytics> analytics);
    QuestService(std::shared_ptr<IQuestProvider> questProvider, std::shared_ptr<IQuestPicker> questPicker,
                 std::shared_ptr<QuestProgressSave> progressSave, std::shared_ptr<IAnalytics> analytics);
    ~QuestService() override;

    const std::vector<QuestPtr>& AllAvailableQuests() const override { return allAvailableQuests_; }
    const std::vector<QuestPtr>& ActiveQuests() const override { return activeQuests_; }
    bool HasActiveQuests() const override { return hasActiveQuests_; }
    void SetActiveQuests(std::vector<QuestPtr> quests) override;
    std::vector<QuestPtr> PickNewActiveQuestsAndStartTracking(int amount) override;
    void OnQuestProgressed(const std::string& questId, int currentProgressAmount) override;
    void OnQuestCompleted(const std::string& questId) override;

    const std::shared_ptr<QuestProgressSave>& ProgressSave() const { return progressSave_; }
    // The picker sees the service's quests; set once both exist.
    void SetPicker(std::shared_ptr<IQuestPicker> picker) { questPicker_ = std::move(picker); }

private:
    void TryLoadActiveQuests();

    std::vector<QuestPtr> allAvailableQuests_;
    std::vector<QuestPtr> activeQuests_;
    bool hasActiveQuests_ = false;
    std::shared_ptr<IQuestPicker> questPicker_;
    std::shared_ptr<QuestProgressSave> progressSave_;
    QuestAnalytics questAnalytics_;
};

} // namespace QuillGames::Quests
