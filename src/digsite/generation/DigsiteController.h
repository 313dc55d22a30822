#pragma once

#include "collection/inventory/CollectableData.h"
#include "digsite/expedition/ExpeditionAnalytics.h"
#include "digsite/generation/DigsiteGenerator.h"
#include "digsite/generation/DigsiteModel.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h" // owned: a component is destroyed wherever it is added

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Cretavale::Digsite::Collectables
{
class DiggingCollectableController;
}

namespace Cretavale::Lab
{
class LabBoxBase;
}

namespace Cretavale::Digsite
{

class EnergyManager;
class IDigsiteCollectionSource;

// Where a visit stands. Each state is entered once, in this order, but for the refill's way back from out of
// energy to digging; Ended is final (the scene changes from there).
enum class VisitState
{
    Generating,  // the grid is being built
    Digging,     // blocks take taps
    OutOfEnergy, // the out-of-energy panel is open; blocks are locked
    Completing,  // every find is uncovered; the last one's uncover is still playing
    Ended,       // the results are shown
};

// The dig scene's controller: builds one visit from its record (the grid, its blocks with covers and props,
// the buried finds in their hosts) and runs it: a block broken frees the finds it covered, each find's record goes
// into this visit's lab box for it at once, and the visit ends once (every find uncovered, energy over after the
// refill, or the player quits) with its results. A setup that fails leaves nothing half built on screen:
// onSetupFailed runs (by default the game goes back to the museum).
class DigsiteController final : public engine::Behaviour
{
public:
    engine::GameObject* origin = nullptr; // the grid's parent and world origin; this object when unset
    float blockSide = 0.5f;
    float diagonal = 0;                        // set at setup
    engine::Quaternion rotation;               // every block's turn about the vertical axis, set at setup
    std::shared_ptr<const DigContent> content; // the shipped content when unset
    // Seeds the visit's own random source, so the same record and seed give the same visit; without it the
    // game's shared source draws.
    std::optional<uint64_t> seed;
#if CRETAVALE_DEV_BUILD
    bool debugForceAmberAppearance = false; // QA: two ambers tried in every digsite that allows amber
    // Scripted play: every later visit without a seed of its own is seeded from this one on (the first visit
    // with it, the next with it + 1, ...), so its digs do not depend on how many draws the frames before made.
    static void SeedVisitsFrom(std::optional<uint64_t> first);
#endif
    // Runs with the reason when the setup fails; unset, the game goes back to the museum.
    std::function<void(const std::string&)> onSetupFailed;
    // Where the dig scene finds its visit (the expedition map's record). Set before the object wakes, it makes the
    // controller set itself up at the end of its first frame, as one of the scene loader's load tasks, so the
    // scene shows only once the grid stands. No record fails the setup.
    std::function<std::optional<Expedition::ExpeditionData>()> visitSource;

    static constexpr const char* EXP_OVER_REASON_QUIT = "quit";
    static constexpr const char* EXP_OVER_REASON_OBJECTIVE = "objective";
    static constexpr const char* EXP_OVER_REASON_ENERGY_OVER = "energy_over";

#if CRETAVALE_DEV_BUILD
    // QA switch: the dig screen shows the button that uncovers every find of the visit.
    static inline bool digsiteGetAllButton = false;
#endif

    // The scene's energy and screen; found in the scene at setup when unset (the screen may be absent).
    EnergyManager* energyManager = nullptr;
    IDigsiteScreen* digsiteCanvas = nullptr;
    // Runs when the visit is left for the museum or replayed; unset, the scene loader loads the scene.
    std::function<void(const std::string& scene)> loadScene;

    // The found/total counters changed (a find's uncover animation ended, or a find turned out empty).
    engine::Event<> OnCountersChanged;
    // A plain block placed by the grid (not a harder kind) was broken.
    engine::Event<BlockSlot*> OnBlockDestroyed;

    // A find was uncovered (after its record went into its box); the visit's results were opened; the player
    // leaves the visit (for the museum or a replay).
    engine::Event<Collectables::DiggingCollectableController*> onCollectableUncovered;
    engine::Event<> onExpeditionOver;
    engine::Event<> onDigsiteExit;
    // The grid and its finds stand and digging begins (the power-ups bind to the visit here); the player chose a
    // replay (raised before onDigsiteExit).
    engine::Event<> onVisitStarted;
    engine::Event<> onReplayChosen;

    void SetExpeditionData(Expedition::ExpeditionData data);
    const Expedition::ExpeditionData& ExpeditionData() const
    {
        return visit_;
    }

    // Generates the visit and builds its objects. False when it failed (logged; onSetupFailed has run).
    bool Setup();

    // The find's record (null when it has none: a collection item without an eligible item, which then counts
    // one less in the visit's total), then the uncover animation. Null too for a find already uncovered.
    std::shared_ptr<Inventory::CollectableData> UncoverFind(Collectables::DiggingCollectableController& find);

