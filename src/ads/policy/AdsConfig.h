#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace Cretavale
{

// When the game lets an interstitial interrupt the player: remote configuration "AdsConfig".
struct AdsConfig
{
    static constexpr const char* RemoteConfigKey = "AdsConfig";

    // Interstitials stay off while the session number is not above this.
    int32_t InterstitialFreeGameSessions = 2;
    // ... while the player owns fewer revealed fossils.
    int32_t MinimumAcquiredFossilsForInterstitials = 10;
    // ... until the session has lasted longer than this many seconds.
    int32_t InterstitialCoolDownForSessionStart = 180;
};

// Missing or non-integer fields keep their defaults.
void from_json(const nlohmann::json& json, AdsConfig& config);

} // namespace Cretavale
