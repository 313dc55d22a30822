#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace Cretavale::Museum
{

// The safe's settings, remote value "MuseumSafe". A field missing from the text reads 0.
struct MuseumSafeConfig
{
    static constexpr const char* Key = "MuseumSafe";

    // Seconds after a collect during which the safe's collect buttons stay off.
    int32_t CollectCooldown = 0;
    // Seconds between two online gathers of the vault.
    int32_t UpdateAmountInterval = 0;
    // The least soft currency the guided first collect shows and pays.
    int32_t MinimumOnboardingSCAmount = 0;

    // The shipped value, else the remote default's, else all 0 (logged).
    static MuseumSafeConfig Read();
};

void from_json(const nlohmann::json& json, MuseumSafeConfig& config);

} // namespace Cretavale::Museum
