/*
 * Joins the map's digsites with the player's expedition save. Initialize fills a lookup by id and
 * copies the save entries, and the getters call it first, so callers need no set-up. The copies do
 * not follow the save by themselves: RefreshLocationSaveData renews one, and UnlockLocation does
 * so after each change. The current visit lives apart from any model, in state held by the service
 * container.
 */
#include "digsite/expedition/ExpeditionModel.h"

#include "collection/catalogue/DinossaurConfig.h"
#include "digsite/expedition/ExpeditionManager.h"
#include "engine/log/Log.h"
#include "framework/ServiceContainer.h"
#include "legacy-save/SaveManager.h"

namespace Cretavale::Expedition
{

namespace
{
// Kept in the container rather than in a model, so the visit is still there when the map's model
// is destroyed.
struct ExpeditionRunState
{
    std::optional<ExpeditionData> currentExpeditionData;
};
} // namespace

ExpeditionModel::ExpeditionModel(std::vector<ExpeditionConfig> configs) : expeditionConfigList(std::move(configs)) {}

std::optional<ExpeditionData>& ExpeditionModel::CurrentExpeditionData()
{
    return ServiceLocator::ServiceContainer::Require("ExpeditionModel")
        .State<ExpeditionRunState>()
        .currentExpeditionData;
}

void ExpeditionModel::Initialize()
{
    if (isInitialized)
        return;
    expeditionConfigDict.clear();
    // Comes before the loop so that digsites new to the save already have an entry to copy.
    auto& saved = LoadSaveOrCreateNew();
    for (const ExpeditionConfig& config : expeditionConfigList)
    {
        if (auto it = saved.find(config.expeditionId); it != saved.end())
            locationSaveData[config.expeditionId] = it->second;
        // try_emplace leaves an existing entry alone, so a repeated id keeps its first config
        // here, while expeditionConfigList still holds both.
        if (!expeditionConfigDict.try_emplace(config.expeditionId, config).second)
            engine::Log::Error("[ExpeditionModel] The digsite " + std::to_string(config.expeditionId) +
                                   " stands twice on the map; the first is kept",
                               "expedition");
    }
    isInitialized = true;
}

std::map<int32_t, ExpeditionLocationSaveData>& ExpeditionModel::LoadSaveOrCreateNew()
{
    // The save takes plain ids, so each digsite is reduced to its id and those of its dinosaurs.
    std::vector<ExpeditionDinosaurs> expeditions;
    for (const ExpeditionConfig& config : expeditionConfigList)
    {
        ExpeditionDinosaurs entry{config.expeditionId, {}};
        for (const auto& dino : config.DinossaurConfigList())
            entry.dinosaurIds.push_back(dino->id);
        expeditions.push_back(std::move(entry));
    }
    auto& save = SaveManager::expeditionSaveData;
    if (!save.locationSaveDict)
        save.CreateNewSave(expeditions);
    else
        save.TryAddNewLocationsToSave(expeditions);
    return *save.locationSaveDict;
}

const std::vector<ExpeditionConfig>& ExpeditionModel::GetExpeditionConfigList()
{
    Initialize();
    return expeditionConfigList;
}

const ExpeditionConfig* ExpeditionModel::GetExpeditionConfigById(int32_t expeditionId)
{
    Initialize();
    auto it = expeditionConfigDict.find(expeditionId);
    // The pointer leads into the model's own map, which is filled once, so it holds for as long as
    // the model lives.
    return it == expeditionConfigDict.end() ? nullptr : &it->second;
}

std::optional<ExpeditionLocationSaveData> ExpeditionModel::GetLocationSaveData(int32_t expeditionId)
{
    Initialize();
    auto it = locationSaveData.find(expeditionId);
    if (it == locationSaveData.end())
        return std::nullopt;
    return it->second;
}

void ExpeditionModel::RefreshLocationSaveData(int32_t expeditionId)
{
    Initialize();
    // A digsite the save does not know leaves the earlier copy as it was.
    if (auto saved = SaveManager::expeditionSaveData.GetLocationSaveData(expeditionId))
        locationSaveData[expeditionId] = *saved;
}

bool ExpeditionModel::CanUnlockExpedition(int32_t expeditionId)
{
    const ExpeditionConfig* config = GetExpeditionConfigById(expeditionId);
    return config && ExpeditionManager::CurrentLevel() >= config->unlockLevel();
}

void ExpeditionModel::UnlockLocation(int32_t expeditionId)
{
    Initialize();
    SaveManager::expeditionSaveData.UnlockLocation(expeditionId);
    // Without this GetLocationSaveData would go on answering with the copy made before the unlock.
    RefreshLocationSaveData(expeditionId);
}

std::vector<ExpeditionConfig> ExpeditionModel::GetUnlockedExpeditionsAtLevel(int level)
{
    std::vector<ExpeditionConfig> unlocked;
    for (const ExpeditionConfig& config : GetExpeditionConfigList())
        if (config.unlockLevel() == level)
            unlocked.push_back(config);
    return unlocked;
}

} // namespace Cretavale::Expedition
