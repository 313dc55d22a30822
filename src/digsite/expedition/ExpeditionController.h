#pragma once

#include "collection/catalogue/DigsiteFossilConfig.h"
#include "digsite/expedition/ExpeditionConfig.h"
#include "digsite/expedition/ExpeditionModel.h"
#include "digsite/expedition/visit/ExpeditionData.h"
#include "engine/async/Life.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace Cretavale::Expedition
{

// A visit that cannot be built (no balance record for the digsite).
class ExpeditionBuildError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// How an entry ended.
enum class ExpeditionEntryResult
{
    ENTERED = 0,
    BUSY = 1,            // an entry is already under way
    UNKNOWN_DIGSITE = 2, // the map has no such digsite
    NOT_DOWNLOADED = 3,  // the content is not on the device and its download failed
    CANNOT_BUILD = 4,    // the visit could not be built
    NOT_ENOUGH_CURRENCY = 5,
    FAILED = 6, // an error on the way (logged)
};

// The expedition map's rules: unlocking digsites, building a visit and entering it. Owned by the map screen,
// with its model. Main thread only.
class ExpeditionController
{
public:
    static constexpr const char* DigsiteScene = "Digsite";
    static constexpr const char* DlcDownloadModalAddress = "DLCDownloadModal";

#if CRETAVALE_DEV_BUILD
    // QA switch: a visit aims at 100 bones.
    static inline bool digsiteFullOfFossils = false;
#endif
    static constexpr int FullOfFossilsTarget = 100;
    static constexpr int MaxFossilDraws = 202;

    explicit ExpeditionController(std::shared_ptr<ExpeditionModel> model);

    bool IsExpeditionUnlocked(int32_t expeditionId);
    // Refreshes the digsite's copy of its save entry; the details popup of the map screen opens on it.
    void OnExpeditionCardPressed(int32_t expeditionId);
    // Unlocks the digsite when the player's level allows it (no currency involved) and raises CardUnlocked.
    bool OnUnlockCardPressed(int32_t expeditionId);
    engine::Event<int32_t> CardUnlocked;

    // Makes sure the content is on the device (downloading it when not), builds the visit, pays its price in
    // soft currency, stores the visit and switches to the dig scene. Nothing is paid unless the visit was built;
    // the input blocker is always released; a second press while an entry is under way (until the scene has
    // changed) does nothing.
    engine::Task<ExpeditionEntryResult> OnEnterExpeditionPressed(int32_t expeditionId);
    bool IsEntering() const
    {
        return entering_;
    }

    // One visit of the digsite (throws ExpeditionBuildError when it has no balance record). overrideFossilAmount:
    // 0 when entering or replaying, 1 for the first-dig tutorial.
    static ExpeditionData GenerateExpeditionData(const ExpeditionConfig& config, int overrideFossilAmount);
    // The bones of a visit: drawn from the digsite's dinosaurs, preferring bones the player has not revealed yet;
    // never one bone twice.
    static std::vector<DigsiteFossilConfig> SetFossils(const ExpeditionConfig& config, int overrideFossilAmount);
    // Up to `target` bones from the pool in at most MaxFossilDraws uniform draws: a bone is taken when the player
    // owns none like it, or when a draw in 0..1 beats newFossilPreference; a taken bone leaves the pool.
    static std::vector<DigsiteFossilConfig> DrawFossils(std::vector<DigsiteFossilConfig> pool, int target,
                                                        float newFossilPreference);

    const std::shared_ptr<ExpeditionModel>& Model() const
    {
        return model_;
    }
    const engine::LifePtr& Life() const
    {
        return life_.Life();
    }

private:
    engine::Task<ExpeditionEntryResult> Enter(int32_t expeditionId);

    std::shared_ptr<ExpeditionModel> model_;
    bool entering_ = false;
    engine::Subscription sceneLoaded_;
    engine::LifeOwner life_; // last
};

} // namespace Cretavale::Expedition
