/*
 * Answers which upgrades a dinosaur owns and what those upgrades are. Ownership comes from the
 * save, while definitions come through a lookup function, so the two can disagree: a stored id may
 * have no definition. Queries about an upgrade's type, texts and images all go through
 * GetUpgradeConfig, which reports such an id and returns null, and each of them turns that null
 * into its own empty answer. Images and reported ids are remembered in mutable members, so even
 * const calls change state.
 */
#include "collection/upgrades/DinoUpgradeService.h"

#include "collection/catalogue/DinosaurConfigCache.h"
#include "engine/assets/Resources.h"
#include "engine/log/Log.h"
#include "engine/ui/drawing/Sprite.h"
#include "framework/GameServices.h"

namespace Cretavale::Upgrades
{

using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "upgrades";
}

DinoConfigLookup RegisteredDinoConfigs()
{
    // The lambda captures nothing, so it does not keep the cache alive and picks up whichever
    // cache is registered when it is called. With no cache registered, every dinosaur counts as
    // unknown.
    return [](int32_t dinoId) -> std::shared_ptr<const Catalogue::DinossaurConfig>
    {
        auto cache = GameServices::GetService<Catalogue::DinosaurConfigCache>();
        std::shared_ptr<Catalogue::DinossaurConfig> config;
        if (cache && cache->TryGetConfig(dinoId, config))
            return config;
        return nullptr;
    };
}

engine::Task<std::shared_ptr<DinoUpgradeService>>
DinoUpgradeService::Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
                           DinoConfigLookup configs)
{
    std::shared_ptr<DinoUpgradeSave> save = co_await DinoUpgradeSave::Create(std::move(databaseProvider));
    co_return std::make_shared<DinoUpgradeService>(std::move(save), std::move(configs));
}

// An empty function is replaced at once, so configs_ can be called later without a test. A lookup
// passed in takes the place of the registered cache entirely.
DinoUpgradeService::DinoUpgradeService(std::shared_ptr<DinoUpgradeSave> save, DinoConfigLookup configs)
    : save_(std::move(save)), configs_(configs ? std::move(configs) : RegisteredDinoConfigs())
{
}

bool DinoUpgradeService::AcquireUpgrade(int32_t dinoId, const std::string& upgradeId)
{
    // The save appends without a check of its own, so this test is what keeps a second row for the
    // same pair out. Code that calls the save directly has to make the same test.
    if (save_->HasUpgrade(dinoId, upgradeId))
    {
        engine::Log::Warning("[DinoUpgradeService] The dinosaur " + std::to_string(dinoId) + " already has " +
                                 upgradeId + "; it is not acquired again",
                             Channel);
        return false;
    }
    // The row is stored before the event is raised, so a listener that asks IsUpgradeAcquired
    // already gets true.
    save_->AcquireUpgrade(dinoId, upgradeId);
    std::string id = upgradeId; // the caller's text may go while the listeners run
    OnUpgradeAcquired.Invoke(id, dinoId);
    return true;
}

bool DinoUpgradeService::IsUpgradeAcquired(int32_t dinoId, const std::string& upgradeId) const
{
    return save_->HasUpgrade(dinoId, upgradeId);
}

std::vector<std::string> DinoUpgradeService::GetAllAcquiredUpgrades(int32_t dinoId) const
{
    return save_->GetAllAcquiredUpgrades(dinoId);
}

std::vector<std::string> DinoUpgradeService::GetAllAcquiredUpgradesByType(int32_t dinoId, UpgradeType type) const
{
    std::vector<std::string> kept;
    // The list is a temporary that lives until the loop ends, so its strings may be moved out. The
    // id is moved only after its definition has been looked up with it. Acquisition order is kept.
    for (auto& id : GetAllAcquiredUpgrades(dinoId))
        if (auto config = GetUpgradeConfig(dinoId, id); config && config->type == type)
            kept.push_back(std::move(id));
    return kept;
}

std::shared_ptr<const Catalogue::DinossaurConfig> DinoUpgradeService::GetDinoConfig(int32_t dinoId) const
{
    return configs_(dinoId);
}

