#pragma once

#include "engine/async/Life.h"
#include "engine/core/Event.h"
#include "engine/time/DateTime.h"
#include "lab/LabBoxes.h"
#include "lab/LabScientistsManager.h"

#include <memory>
#include <string>

namespace QuillGames
{
class IRemoteConfig;
}

namespace Cretavale
{
class CreditsService;
}

namespace Cretavale::Inventory
{
class InventoryService;
}

namespace Cretavale::Lab
{

class LabBoxService;

// The research of the lab: starts an analysis on a free scientist (the player starts each; there is no queue),
// decides when boxes have finished, finishes boxes at once, and shortens every running analysis by a hurry.
// Times are the device's wall clock, so boxes finish while the game is closed and are found finished at the next
// check; nothing finishes boxes in the background. Registered under its own type by the start. Main thread only.
class LabService
{
public:
    // The first level's scientists come from the remote level table "LevelUpRewards".
    LabService(std::shared_ptr<Inventory::InventoryService> inventoryService,
               std::shared_ptr<LabBoxService> labBoxService, std::shared_ptr<CreditsService> credits,
               std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig);
    ~LabService();
    LabService(const LabService&) = delete;
    LabService& operator=(const LabService&) = delete;

    engine::Event<std::shared_ptr<LabBoxBase>> OnStartAnalysis;
    engine::Event<std::shared_ptr<LabBoxBase>> OnFinishedAnalysis;
    // Raised whenever the free-scientist count was recomputed.
    engine::Event<> OnAvailableScientistsUpdated;

    // Set by the lab screen: its next opening clears it instead of sending the opening event.
    bool IsLabReopened = false;

    // Starts a waiting box when a scientist is free; false otherwise (a running or finished box is left as it is).
    bool StartAnalysis(std::shared_ptr<LabBoxBase> box);
    // Records a newly dug find in the inventory (it already carries its box id).
    void AddCollectableToLab(std::shared_ptr<Inventory::CollectableData> collectable);

    // Finishes the box when its time has passed (nothing while the tutorial holds the lab).
    void UpdateBoxState(std::shared_ptr<LabBoxBase> box);
    void UpdateAllBoxesStates();
    // A start time in the future (the clock set back): the analysis starts again from now.
    void CheckAndFixRetroactiveClock(LabBoxBase& box);
    void CompleteAnalysis(std::shared_ptr<LabBoxBase> box);
    // Duration 0 and finished, waiting or running; a waiting box finished so never takes a scientist. The
    // price is the caller's (GetInstantRevealHcCost).
    void RevealBoxInstantly(std::shared_ptr<LabBoxBase> box);

    // Takes hurryLabTotalMinutes off every running analysis; one brought to 0 finishes at once, even while the
    // tutorial holds the lab. spendHurry false is the tutorial's free hurry, which does not count.
    void HurryLab(bool spendHurry);
    // Counts one hurry in the window (a new 24-hour window when the last one is over); the hurries left are the
    // advertising's (AdsManager::GetHurryLabAdsLeft), from the same two stored values.
    void SpendHurryLabEnergy();

    // The box's duration when it is not analysing; otherwise the whole seconds left, rounded up, never below 0.
    int GetAnalysisTimeLeft(LabBoxBase& box);
    // Start + duration, as a local date and time.
    engine::DateTime GetAnalysisFinishTime(const LabBoxBase& box) const;
    bool HasAnyCollectableInAnalysis() const;

    bool HasAnyScientistAvailable() const { return labScientistsManager_->HasAnyScientistAvailable(); }
    int GetAvailableScientistsAmount() const { return labScientistsManager_->GetAvailableScientistsAmount(); }
    int GetMaxAvailableScientists() const { return labScientistsManager_->MaxAvailableScientists(); }
    int GetPurchasedScientistsAmount() const { return labScientistsManager_->PurchasedScientists(); }
    // More scientists as a reward (a bundle passes "Bundle").
    void IncreasePurchasedScientists(int amount, std::string placement);
    void InvokeOnAvailableScientistsUpdated() { OnAvailableScientistsUpdated.Invoke(); }

    LabScientistsManager& labScientistsManager() { return *labScientistsManager_; }
    LabBoxService& BoxService() const { return *labBoxService_; }

    // The tutorial's answers (ITutorialService, ILabAnalysisLock); without them, finished and never held.
    static bool HasFinishedFirstDino();
    static bool IsLabAnalysisLocked();

    // Whether the box's finish time has passed.
    static bool IsFinishTimeReached(const LabBoxBase& box);

    const engine::LifePtr& Life() const { return life_.Life(); }

private:
    void SendWorkerPlacedAnalytics(const LabBoxBase& box) const;

    std::shared_ptr<Inventory::InventoryService> inventoryService_;
    std::shared_ptr<LabBoxService> labBoxService_;
    std::shared_ptr<CreditsService> credits_;
    std::unique_ptr<LabScientistsManager> labScientistsManager_;
    engine::Subscription scientistsUpdated_;
    engine::LifeOwner life_; // last
};

} // namespace Cretavale::Lab
