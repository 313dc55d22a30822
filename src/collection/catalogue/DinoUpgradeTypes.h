#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Cretavale::Catalogue
{

// The kinds of dinosaur upgrades the DNA research timeline sells.
enum class UpgradeType : int32_t
{
    Pedestal = 0,
    ChanceModifier = 1,
    PoseFeature = 2,
    SkinFeature = 3,
};

// One upgrade a dinosaur offers, as its configuration lists it.
struct DinoUpgradeConfig
{
    std::string upgradeId; // unique within the dinosaur
    UpgradeType type = UpgradeType::Pedestal;
    std::string upgradeIconImageFileName;
    std::string nameLocaleKey;
    std::string descriptionLocaleKey;
    std::string upgradePreviewIconImageFileName; // empty: no preview image
};

// {"upgradeId", "type": "Pedestal"|"ChanceModifier"|"PoseFeature"|"SkinFeature" or its number, ...}.
void from_json(const nlohmann::json& json, DinoUpgradeConfig& config);

} // namespace Cretavale::Catalogue