std::shared_ptr<const DinoUpgradeConfig> DinoUpgradeService::GetUpgradeConfig(int32_t dinoId,
                                                                              const std::string& upgradeId) const
{
    auto dino = GetDinoConfig(dinoId);
    // The returned pointer shares ownership of the whole dinosaur definition while pointing at one
    // upgrade inside it. The upgrade therefore stays valid for as long as the caller holds the
    // pointer, even if the lookup's source lets the definition go.
    if (const DinoUpgradeConfig* found = dino ? dino->FindUpgrade(upgradeId) : nullptr)
        return std::shared_ptr<const DinoUpgradeConfig>(dino, found);
    // The insertion fails when this pair was reported before, which keeps repeated queries from
    // flooding the log. The memory affects only the message: the definition is searched for again
    // each time, so one that turns up later is found.
    if (!reportedMissing_.emplace(dinoId, upgradeId).second)
        return nullptr;
    engine::Log::Error("Asked for a DinoUpgradeConfig that doesn't exist for " +
                           (dino ? dino->dinossaurName : "the unknown dinosaur " + std::to_string(dinoId)) + " (" +
                           upgradeId + ")",
                       Channel);
    return nullptr;
}

std::optional<UpgradeType> DinoUpgradeService::GetUpgradeType(int32_t dinoId, const std::string& upgradeId) const
{
    auto config = GetUpgradeConfig(dinoId, upgradeId);
    return config ? std::optional<UpgradeType>(config->type) : std::nullopt;
}

std::string DinoUpgradeService::GetNameLocaleKey(int32_t dinoId, const std::string& upgradeId) const
{
    auto config = GetUpgradeConfig(dinoId, upgradeId);
    return config ? config->nameLocaleKey : std::string();
}

std::string DinoUpgradeService::GetDescriptionLocaleKey(int32_t dinoId, const std::string& upgradeId) const
{
    auto config = GetUpgradeConfig(dinoId, upgradeId);
    return config ? config->descriptionLocaleKey : std::string();
}

// Loads each path at most once and shares the sprite between callers. A failed load stays in the
// map as null, so it is neither tried nor logged again while the service lives. The file name
// serves only the error message; the path alone is the key.
std::shared_ptr<engine::ui::Sprite> DinoUpgradeService::LoadImage(const std::string& path,
                                                                  const std::string& fileName) const
{
    auto [it, added] = images_.try_emplace(path);
    if (added)
    {
        it->second = engine::Resources::Load<engine::ui::Sprite>(path);
        if (!it->second)
            engine::Log::Error("Couldn't load image " + fileName + " in path " + path +
                                   ". Are you certain the path is correct?",
                               Channel);
    }
    return it->second;
}

std::shared_ptr<engine::ui::Sprite> DinoUpgradeService::GetIconSprite(int32_t dinoId,
                                                                      const std::string& upgradeId) const
{
    auto config = GetUpgradeConfig(dinoId, upgradeId);
    if (!config)
        return nullptr;
    // The icon path has no test for being empty, unlike the preview path below, so a missing icon
    // is reported as an error by LoadImage.
    return LoadImage(config->GetDnaResearchUpgradeIconPath(), config->upgradeIconImageFileName);
}

std::shared_ptr<engine::ui::Sprite> DinoUpgradeService::GetUpgradePreviewImage(int32_t dinoId,
                                                                               const std::string& upgradeId) const
{
    auto config = GetUpgradeConfig(dinoId, upgradeId);
    if (!config)
        return nullptr;
    std::string path = config->GetPreviewIconResourcesPath();
    // An empty path means the upgrade has no preview, which is a normal case. Returning here keeps
    // it from being logged as a failed load.
    return path.empty() ? nullptr : LoadImage(path, config->upgradePreviewIconImageFileName);
}

std::vector<std::string> DinoUpgradeService::GetAllUpgradeIds(int32_t dinoId) const
{
    std::vector<std::string> ids;
    // An unknown dinosaur gives an empty list and no error, because this asks for the dinosaur's
    // definition directly and not through GetUpgradeConfig.
    if (auto dino = GetDinoConfig(dinoId))
        for (const auto& config : dino->upgradeConfigs)
            ids.push_back(config.upgradeId);
    return ids;
}

} // namespace Cretavale::Upgrades
