#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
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

// The name of a kind ("Pedestal", ...), as the assets and the icon folders write it.
const char* ToString(UpgradeType type);

// One upgrade a dinosaur offers, as its configuration lists it.
//
// Id conventions the code relies on: a pedestal upgrade is "pedestal" and two digits, the pedestal level it stands
// for ("pedestal01"); a chance-modifier upgrade's id holds a '0', and the text after it is its level in the locale
// keys ("chance02": level 2).
struct DinoUpgradeConfig
{
    std::string upgradeId; // unique within the dinosaur
    UpgradeType type = UpgradeType::Pedestal;
    std::string upgradeIconImageFileName;
    std::string nameLocaleKey;
    std::string descriptionLocaleKey;
    std::string upgradePreviewIconImageFileName; // empty: no preview image
    std::string poseToUnlockWhenPurchased;       // PoseFeature: the pose id it unlocks
    std::string skinToUnlockWhenPurchased;       // SkinFeature: the skin id it unlocks

    bool HasPreviewIcon() const { return !upgradePreviewIconImageFileName.empty(); }
    // "UpgradeIcons/ResearchTimeline/" + the icon's file name: the resource of the research timeline's icon.
    std::string GetDnaResearchUpgradeIconPath() const;
    // The preview image's resource: "UpgradeIcons/UpgradePreview/<kind>/" + its file name, for pedestals, poses and
    // skins; empty without a preview or for another kind.
    std::string GetPreviewIconResourcesPath() const;
    // `localeKey` with the id's level (the text after its first '0', up to the next '0') put in right after the
    // first "Level": "BetterChancesLevelLocaleKey" of "chance02" is "BetterChancesLevel2LocaleKey". Unchanged
    // without a '0' in the id or a "Level" in the key.
    std::string GetLocaleKeyWithLevel(const std::string& localeKey) const;
    // The editor's tool: a chance modifier's name and description keys from its level; other kinds keep theirs.
    void SetUpgradeLocaleKeys();
};

// {"upgradeId", "type": "Pedestal"|"ChanceModifier"|"PoseFeature"|"SkinFeature" or its number, ...}. The rvalue
// one moves the strings out.
void from_json(const nlohmann::json& json, DinoUpgradeConfig& config);
void from_json(nlohmann::json&& json, DinoUpgradeConfig& config);

} // namespace Cretavale::Catalogue
