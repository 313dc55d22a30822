#pragma once

#include "digsite/expedition/ExpeditionConfig.h"
#include "digsite/expedition/visit/ExpeditionData.h"
#include "legacy-save/LegacyRecords.h"

#include <map>
#include <optional>
#include <vector>

namespace Cretavale::Expedition
{

// The digsites of the expedition map and what the player's expedition save says of each: unlocked or not, and
// which of its dinosaurs were found there. Owned by the map screen; the visit being entered or played is kept
// for the run (CurrentExpeditionData), across the switch to the dig scene. Main thread only.
class ExpeditionModel
{
public:
    explicit ExpeditionModel(std::vector<ExpeditionConfig> configs = ExpeditionConfig::Shipped());

    // Once, on first need: the map by id, the save entries (made for digsites the save lacks) and their copies.
    void Initialize();
    bool IsInitialized() const { return isInitialized; }
    // The save's map: made for every digsite when the save has none, else completed with the digsites it lacks
    // (each dinosaur not found, locked). Writes nothing.
    std::map<int32_t, ExpeditionLocationSaveData>& LoadSaveOrCreateNew();

    const std::vector<ExpeditionConfig>& GetExpeditionConfigList();
    // Null for an id the map does not have.
    const ExpeditionConfig* GetExpeditionConfigById(int32_t expeditionId);
    // The copy of a digsite's save entry, as last refreshed.
    std::optional<ExpeditionLocationSaveData> GetLocationSaveData(int32_t expeditionId);
    void RefreshLocationSaveData(int32_t expeditionId);

    // The player's level has reached the digsite's unlock level; false for an id the map does not have.
    bool CanUnlockExpedition(int32_t expeditionId);
    // Marks the digsite unlocked in the expedition save and writes it.
    void UnlockLocation(int32_t expeditionId);
    // The digsites whose unlock level is exactly `level`, in map order.
    std::vector<ExpeditionConfig> GetUnlockedExpeditionsAtLevel(int level);

    // The visit being entered or played; replaced by each new visit, gone with the run.
    static std::optional<ExpeditionData>& CurrentExpeditionData();

private:
    std::vector<ExpeditionConfig> expeditionConfigList;
    std::map<int32_t, ExpeditionConfig> expeditionConfigDict;
    std::map<int32_t, ExpeditionLocationSaveData> locationSaveData;
    bool isInitialized = false;
};

} // namespace Cretavale::Expedition
