#pragma once

#include "progression/quests/QuestConfigs.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QuillGames::Quests
{

class QuestProgressSave;

// What a quest card shows.
struct QuestViewParams
{
    std::string TitleLocalizationKey;
    std::string DescriptionLocalizationKey;
    std::string IconPath; // "QuestIcon_" followed by the objective id
};

// How many times one kind of game event happened since the quest became active.
class IQuestObjective
{
public:
    virtual ~IQuestObjective() = default;
    virtual const std::string& QuestId() const = 0;
    virtual int TrackedValueCurrentAmount() const = 0;
    virtual int ObjectiveAmount() const = 0;
    // Called with the quest id on the step that reaches the target.
    virtual std::function<void(const std::string&)>& OnQuestCompleted() = 0;
    virtual float GetQuestProgressPercentage() const = 0;
    virtual bool IsQuestComplete() const = 0;
    virtual void StartTracking() = 0;
    virtual void StopTracking() = 0;
};

class IQuestReward
{
public:
    virtual ~IQuestReward() = default;
    virtual void Give() = 0;
};

using QuestObjectivePtr = std::shared_ptr<IQuestObjective>;
using QuestRewardPtr = std::shared_ptr<IQuestReward>;

class IQuest
{
public:
    virtual ~IQuest() = default;
    virtual const std::string& Id() const = 0;
    virtual const QuestObjectivePtr& Objective() const = 0;
    virtual const std::vector<QuestRewardPtr>& Rewards() const = 0;
    virtual const std::vector<std::string>& Tags() const = 0;
    virtual float RepetitionCooldown() const = 0;
    virtual const QuestViewParams& ViewParams() const = 0;
    virtual bool IsAvailable() const = 0;
    virtual bool IsQuestObjectiveComplete() const = 0;
    virtual void StartTrackingObjective() = 0;
    virtual void StopTrackingObjective() = 0;
};

using QuestPtr = std::shared_ptr<IQuest>;

class IQuestPicker
{
public:
    virtual ~IQuestPicker() = default;
    // Up to `amount` quests; fewer only when there are not that many quests at all.
    virtual std::vector<QuestPtr> PickQuests(int amount) = 0;
};

class IQuestObjectiveProvider
{
public:
    virtual ~IQuestObjectiveProvider() = default;
    // Fails (std::invalid_argument) for an objective kind the game does not count.
    virtual QuestObjectivePtr GetObjectiveFromConfig(const std::string& questId, const QuestObjectiveConfig& config,
                                                     std::shared_ptr<QuestProgressSave> progressSave) = 0;
};

class IQuestRewardProvider
{
public:
    virtual ~IQuestRewardProvider() = default;
    // One per config, in the same order; fails (std::invalid_argument) for a reward kind the game does not give.
    virtual std::vector<QuestRewardPtr> GetRewardsFromConfig(const std::vector<QuestRewardConfig>& configs) = 0;
};

class IQuestProvider
{
public:
    virtual ~IQuestProvider() = default;
    virtual std::vector<QuestPtr> LoadQuests(std::shared_ptr<QuestProgressSave> progressSave) = 0;
};

class IQuestService
{
public:
    virtual ~IQuestService() = default;
    virtual const std::vector<QuestPtr>& AllAvailableQuests() const = 0;
    // Empty until quests are restored or picked.
    virtual const std::vector<QuestPtr>& ActiveQuests() const = 0;
    virtual bool HasActiveQuests() const = 0;
    virtual void SetActiveQuests(std::vector<QuestPtr> quests) = 0;
    virtual std::vector<QuestPtr> PickNewActiveQuestsAndStartTracking(int amount) = 0;
    virtual void OnQuestProgressed(const std::string& questId, int currentProgressAmount) = 0;
    virtual void OnQuestCompleted(const std::string& questId) = 0;
};

} // namespace QuillGames::Quests
