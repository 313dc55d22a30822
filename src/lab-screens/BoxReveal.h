#pragma once

#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "framework/Singleton.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Camera;
class GameObject;
} // namespace engine
namespace Cretavale::Catalogue
{
class DinossaurConfig;
}
namespace Cretavale::Inventory
{
class FossilData;
class CollectionItemData;
} // namespace Cretavale::Inventory
namespace Cretavale::AmberSystem
{
class IAmberReward;
}
namespace Cretavale::Lab
{
class LabBoxBase;
class LabBoxFossil;
class LabBoxAmber;
class LabBoxCollectionItem;
} // namespace Cretavale::Lab
namespace Cretavale::Widgets
{
class NavigationBar;
}

namespace Cretavale::LabScreens
{

class FossilBoxPopupAnimations;
class NewDinoDiscoveryPopupAnimations;
class AmberBoxPopupAnimations;
class CollectionsBoxPopupAnimations;
class FossilRevealPanel;

// The end of a reveal: the lab screen records the box (Lab::LabBoxBase::Reveal), then the strategy's grants once
// the reveal is stored; true once stored.
using RevealRecord = std::function<engine::Task<bool>(std::function<void()> grantsOnceStored)>;

// How one kind of box is revealed.
class ICollectableRevealStrategy
{
public:
    virtual ~ICollectableRevealStrategy() = default;
    // Replaces the strategy's reveal-end action.
    virtual void ListenToRevealEnd(RevealRecord callback) = 0;
    // Starts the reveal; a box of another kind is ignored.
    virtual void RevealCollectables(std::shared_ptr<Lab::LabBoxBase> labBox) = 0;
};

// What every strategy holds of the reveal room: its box camera, the bar it hides, the crate it opens.
class RevealStrategyBase : public engine::Behaviour, public ICollectableRevealStrategy
{
public:
    static constexpr float DefaultBoxOpenSeconds = 1.0f;

    engine::Camera* boxCamera = nullptr;
    engine::GameObject* crate = nullptr;   // the box scenery
    engine::GameObject* crateLid = nullptr; // flies off as the box opens
    float boxOpenAnimationSeconds = DefaultBoxOpenSeconds;

    void ListenToRevealEnd(RevealRecord callback) override { onRevealEnd = std::move(callback); }
    void ToggleUnboxCamera(bool value);
    bool IsRunning() const { return running_; }

protected:
    Widgets::NavigationBar* Bar() const;
    void OpenCrate(); // the lid's flight; the strategy waits boxOpenAnimationSeconds
    void CloseCrate();
    // The crate closed, the camera off, the controller's lock and blocker released: every reveal ends here.
    void EndOfReveal();
    // Runs the reveal-end action once; the strategy's grants follow the stored reveal.
    engine::Task<bool> RunRevealEnd(std::function<void()> grants);

    RevealRecord onRevealEnd;
    bool running_ = false;
};

// Fossils: the discovery popup for a new dinosaur, each fossil's popup (new, then better, then repeated), the
// placement screen for new and better fossils, then the record, the DNA and the dinosaur's rewards.
class FossilRevealStrategy final : public RevealStrategyBase
{
public:
    static constexpr const char* NewFossilQuestEvent = "QuestsProgressEvents/CollectedNewFossilProgressEvent";
    static constexpr const char* RepeatedFossilQuestEvent = "QuestsProgressEvents/CollectedOldFossilProgressEvent";
    static constexpr const char* RewardPlacement = "NewFossil";
    static constexpr const char* RepeatedFossilPlacement = "RepeatedFossil";

    NewDinoDiscoveryPopupAnimations* newDinoPopupAnimation = nullptr;
    FossilBoxPopupAnimations* unboxAnimation = nullptr;
    FossilRevealPanel* fossilRevealPanel = nullptr;
    engine::GameObject* boxFossilSpawn = nullptr; // where each fossil's model shows

    void RevealCollectables(std::shared_ptr<Lab::LabBoxBase> labBox) override;

    // New (in reverse order), then better (in reverse order), then repeated (in order); ERROR left out.
    static std::vector<std::shared_ptr<Inventory::FossilData>>
    SortFossils(const std::vector<std::shared_ptr<Inventory::FossilData>>& fossils, bool raiseQuestEvents);
    // The DNA a repeated fossil gives: 0 at the dinosaur's maximum or while research is locked.
    static int GetRepeatedDinoDnaToGive(const Inventory::FossilData& fossil);

