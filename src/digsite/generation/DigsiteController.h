#pragma once

#include "collection/inventory/CollectableData.h"
#include "digsite/generation/DigsiteGenerator.h"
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

namespace Cretavale::Digsite
{

class IDigsiteCollectionSource;

// The dig scene's controller: builds one visit from its record (the grid, its blocks with covers and props,
// the buried finds in their hosts) and makes a find's record when it is uncovered. A setup that fails leaves
// nothing half built on screen: onSetupFailed runs (by default the game goes back to the museum).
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
#endif
    // Runs with the reason when the setup fails; unset, the game goes back to the museum.
    std::function<void(const std::string&)> onSetupFailed;
    // Where the dig scene finds its visit (the expedition map's record). Set before the object wakes, it makes the
    // controller set itself up at the end of its first frame, as one of the scene loader's load tasks, so the
    // scene shows only once the grid stands. No record fails the setup.
    std::function<std::optional<Expedition::ExpeditionData>()> visitSource;

    // The found/total counters changed (a find's uncover animation ended, or a find turned out empty).
    engine::Event<> OnCountersChanged;
    // A plain block placed by the grid (not a harder kind) was broken.
    engine::Event<BlockSlot*> OnBlockDestroyed;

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

private:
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
};

} // namespace Cretavale::Digsite
