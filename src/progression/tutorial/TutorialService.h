#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "progression/tutorial/ITutorialInventory.h"
#include "progression/tutorial/OnboardingConfigs.h"
#include "progression/tutorial/TutorialSave.h"
#include "tutorial-gate/ITutorialService.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QuillGames
{
class IRemoteConfig;
}

namespace Cretavale::Tutorial
{

// The player's progress through the guided tutorial and the answers the game asks of it (ITutorialService).
// Keeps the progress in the one row of "TutorialDao" through TutorialSave, and the digsite and lab overrides of
// the remote values "OnboardingDigsite" and "OnboardingLab". Lives for the run; registered under its own class
// and under ITutorialService. Main thread only.
class TutorialService final : public ITutorialService
{
public:
    // Reads the two remote values (each falls back to its shipped default when the remote one does not read)
    // and follows the inventory for the first dinosaur.
    TutorialService(std::shared_ptr<TutorialSave> tutorialSave, std::shared_ptr<ITutorialInventory> inventory,
                    QuillGames::IRemoteConfig& remoteConfig);

    // Loads the save, then builds the service; fails when the table cannot be read.
    static engine::Task<std::shared_ptr<TutorialService>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> provider,
           std::shared_ptr<ITutorialInventory> inventory, std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig);

    // ITutorialService
    bool HasFinishedInitialGuidedOnboarding() const override { return save->IsTutorialDone(); }
    bool HasFinishedFirstDino() const override;
    engine::Event<>& OnFirstDinoComplete() override { return onFirstDinoComplete; }
    int DigsiteEnergyOverride() const override { return onboardingDigsiteConfigs.EnergyOverride; }
    std::vector<std::string> GetFossilNamesForCurrentPart() const override;
    int GetFossilAmountForCurrentPart() const override;
    int GetDigsiteEmptySpaceAmountForCurrentPart() const override;
    int GetBoxOpenTimeOverride() const override { return onboardingLabConfig.SecondsToOpenBox; }

    // The bones of the current part picked from a digsite's pool: for each name, in order, the first entry whose
    // Name() is that name, or an empty entry when the pool has none. Order and repeats are the part's.
    template <class FossilConfig>
    std::vector<FossilConfig> GetFossilConfigsInDigsiteForCurrentPart(const std::vector<FossilConfig>& pool) const
    {
        std::vector<FossilConfig> picked;
        for (const std::string& name : GetFossilNamesForCurrentPart())
        {
            auto found = std::find_if(pool.begin(), pool.end(),
                                      [&name](const FossilConfig& entry) { return entry.Name() == name; });
            picked.push_back(found == pool.end() ? FossilConfig{} : *found);
        }
        return picked;
    }

    // The stored progress.
    int GetTutorialPart() const { return save->GetTutorialPart(); }
    void SetTutorialPart(int part) { save->SetTutorialPart(part); }
    const std::optional<std::string>& GetCurrentSectionName() const { return save->GetCurrentSectionName(); }
    void SetCurrentSectionName(std::optional<std::string> name) { save->SetCurrentSectionName(std::move(name)); }
    int GetCurrentPartRestarts() const { return save->GetCurrentPartRestarts(); }
    void IncrementCurrentPartRestarts() { save->IncrementCurrentPartRestarts(); }
    void SetCurrentPartRestarts(int restarts) { save->SetCurrentPartRestarts(restarts); }
    bool GetShouldResetFossilTimer() const { return save->GetShouldResetFossilTimer(); }
    void SetShouldResetFossilTimer(bool reset) { save->SetShouldResetFossilTimer(reset); }

    // The part the digsite queries answer for: the running tutorial's, in memory only (the stored part at start).
    int CurrentTutorialPart() const { return currentTutorialPart; }
    void SetCurrentTutorialPart(int part) { currentTutorialPart = part; }
    // The section running now, in memory only.
    std::string CurrentTutorialSection;

    // Writes the lab's boxes when the tutorial ends (the lab hands it in when it starts).
    void SetLabBoxesSave(std::function<void()> saveAllBoxes) { labBoxesSave = std::move(saveAllBoxes); }

    // Every older save file, the inventory and the lab boxes written now (what a tutorial section holds back).
    void SaveHeldBackRecords();

    // The last step of the tutorial: saving allowed again and every older save file written, the inventory and
    // the lab boxes written to the database, and then the guided onboarding stored as done.
    void EndTutorial();

    const TutorialSave& Save() const { return *save; }

private:
    void NotifyFirstDinoComplete();
    // The current part's dig; an empty one, logged once, for a part the remote value does not list.
    const OnboardingDigsiteConfig& CurrentPartConfig() const;

    std::shared_ptr<TutorialSave> save;
    std::shared_ptr<ITutorialInventory> inventoryService;
    OnboardingDigsiteConfigs onboardingDigsiteConfigs;
    OnboardingLabConfig onboardingLabConfig;
    int currentTutorialPart = 0;
    std::function<void()> labBoxesSave;
    engine::Event<> onFirstDinoComplete;
    engine::Subscription fossilUncovered;
    mutable std::vector<int> partsLoggedMissing;
};

} // namespace Cretavale::Tutorial
