/*
 * Loads the cosmetics config once and answers lookups by dinosaur and part key. The derived
 * service calls an initializer before it relies on the config; until then each lookup finds an
 * empty one. Both initializers honour the same flag, so the first config set stays for the
 * object's life.
 */
#include "collection/cosmetics/DinoCosmeticsService.h"

#include "collection/catalogue/CosmeticConfigs.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "services/remote-config/IRemoteConfig.h"

namespace Cretavale::Cosmetics
{

void DinoCosmeticsService::InitializeCosmeticsConfig(std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig)
{
    if (configRead_)
        return;
    if (!remoteConfig)
        remoteConfig = ServiceLocator::GameServices::GetService<QuillGames::IRemoteConfig>();
    std::optional<CosmeticsConfig> read =
        remoteConfig ? remoteConfig->GetValue<CosmeticsConfig>(CosmeticsConfig::Key) : std::nullopt;
    if (!read)
        engine::Log::Error("[DinoCosmeticsService] The remote value \"DinoCosmetics\" has no record; no cosmetic "
                           "is unlocked by parts and none adds income",
                           "cosmetics");
    // The empty substitute also counts as read, so a missing record is reported once and not
    // looked up again.
    InitializeCosmeticsConfig(read.value_or(CosmeticsConfig{}));
}

void DinoCosmeticsService::InitializeCosmeticsConfig(CosmeticsConfig config)
{
    if (configRead_)
        return;
    cosmeticsConfig = std::move(config);
    configRead_ = true;
}

// The pointer refers into cosmeticsConfig and is valid as long as this service.
const DinoCosmeticsConfig* DinoCosmeticsService::EntryOf(int32_t dinoId) const
{
    auto found = cosmeticsConfig.CosmeticsConfigPerDinoDict.find(dinoId);
    return found == cosmeticsConfig.CosmeticsConfigPerDinoDict.end() ? nullptr : &found->second;
}

bool DinoCosmeticsService::TryGetPartsNeededToAcquireCosmetic(int32_t dinoId, const std::string& cosmeticId,
                                                              int& partsRequired) const
{
    // Callers must go by the returned bool, not by this 0: a registered cosmetic may itself
    // require 0 parts.
    partsRequired = 0;
    const DinoCosmeticsConfig* entry = EntryOf(dinoId);
    std::optional<std::string> key = Catalogue::CosmeticPartKey(cosmeticId);
    if (entry && key)
    {
        auto found = entry->CosmeticToPartsRequiredDict.find(*key);
        if (found != entry->CosmeticToPartsRequiredDict.end())
        {
            partsRequired = found->second;
            return true;
        }
    }
    engine::Log::Error("ERROR! Part " + cosmeticId + " is not registered in the config json", "cosmetics");
    return false;
}

} // namespace Cretavale::Cosmetics
