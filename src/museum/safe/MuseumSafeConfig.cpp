/*
 * Turns the safe's remote JSON into a settings struct and falls back to zeros, with an error
 * logged, when there is no value.
 */
#include "museum/safe/MuseumSafeConfig.h"

#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "services/remote-config/IRemoteConfig.h"

namespace Cretavale::Museum
{

// The JSON library finds this by the struct's namespace. A missing field reads 0, but one that is
// present with a non-numeric type throws.
void from_json(const nlohmann::json& json, MuseumSafeConfig& config)
{
    config.CollectCooldown = json.value("CollectCooldown", 0);
    config.UpdateAmountInterval = json.value("UpdateAmountInterval", 0);
    config.MinimumOnboardingSCAmount = json.value("MinimumOnboardingSCAmount", 0);
}

MuseumSafeConfig MuseumSafeConfig::Read()
{
    auto remote = ServiceLocator::GameServices::GetService<QuillGames::IRemoteConfig>();
    std::optional<MuseumSafeConfig> config;
    if (remote)
        config = remote->GetValue<MuseumSafeConfig>(Key);
    if (!config)
    {
        engine::Log::Error(std::string("The remote value ") + Key + " has no value; the safe's settings read 0",
                           "MuseumSafe");
        // Zeros mean no cooldown and no guided minimum.
        return {};
    }
    return *config;
}

} // namespace Cretavale::Museum
