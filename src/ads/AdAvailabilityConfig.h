#pragma once

#include <nlohmann/json_fwd.hpp>

namespace QuillGames::MaxMediator
{

// The interstitial pauses of the remote configuration, in seconds.
struct AdAvailabilityConfig
{
    static constexpr const char* REMOTE_CONFIG_LABEL = "AdAvailabilityConfig";

    // Between two interstitial impressions.
    float InterstitialCooldown = 60;
    // After a rewarded ad paid out.
    float InterstitialCooldownAfterRewardedWatched = 180;
    // After a rewarded ad was offered with an ad to show.
    float InterstitialCooldownAfterRewardedOffer = 0;
};

// Missing fields keep their defaults; a negative value reads as 0.
void from_json(const nlohmann::json& json, AdAvailabilityConfig& config);

} // namespace QuillGames::MaxMediator
