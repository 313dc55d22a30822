#pragma once

#include "progression/quests/QuestInterfaces.h"
#include "progression/quests/QuestProgressEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace QuillGames::Quests
{

// Counts one progress event towards a target. While tracking it listens to its event exactly once; a step saves the
// count in the quest's row and tells the quest service (looked up under IQuestService), which sends analytics. A
// complete objective does not listen. Main thread only.
class QuestObjective final : public IQuestObjective, public std::enable_shared_from_this<QuestObjective>
{
public:
    QuestObjective(std::string questId, int objectiveAmount, std::shared_ptr<QuestProgressEvent> progressEvent,
                   std::shared_ptr<QuestProgressSave> progressSave);
    ~QuestObjective() override;

    const std::string& QuestId() const override { return questId_; }
    int TrackedValueCurrentAmount() const override { return current_; }
    int ObjectiveAmount() const override { return objectiveAmount_; }
    std::function<void(const std::string&)>& OnQuestCompleted() override { return onQuestCompleted_; }
    float GetQuestProgressPercentage() const override;
    bool IsQuestComplete() const override { return current_ >= objectiveAmount_; }
    void StartTracking() override;
    void StopTracking() override;

    bool IsTracking() const { return listener_ != 0; }
    const std::shared_ptr<QuestProgressEvent>& ProgressEvent() const { return progressEvent_; }

private:
    void OnProgress();

    std::string questId_;
    int objectiveAmount_ = 0;
    int current_ = 0;
    std::function<void(const std::string&)> onQuestCompleted_;
    std::shared_ptr<QuestProgressEvent> progressEvent_;
    std::shared_ptr<QuestProgressSave> progressSave_;
    engine::SubscriptionId listener_ = 0;
};

// A quest as its definition builds it; never changes.
class Quest final : public IQuest
{
public:
    Quest(std::string id, QuestViewParams viewParams, QuestObjectivePtr objective, std::vector<QuestRewardPtr> rewards,
          std::vector<std::string> tags, float repetitionCooldown);

    const std::string& Id() const override { return id_; }
    const QuestObjectivePtr& Objective() const override { return objective_; }
    const std::vector<QuestRewardPtr>& Rewards() const override { return rewards_; }
    const std::vector<std::string>& Tags() const override { return tags_; }
    float RepetitionCooldown() const override { return repetitionCooldown_; }
    const QuestViewParams& ViewParams() const override { return viewParams_; }
    bool IsAvailable() const override { return true; }
    bool IsQuestObjectiveComplete() const override { return objective_ && objective_->IsQuestComplete(); }
    void StartTrackingObjective() override;
    void StopTrackingObjective() override;

private:
    std::string id_;
    QuestViewParams viewParams_;
    QuestObjectivePtr objective_;
    std::vector<QuestRewardPtr> rewards_;
    std::vector<std::string> tags_;
    float repetitionCooldown_ = 0;
};

} // namespace QuillGames::Quests
