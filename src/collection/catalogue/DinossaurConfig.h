#pragma once

#include "balance/BalanceRecords.h"
#include "collection/catalogue/CosmeticConfigs.h"
#include "collection/catalogue/DigsiteFossilConfig.h"
#include "collection/catalogue/DinoUpgradeTypes.h"
#include "collection/inventory/CollectableData.h"
#include "engine/assets/AssetReference.h"
#include "engine/meshes/SkeletonModel.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Cretavale::Catalogue
{

using Inventory::FossilData;
using Inventory::FossilRarity;

enum class DinoFoodType : int32_t
{
    CARNIVORE = 0,
    HERBIVORE = 1,
    OMNIVORE = 2,
};

// The bone material of one rarity.
struct RarityMaterial
{
    FossilRarity rarity = FossilRarity::POOR;
    std::shared_ptr<engine::Material> material;
};

// The facts of the catalogue screen and the skeleton viewer's framing. The texts are locale keys; weight and
// length carry unit tags ("<unit=kg>5000</unit>") for the player's unit system.
struct DinopediaInformation
{
    DinoFoodType foodType = DinoFoodType::HERBIVORE;
    std::string weight;
    std::string length;
    std::string period;
    std::string description;
    float cameraDistance = 10;
    float cameraHeight = 0;
};

// One dinosaur of the catalogue: a configuration asset (type and label "DinossaurConfig", one per dinosaur)
// joined by its name to its balance record of "Dinossaurs.json".
class DinossaurConfig
{
public:
    static constexpr std::string_view AssetTypeName = "DinossaurConfig";
    static constexpr std::string_view AssetTypeFullName = "Cretavale.DinossaurConfig";

    int32_t id = 0;
    std::string icon;                                           // sprite address of the small icon
    std::string image;                                          // sprite address of the card picture
    std::string dinossaurName;                                  // the balance name
    std::string nameString;                                     // locale key of the display name
    std::vector<Expedition::DigsiteFossilConfig> fossilConfigs; // one per bone
    std::vector<DinoUpgradeConfig> upgradeConfigs;
    std::vector<PoseConfig> poseConfigs; // in catalogue order
    std::vector<SkinConfig> skinConfigs; // in catalogue order
    engine::AssetReference PedestalRef;
    engine::AssetReference DisplayRef;
    std::vector<RarityMaterial> rarityMaterials;
    DinopediaInformation dinopediaInformation;
    // Where each bone sits in the skeleton model, which is built from it (one mesh per bone, named after it).
    engine::SkeletonLayout skeleton;

    int32_t ConfigKey() const { return id; }

    // Balance values by the asset's name; a name missing from the (remote) data restores the shipped entries
    // first. Still missing: logged, and zero.
    int expPerFossil() const;
    std::vector<DinossaurBalanceDataUpgrades> upgrades() const;
    int RepeatedFossilMuseumCurrencyReward() const;
    int TimeToRevealInSeconds() const;
    RewardGroup CompletionReward() const;
    RewardGroup RevealReward() const;
    // The balance record, or null (logged) when there is none.
    const DinossaurBalanceData* Balance() const;

    // Gives every bone this dinosaur's id.
    void Init();

    int NumberOfBones() const { return static_cast<int>(fossilConfigs.size()); }
    // The index of a bone in fossilConfigs, or -1.
    int BoneIndex(std::string_view bone) const;
    const engine::BoneLayout* LayoutOf(std::string_view bone) const;
    // The first upgrade, pose or skin with that id; null when there is none.
    const DinoUpgradeConfig* FindUpgrade(std::string_view upgradeId) const;
    const PoseConfig* FindPose(std::string_view poseId) const;
    const SkinConfig* FindSkin(std::string_view skinId) const;
    // The material of a rarity; null when the list has none.
    std::shared_ptr<engine::Material> MaterialOf(FossilRarity rarity) const;

    // Income per minute at the current pedestal level.
    int GetCurrentIncome() const;
    // Income at the current pedestal level as if these fossils were revealed too.
    int GetPreviewIncomeWithAdditionalFossils(std::span<const std::shared_ptr<FossilData>> fossils) const;
    // Income per minute: each bone's share of softCurrencyPerMinute times its rarity's multiplier, plus the
    // cosmetic bonuses, times the pedestal multiplier of `level`, rounded down. A bone counts once, at its best
    // rarity among the revealed fossils and the additional ones.
    int GetDinoIncome(int level, std::span<const std::shared_ptr<FossilData>> additionalFossils = {}) const;

    // "DinoDietTypeCarnLocaleKey", "DinoDietTypeHerbLocaleKey", "DinoDietTypeOmniLocaleKey"; "" otherwise.
    std::string GetDinossaurDietLocalizationKey() const;
};

// Reads a dinosaur configuration asset; throws on a malformed one (no id or name, no bones, a bone twice, a
// bad skeleton layout or material, an upgrade, pose or skin id twice, a pose moving a bone the skeleton lacks).
// The rvalue one takes the tree apart (strings and pose bones moved out); the asset load reads that way.
void from_json(const nlohmann::json& json, DinossaurConfig& config);
void from_json(nlohmann::json&& json, DinossaurConfig& config);

} // namespace Cretavale::Catalogue