    const std::vector<std::shared_ptr<Inventory::FossilData>>& SortedFossils() const { return sortedFossils; }
    const std::vector<std::shared_ptr<Inventory::FossilData>>& NewFossils() const { return newFossils; }
    const std::vector<std::shared_ptr<Inventory::FossilData>>& BetterFossils() const { return betterFossils; }
    int AccumulatedDna() const { return accumulatedDna; }
    int AccumulatedResearch() const { return accumulatedResearch; }
    engine::GameObject* CurrentFossilModel() const { return currentSpawnedFossil; }

protected:
    void OnDestroy() override;

private:
    engine::Task<void> Run(std::shared_ptr<Lab::LabBoxFossil> box);
    engine::Task<void> ExitReveal(std::shared_ptr<Lab::LabBoxFossil> box);
    void SetupFossilModel(const Inventory::FossilData& fossil);
    void ReleaseFossilModel();
    void SaveRewardsToDino(const Lab::LabBoxFossil& box);
    void SendFossilsAnalyzedEvents(const Lab::LabBoxFossil& box);
    engine::Task<void> NavigateBack();

    std::shared_ptr<Catalogue::DinossaurConfig> dinoConfig;
    engine::GameObject* currentSpawnedFossil = nullptr;
    bool isNewDino = false;
    bool wasDinoComplete = false;
    int accumulatedDna = 0;
    int accumulatedResearch = 0;
    std::vector<std::shared_ptr<Inventory::FossilData>> sortedFossils, newFossils, betterFossils;
};

// Amber: each reward in turn (DNA, pose parts, or what replaced them), applied by the lab screen with the record.
class AmberRevealStrategy final : public RevealStrategyBase
{
public:
    AmberBoxPopupAnimations* amberBoxPopupAnimations = nullptr;

    void RevealCollectables(std::shared_ptr<Lab::LabBoxBase> labBox) override;
    const std::vector<std::shared_ptr<AmberSystem::IAmberReward>>& Rewards() const { return rewards; }

private:
    engine::Task<void> Run(std::shared_ptr<Lab::LabBoxAmber> box);

    std::vector<std::shared_ptr<AmberSystem::IAmberReward>> rewards;
    int accumulatedDna = 0;
};

// A collection item: a new one fills a step of its collection, a repeated one turns into "RESEARCH".
class CollectionItemRevealStrategy final : public RevealStrategyBase
{
public:
    static constexpr const char* RepeatedItemPlacement = "RepeatedCollectionItem";

    CollectionsBoxPopupAnimations* unboxAnimation = nullptr;

    void RevealCollectables(std::shared_ptr<Lab::LabBoxBase> labBox) override;

private:
    engine::Task<void> Run(std::shared_ptr<Lab::LabBoxCollectionItem> box);
};

// The museum scene's reveal: locks the home exit and raises the screen blocker, then hands the box to the
// strategy of its kind. One reveal at a time; the lock and the blocker are released when it ends, also when a
// step fails.
class CollectableRevealController final : public QuillGames::SceneSingleton<CollectableRevealController>
{
public:
    engine::Camera* boxCamera = nullptr;
    FossilRevealStrategy* fossilRevealStrategy = nullptr;
    AmberRevealStrategy* amberRevealStrategy = nullptr;
    CollectionItemRevealStrategy* collectionItemRevealStrategy = nullptr;

    engine::Event<> OnRevealFinished; // after the lock and the blocker are released

    // False (nothing starts) while another reveal runs or for a box of no known kind.
    bool StartAnimation(std::shared_ptr<Lab::LabBoxBase> collectableData, RevealRecord onRevealEndCallback);
    void ActivateCamera();
    bool IsRevealing() const { return revealing_; }
    // A strategy's end, whatever happened on the way: lock and blocker released.
    void FinishReveal();
    // The blocker goes once the player may act (the placement screen is ready).
    static void DeactivateScreenBlocker();

protected:
    // A scene unloaded mid-reveal (its strategies go with it) still releases the lock and the blocker, which
    // outlive the scene.
    void OnDestroy() override;

private:
    bool revealing_ = false;
};

// Builds the reveal room (its camera, light and crate, far from the museum's floor) into the scene and the
// popups onto `canvas`.
CollectableRevealController* BuildRevealRoom(engine::GameObject& sceneRoot, engine::GameObject& canvas);

} // namespace Cretavale::LabScreens
