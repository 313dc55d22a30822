/*
 * Counts game events towards a quest's target and announces when it is reached. StartTracking
 * loads the saved count and registers a listener on the progress event; each event then runs
 * OnProgress, which saves the new count and tells the quest service. The step that reaches the
 * target also runs the completion callback, stops listening and reports the completion to the
 * service. Quest only passes start and stop on to its objective.
 */
#include "progression/quests/Quest.h"

#include "framework/GameServices.h"
#include "framework/ServiceContainer.h"
#include "progression/quests/QuestProgressSave.h"

namespace QuillGames::Quests
{

namespace
{
std::shared_ptr<IQuestService> ServiceOfRun()
{
    if (!ServiceLocator::ServiceContainer::Current())
        return nullptr;
    return ServiceLocator::GameServices::GetService<IQuestService>();
}
} // namespace

QuestObjective::QuestObjective(std::string questId, int objectiveAmount,
                               std::shared_ptr<QuestProgressEvent> progressEvent,
                               std::shared_ptr<QuestProgressSave> progressSave)
    : questId_(std::move(questId)), objectiveAmount_(objectiveAmount), progressEvent_(std::move(progressEvent)),
      progressSave_(std::move(progressSave))
{
}

QuestObjective::~QuestObjective()
{
    StopTracking();
}

float QuestObjective::GetQuestProgressPercentage() const
{
    // A fraction, not a number out of 100: 3 of 4 gives 0.75.
    return static_cast<float>(current_) / static_cast<float>(objectiveAmount_);
}

void QuestObjective::StartTracking()
{
    if (progressSave_)
        current_ = progressSave_->GetQuestProgressOrInitialize(questId_);
    // Needs the saved count loaded above: a row that already says 5 of 5 registers no listener.
    if (IsQuestComplete())
        return;
    // Registered exactly once, however often tracking starts.
    StopTracking();
    if (!progressEvent_)
        return;
    // Held weakly, so the event does not keep the objective alive. The objective must be owned by
    // a shared_ptr, or the lock fails and no event is counted.
    std::weak_ptr<QuestObjective> self = weak_from_this();
    listener_ = progressEvent_->RegisterListener(
        [self]
        {
            if (auto objective = self.lock())
                objective->OnProgress();
        });
}

void QuestObjective::StopTracking()
{
    if (progressEvent_ && listener_ != 0)
        progressEvent_->UnregisterListener(listener_);
    listener_ = 0;
}

void QuestObjective::OnProgress()
{
    if (listener_ == 0 || IsQuestComplete())
        return;
    ++current_;
    // Saved before the service hears of the step: going from 2 to 3, the row is updated to 3
    // before OnQuestProgressed gets 3.
    if (progressSave_)
        progressSave_->UpdateQuestProgress(questId_, *this);
    auto service = ServiceOfRun();
    if (service)
        service->OnQuestProgressed(questId_, current_);
    if (!IsQuestComplete())
        return;
    // Kept alive through the callbacks, which may drop the quest.
    auto keep = shared_from_this();
    if (onQuestCompleted_)
    {
        // Run from a copy, so the callback may replace or clear onQuestCompleted_ while it runs.
        auto callback = onQuestCompleted_;
        callback(questId_);
    }
    StopTracking();
    if (service)
        service->OnQuestCompleted(questId_);
}

Quest::Quest(std::string id, QuestViewParams viewParams, QuestObjectivePtr objective,
             std::vector<QuestRewardPtr> rewards, std::vector<std::string> tags, float repetitionCooldown)
    : id_(std::move(id)), viewParams_(std::move(viewParams)), objective_(std::move(objective)),
      rewards_(std::move(rewards)), tags_(std::move(tags)), repetitionCooldown_(repetitionCooldown)
{
}

void Quest::StartTrackingObjective()
{
    if (objective_)
        objective_->StartTracking();
}

void Quest::StopTrackingObjective()
{
    if (objective_)
        objective_->StopTracking();
}

} // namespace QuillGames::Quests