    // Digging. The last block over a find frees it: its record, its box, its uncover, the counters, then the
    // completion check.
    void UncoverCollectable(BlockSlot& slot);
    // Puts the record into this visit's box for it (made and stored when new) and hands it to the lab, which
    // records it in the inventory.
    void AddCollectableToLab(std::shared_ptr<Inventory::CollectableData> record);
    void CheckDigsiteCompletion(Collectables::DiggingCollectableController* controller);
    // Energy ran out: the visit ends after its refill, else the out-of-energy panel opens. Ignored once the
    // visit is completing or has ended.
    void EnergyOver();
    void ShowEnergyModal();
    // The visit's one refill (the panel has taken its price or the ad was watched): energy full again, the panel
    // closed. A second call, or one without the panel open, does nothing.
    void RecoveryEnergy(Expedition::EnergyRefillSource source);
    // Ends the visit once: the "expedition_finished" event, then the results. Later calls do nothing.
    void EndExpedition(const std::string& reason);
    void EndExpeditionByQuit() { EndExpedition(EXP_OVER_REASON_QUIT); }
    void EndExpeditionByObjective() { EndExpedition(EXP_OVER_REASON_OBJECTIVE); }
    void EndExpeditionByEnergyOver() { EndExpedition(EXP_OVER_REASON_ENERGY_OVER); }
    // The results' return: to the museum (on the lab when the visit found something).
    void EndDigsite();
    // The results' replay, once its price is paid: a new visit of the same digsite.
    void ReplayDigsite();
    void ShowQuitDigsiteModal();
    void SetBlockInteractables(bool state);
    void UpdateUI();
    void AddHardCurrencySpent(int32_t amount) { hardCurrencySpentOnDigsite_ += amount; }
    // A radar was used in this visit ("expedition_finished" counts them).
    void AddRadarUsed() { ++radarsUsed_; }
    int32_t RadarsUsed() const { return radarsUsed_; }
    std::vector<engine::GameObject*> GetPowerUpButtons() const;
    // QA: uncovers every find still buried, once per visit.
    void DebugUncoverAllFossils();

    VisitState State() const { return state_; }
    const DigsiteModel& Model() const { return model_; }
    // The visit's boxes in the order they were made.
    const std::vector<std::shared_ptr<Lab::LabBoxBase>>& CollectedBoxes() const { return boxOrder_; }
    bool RefreshedEnergy() const { return refreshedEnergy_; }
    int32_t HardCurrencySpent() const { return hardCurrencySpentOnDigsite_; }
    // The digsite's price in soft currency (a replay costs as much).
    int32_t ExpeditionCost() const;

    DigsiteGenerator* Generator() const
    {
        return generator_.get();
    }
    BlockSlot* Slot(Vector3Int cell);
    const std::vector<Collectables::DiggingCollectableController*>& CreatedCollectableControllers() const
    {
        return createdCollectableControllerList_;
    }
    const std::map<engine::GameObject*, std::vector<BlockSlot*>>& CollectableBlocks() const
    {
        return collectableBlocksDict_;
    }
    int32_t FossilTotal() const
    {
        return generator_ ? generator_->FossilTotal : 0;
    }
    int32_t AmberTotal() const
    {
        return generator_ ? generator_->AmberTotal : 0;
    }
    int32_t CollectionItemTotal() const
    {
        return generator_ ? generator_->CollectionItemTotal : 0;
    }

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    void StartDigging();
    void OnCollectableBlockDestroyed(BlockSlot& slot);
    void LoadScene(const std::string& scene);

    engine::Task<void> SetupAtEndOfFrame();
    void BuildScene();
    void ClearScene();
    void Fail(const std::string& reason);

    Expedition::ExpeditionData visit_;
    std::unique_ptr<engine::Random> ownRandom_;
    std::unique_ptr<DigsiteGenerator> generator_;
    std::vector<Collectables::DiggingCollectableController*> createdCollectableControllerList_;
    std::map<engine::GameObject*, std::vector<BlockSlot*>> collectableBlocksDict_;
    std::vector<engine::GameObject*> built_;
    std::vector<engine::Subscription> subscriptions_;
    std::shared_ptr<IDigsiteAmberSource> amberSource_;
    std::shared_ptr<IDigsiteCollectionSource> collectionSource_;

    VisitState state_ = VisitState::Generating;
    DigsiteModel model_;
    std::map<std::string, std::shared_ptr<Lab::LabBoxBase>> collectedBoxes_;
    std::vector<std::shared_ptr<Lab::LabBoxBase>> boxOrder_;
    bool refreshedEnergy_ = false;
    Expedition::EnergyRefillSource refillSource_ = Expedition::EnergyRefillSource::NONE;
    int32_t hardCurrencySpentOnDigsite_ = 0;
    int32_t radarsUsed_ = 0;
    double timeInDigsiteBeforeLastPause_ = 0;
    double timeInDigsiteSinceLastUnpause_ = 0;
    bool debugUncoveredAll_ = false;
    bool exited_ = false;
    engine::Subscription endAfterAnimation_;
    std::vector<engine::Subscription> energySubscriptions_;
};

} // namespace Cretavale::Digsite
