/*
 * Runs the analysis of lab boxes from start to finish. A box keeps a local start time and a
 * duration; whether it is done is worked out in UTC whenever the boxes are updated, as no timer
 * runs here. State changes are written to the box first and announced by event afterwards, and the
 * scientists manager recounts on those events. Hurrying and instant reveal shorten the duration
 * and then run the normal update over all boxes.
 */
#include "lab/LabService.h"

#include "balance/GameBalanceManager.h"
#include "collection/inventory/InventoryService.h"
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsService.h"
#include "framework/GameServices.h"
#include "lab/LabBoxService.h"
#include "lab/LabClock.h"
#include "lab/LabConfigs.h"
#include "lab/LabSeams.h"
#include "legacy-save/SaveManager.h"
#include "services/analytics/IAnalytics.h"
#include "services/remote-config/IRemoteConfig.h"
#include "tutorial-gate/ITutorialService.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Cretavale::Lab
{

using ServiceLocator::GameServices;

namespace
{
// Nothing means the table is missing or empty, while a first level without scientists returns its
// 0; the scientists manager replaces both with its default.
std::optional<int> FirstLevelScientists(QuillGames::IRemoteConfig* remote)
{
    auto levels = ReadRemote<LevelScientists>(remote);
    if (!levels || levels->PerLevel.empty())
        return std::nullopt;
    return levels->PerLevel.front();
}

// The UTC instant, in ticks, at which the box's analysis ends.
int64_t FinishUtcTicks(const LabBoxBase& box)
{
    const int64_t start = LabClock::LocalTicksToUtcTicks(box.StartAnalysisTimeTicks());
    // A sum beyond the last date stays at the last date instead of wrapping into the past, which
    // would finish the box at once.
    return LabClock::AddTicks(start, int64_t{box.AnalysisDurationInSeconds()} * LabClock::TicksPerSecond);
}
} // namespace

LabService::LabService(std::shared_ptr<Inventory::InventoryService> inventoryService,
                       std::shared_ptr<LabBoxService> labBoxService, std::shared_ptr<CreditsService> credits,
                       std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig)
    : inventoryService_(std::move(inventoryService)), labBoxService_(std::move(labBoxService)),
      credits_(std::move(credits))
{
    if (!inventoryService_ || !labBoxService_)
        throw std::logic_error("the lab service needs the inventory and the lab's boxes");
    // Comes before the scientists manager, whose constructor already goes through the boxes.
    labBoxService_->AttachLabService(this);
    labScientistsManager_ = std::make_unique<LabScientistsManager>(*this, *labBoxService_, credits_,
                                                                   FirstLevelScientists(remoteConfig.get()));
    // The manager has made its first count by now, so that one is not passed on; listeners read
    // the starting numbers themselves.
    scientistsUpdated_ = labScientistsManager_->OnAvailableScientistsUpdated.Subscribe(
        [this] { OnAvailableScientistsUpdated.Invoke(); });
}

LabService::~LabService()
{
    // Another lab may have been attached since, and its pointer must stay.
    if (labBoxService_->Lab() == this)
        labBoxService_->AttachLabService(nullptr);
}

bool LabService::HasFinishedFirstDino()
{
    // Without a tutorial there is no first dinosaur to wait for.
    auto tutorial = GameServices::GetService<ITutorialService>();
    return !tutorial || tutorial->HasFinishedFirstDino();
}

bool LabService::IsLabAnalysisLocked()
{
    auto lock = GameServices::GetService<ILabAnalysisLock>();
    return lock && lock->IsLabAnalysisLocked();
}

bool LabService::IsFinishTimeReached(const LabBoxBase& box)
{
    // The exact finish instant already counts as reached.
    return LabClock::NowUtcTicks() >= FinishUtcTicks(box);
}

bool LabService::StartAnalysis(std::shared_ptr<LabBoxBase> box)
{
    // Only a waiting box: pressing a running one must not start its time again.
    if (!box || !box->WaitingToAnalysis() || labScientistsManager_->GetAvailableScientistsAmount() <= 0)
        return false;
    // The start is stored in local ticks, the form that FinishUtcTicks converts back to UTC.
    box->UpdateStatuses(-1, LabClock::NowLocalTicks(), CollectableAnalysisState::IN_ANALYSIS);
    // Raised before the analytics so that the recount has run: with 2 scientists free,
    // workers_left is sent as 1.
    OnStartAnalysis.Invoke(box);
    SendWorkerPlacedAnalytics(*box);
    return true;
}

void LabService::SendWorkerPlacedAnalytics(const LabBoxBase& box) const
{
    auto analytics = GameServices::GetService<QuillGames::IAnalytics>();
    if (!analytics)
        return;
    analytics->SendEvent("worker_placed",
                         {QuillGames::AnalyticsParameter("box_type", std::string("fossil")),
                          QuillGames::AnalyticsParameter("total_time", box.AnalysisDurationInSeconds()),
                          QuillGames::AnalyticsParameter("workers_left", GetAvailableScientistsAmount()),
                          QuillGames::AnalyticsParameter("is_new_fossil", true)});
}

void LabService::AddCollectableToLab(std::shared_ptr<Inventory::CollectableData> collectable)
{
    inventoryService_->AddCollectableToInventory(collectable);
}

void LabService::UpdateBoxState(std::shared_ptr<LabBoxBase> box)
{
    if (!box || IsLabAnalysisLocked())
        return;
    // Must come before the finish test, which works from the start time this may replace. While
    // the tutorial holds the lab neither step runs.
    CheckAndFixRetroactiveClock(*box);
    if (box->InAnalysis() && IsFinishTimeReached(*box))
        CompleteAnalysis(box);
}

void LabService::UpdateAllBoxesStates()
{
    // A copy: finishing a box raises events whose listeners may change the lab.
    for (const auto& box : labBoxService_->GetAllBoxes())
        UpdateBoxState(box);
}

void LabService::CheckAndFixRetroactiveClock(LabBoxBase& box)
{
    // Waiting boxes have no start; finished and running ones restart from now when the clock went back before
    // their start. Compared in UTC, so the hour repeated in autumn is no clock set back.
    if (box.Revealed() || box.StartAnalysisTimeTicks() <= 0)
        return;
    // For a start at 10:00 and a clock put back to 9:00, the box would otherwise wait an extra
    // hour; it now runs its whole duration from 9:00. An equal time is left alone.
    if (LabClock::NowUtcTicks() < LabClock::LocalTicksToUtcTicks(box.StartAnalysisTimeTicks()))
        box.UpdateStatuses(-1, LabClock::NowLocalTicks(), CollectableAnalysisState::NONE);
}

// Checks nothing itself: the caller makes sure that the box is running and its time is up. The
// state is written before the event because the recount would otherwise still see a busy
// scientist.
void LabService::CompleteAnalysis(std::shared_ptr<LabBoxBase> box)
{
    box->UpdateStatuses(-1, -1, CollectableAnalysisState::FINISHED_ANALYSIS);
    OnFinishedAnalysis.Invoke(box);
}

void LabService::RevealBoxInstantly(std::shared_ptr<LabBoxBase> box)
{
    // A waiting box passes too, so it can be finished without ever having had a scientist. The
    // tutorial's hold is not asked here, only in the update of all boxes below.
    if (!box || box->FinishedAnalysis() || box->Revealed())
        return;
    // One write: the duration 0 and the finished state together.
    box->UpdateStatuses(0, -1, CollectableAnalysisState::FINISHED_ANALYSIS);
    OnFinishedAnalysis.Invoke(box);
    UpdateAllBoxesStates();
}

void LabService::HurryLab(bool spendHurry)
{
    // A negative setting counts as 0 and so never lengthens an analysis.
    const int hurrySeconds = std::max(0, GameBalanceManager::GameConstants().hurryLabTotalMinutes) * 60;
    for (const auto& box : labBoxService_->GetAllBoxes())
    {
        // Done before the state is read, so a box whose start lies in the future is restarted
        // first and then shortened.
        CheckAndFixRetroactiveClock(*box);
        if (!box->InAnalysis())
            continue;
        // The cut is taken from the whole duration, not from the time left. With 30 minutes (1800
        // s), a box of 5000 s goes to 3200 and one of 1200 s goes to 0 and finishes in this loop.
        const auto shortened =
            static_cast<int32_t>(std::max<int64_t>(0, int64_t{box->AnalysisDurationInSeconds()} - hurrySeconds));
        if (shortened > 0)
        {
            box->UpdateStatuses(shortened, -1, CollectableAnalysisState::NONE);
            continue;
        }
        // Done at once, even while the tutorial holds the lab; one write for the duration and the state.
        box->UpdateStatuses(0, -1, CollectableAnalysisState::FINISHED_ANALYSIS);
        OnFinishedAnalysis.Invoke(box);
    }
    // Catches boxes whose shortened time has already passed: cut from 5000 s to 3200 with 4000 s
    // gone, a box finishes here, unless the tutorial holds the lab.
    UpdateAllBoxesStates();
    if (spendHurry)
        SpendHurryLabEnergy();
}

void LabService::SpendHurryLabEnergy()
{
    auto& record = SaveManager::userInfoSaveData;
    const engine::DateTime now = engine::DateTime::Now();
    // Past the refresh date a new day-long window opens with this use as its first. Within the
    // window only the counter grows and the date stays, so further uses do not push the refresh
    // back.
    if (now > record.GetHurryAdRefreshDate())
    {
        record.SetHurryAdRefreshDate(now.AddDays(1));
        record.SetHurryAdCounter(1);
        return;
    }
    record.SetHurryAdCounter(record.GetHurryAdCounter() + 1);
}

// Can restart the box when the clock went back, which is why it takes the box non-const. A box
// that is not running gives its full duration, so 0 alone does not tell a finished box.
int LabService::GetAnalysisTimeLeft(LabBoxBase& box)
{
    CheckAndFixRetroactiveClock(box);
    if (!box.InAnalysis())
        return box.AnalysisDurationInSeconds();
    const int64_t left = FinishUtcTicks(box) - LabClock::NowUtcTicks();
    if (left <= 0)
        return 0;
    // Rounds up, so 2.5 seconds left shows 3 and a single tick shows 1; 0 appears only once the
    // finish time is reached.
    const int64_t seconds = (left + LabClock::TicksPerSecond - 1) / LabClock::TicksPerSecond;
    return static_cast<int>(std::min<int64_t>(seconds, std::numeric_limits<int>::max()));
}

engine::DateTime LabService::GetAnalysisFinishTime(const LabBoxBase& box) const
{
    // The offset is the one in force at the finish, so an analysis that runs across a
    // daylight-saving change shows the time the device's clock will read then.
    return LabClock::LocalDateTime(LabClock::UtcTicksToLocalTicks(FinishUtcTicks(box)));
}

bool LabService::HasAnyCollectableInAnalysis() const
{
    for (const auto& box : labBoxService_->GetAllBoxes())
        if (box->InAnalysis())
            return true;
    return false;
}

void LabService::IncreasePurchasedScientists(int amount, std::string placement)
{
    credits_->AddCredits(CreditsNames::SCIENTISTS, amount, placement);
    // Recounts directly, so the new maximum is in place when this returns.
    labScientistsManager_->UpdateMaxAvailableScientists();
}

} // namespace Cretavale::Lab
