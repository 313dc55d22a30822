/*
 * Builds quest objects from configured definitions and keeps the set that is active. The service's
 * constructor has the provider build every usable quest, then restores as active those whose ids
 * the progress save holds; a later pick clears that save and replaces the set. The provider hands
 * its objectives the same save the service reads, so the save must be loaded before the service is
 * constructed. Progress and completion calls pass straight through to analytics.
 */
#include "progression/quests/QuestService.h"

#include "database/IDatabaseProvider.h"
#include "engine/log/Log.h"
#include "progression/quests/Quest.h"
#include "progression/quests/QuestProgressSave.h"
#include "services/analytics/IAnalytics.h"

#include <algorithm>
#include <set>

namespace QuillGames::Quests
{

void QuestAnalytics::SendQuestCompletedAnalytics(const std::string& questId)
{
    // Analytics is optional: without it the event is dropped and the quests run on.
    if (analytics_)
        analytics_->SendEvent("ql_quest_completed", {AnalyticsParameter("quest_id", questId)});
}

void QuestAnalytics::SendQuestProgressedAnalytics(const std::string& questId, int newProgress)
{
    if (analytics_)
        analytics_->SendEvent("ql_quest_progressed", {AnalyticsParameter("quest_id", questId),
                                                      AnalyticsParameter("quest_new_progress", newProgress)});
}

RemoteConfigQuestProvider::RemoteConfigQuestProvider(AvailableQuestsConfig remoteConfig,
                                                     std::shared_ptr<IQuestObjectiveProvider> objectiveProvider,
                                                     std::shared_ptr<IQuestRewardProvider> rewardProvider)
    : availableQuestsConfig_(std::move(remoteConfig)), objectiveProvider_(std::move(objectiveProvider)),
      rewardProvider_(std::move(rewardProvider))
{
}

std::vector<QuestPtr> RemoteConfigQuestProvider::LoadQuests(std::shared_ptr<QuestProgressSave> progressSave)
{
    progressSave_ = std::move(progressSave);
    std::vector<QuestPtr> quests;
    std::set<std::string> ids;
    for (const QuestConfig& config : availableQuestsConfig_.AvailableQuests)
    {
        // The first definition of an id wins: for the ids a, b, a the third entry is dropped,
        // because insert reports that a is already there. Ids must be unique since saved progress
        // is matched to quests by id alone.
        if (config.QuestId.empty() || !ids.insert(config.QuestId).second)
        {
            engine::Log::Error("The quest id '" + config.QuestId + "' is empty or listed twice; it is left out",
                               QuestProgressSave::LogTag);
            continue;
        }
        if (config.Objective.ProgressAmountToComplete <= 0)
        {
            engine::Log::Error("The quest " + config.QuestId + " has no amount to reach; it is left out",
                               QuestProgressSave::LogTag);
            continue;
        }
        // Only std::invalid_argument costs a single definition. Any other exception leaves
        // LoadQuests and ends the whole load.
        try
        {
            QuestViewParams view{config.TitleLocalizationKey, config.DescriptionLocalizationKey,
                                 "QuestIcon_" + config.Objective.ObjectiveId};
            QuestObjectivePtr objective =
                objectiveProvider_->GetObjectiveFromConfig(config.QuestId, config.Objective, progressSave_);
            std::vector<QuestRewardPtr> rewards = rewardProvider_->GetRewardsFromConfig(config.Rewards);
            quests.push_back(std::make_shared<Quest>(config.QuestId, std::move(view), std::move(objective),
                                                     std::move(rewards), config.Tags, config.RepetitionCooldown));
        }
        catch (const std::invalid_argument& error)
        {
            engine::Log::Error("The quest " + config.QuestId + " is left out: " + error.what(),
                               QuestProgressSave::LogTag);
        }
    }
    return quests;
}

engine::Task<std::shared_ptr<QuestService>>
QuestService::Create(std::shared_ptr<IQuestProvider> questProvider, std::shared_ptr<IQuestPicker> questPicker,
                     std::shared_ptr<Database::IDatabaseProvider> databaseProvider,
                     std::shared_ptr<IAnalytics> analytics)
{
    // The save is awaited here because a constructor cannot suspend, and the service's constructor
    // already reads the active ids from it.
    std::shared_ptr<QuestProgressSave> save = co_await QuestProgressSave::Create(std::move(databaseProvider));
    co_return std::make_shared<QuestService>(std::move(questProvider), std::move(questPicker), std::move(save),
                                             std::move(analytics));
}

QuestService::QuestService(std::shared_ptr<IQuestProvider> questProvider, std::shared_ptr<IQuestPicker> questPicker,
                           std::shared_ptr<QuestProgressSave> progressSave, std::shared_ptr<IAnalytics> analytics)
    : questPicker_(std::move(questPicker)), progressSave_(std::move(progressSave)),
      questAnalytics_(std::move(analytics))
{
    // The definitions must be loaded first: the restore below searches this list. Without a
    // provider it stays empty and nothing can become active.
    if (questProvider)
        allAvailableQuests_ = questProvider->LoadQuests(progressSave_);
    TryLoadActiveQuests();
}

QuestService::~QuestService()
{
    // The quests are shared and may outlive the service, so their tracking is ended here rather
    // than left to their own destruction.
    for (const auto& quest : activeQuests_)
        quest->StopTrackingObjective();
}

void QuestService::TryLoadActiveQuests()
{
    // A missing save counts as an empty one. Both leave hasActiveQuests_ false, which tells
    // callers that no set has been picked yet.
    std::vector<std::string> saved = progressSave_ ? progressSave_->GetAllActiveQuestsId() : std::vector<std::string>{};
    if (saved.empty())
        return;
    std::vector<QuestPtr> active;
    // Walking the definitions rather than the saved ids gives definition order and drops ids that
    // no longer have a definition: saved c, a, x with definitions a, b, c restores a, c.
    for (const auto& quest : allAvailableQuests_)
        if (std::find(saved.begin(), saved.end(), quest->Id()) != saved.end())
            active.push_back(quest);
    activeQuests_ = std::move(active);
    hasActiveQuests_ = true;
    for (const auto& quest : activeQuests_)
        quest->StartTrackingObjective();
}

void QuestService::SetActiveQuests(std::vector<QuestPtr> quests)
{
    // Only the list is swapped. Tracking of the old and new quests and the saved rows stay as they
    // are.
    activeQuests_ = std::move(quests);
    hasActiveQuests_ = true;
}

std::vector<QuestPtr> QuestService::PickNewActiveQuestsAndStartTracking(int amount)
{
    // The old quests stop before the save is cleared and the new ones start after it, so no count
    // of the old set carries over into the new one.
    for (const auto& quest : activeQuests_)
        quest->StopTrackingObjective();
    if (progressSave_)
        progressSave_->ClearSave();
    std::vector<QuestPtr> picked = questPicker_ ? questPicker_->PickQuests(amount) : std::vector<QuestPtr>{};
    // The active quests keep the order of the definitions, the order a restart restores them in: the daily quests'
    // collected slots are kept by position, so a pick order would move a collected mark to another quest after a
    // restart and let a quest pay twice.
    activeQuests_.clear();
    // Quests are compared by pointer, so the picker has to return the objects held in
    // allAvailableQuests_; an equal copy would not be found. A quest picked twice still becomes
    // active once.
    for (const auto& quest : allAvailableQuests_)
        if (std::find(picked.begin(), picked.end(), quest) != picked.end())
            activeQuests_.push_back(quest);
    hasActiveQuests_ = true;
    for (const auto& quest : activeQuests_)
        quest->StartTrackingObjective();
    return activeQuests_;
}

void QuestService::OnQuestProgressed(const std::string& questId, int currentProgressAmount)
{
    questAnalytics_.SendQuestProgressedAnalytics(questId, currentProgressAmount);
}

void QuestService::OnQuestCompleted(const std::string& questId)
{
    questAnalytics_.SendQuestCompletedAnalytics(questId);
}

} // namespace QuillGames::Quests
