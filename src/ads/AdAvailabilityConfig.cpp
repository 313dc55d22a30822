/*
 * Reads the interstitial pauses over the values the config already holds, so a partial document
 * changes only the fields it gives as numbers.
 */
#include "ads/AdAvailabilityConfig.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace QuillGames::MaxMediator
{

void from_json(const nlohmann::json& json, AdAvailabilityConfig& config)
{
    auto read = [&json](const char* name, float fallback)
    {
        auto it = json.find(name);
        if (it == json.end() || !it->is_number())
            return fallback;
        // For example, 90 stays 90 and -5 becomes 0, while a quoted "90" is no number and leaves
        // the field unchanged.
        return std::max(0.0f, it->get<float>());
    };
    config.InterstitialCooldown = read("InterstitialCooldown", config.InterstitialCooldown);
    config.InterstitialCooldownAfterRewardedWatched =
        read("InterstitialCooldownAfterRewardedWatched", config.InterstitialCooldownAfterRewardedWatched);
    config.InterstitialCooldownAfterRewardedOffer =
        read("InterstitialCooldownAfterRewardedOffer", config.InterstitialCooldownAfterRewardedOffer);
}

} // namespace QuillGames::MaxMediator
