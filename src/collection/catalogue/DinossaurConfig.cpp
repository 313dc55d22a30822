/*
 * Reads a dinosaur's configuration from JSON, checks it, and works out its rewards and income.
 * Reading takes the tree apart, with a reader for each kind of part, and throws on a repeated
 * bone, upgrade, pose or skin. Rewards, times and base income are not in the asset: they are
 * looked up in GameBalanceManager on each call, with dinossaurName as the key that joins the two.
 * Income also draws on the inventory and on the pedestal, pose and skin services, and does without
 * those that are not registered.
 */
#include "collection/catalogue/DinossaurConfig.h"

#include "balance/GameBalanceManager.h"
#include "collection/catalogue/DinoIncomeSources.h"
#include "collection/catalogue/JsonTaking.h"
#include "collection/inventory/InventoryService.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "localization/LocalizationUtils.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <nlohmann/json.hpp>

namespace Cretavale::Catalogue
{

using QuillGames::TolmarLocalization::TextKey;
using ServiceLocator::GameServices;
using namespace JsonTaking;

namespace
{
constexpr const char* Channel = "catalogue";

// Takes a number or a name. The range check treats NONE as the highest value, and the names tried
// are the four listed in the loop, so a new rarity needs both places looked at.
FossilRarity ReadRarity(const nlohmann::json& json)
{
    if (json.is_number_integer())
    {
        int value = json.get<int>();
        if (value < 0 || value > static_cast<int>(FossilRarity::NONE))
            throw std::runtime_error("unknown rarity " + std::to_string(value));
        return static_cast<FossilRarity>(value);
    }
    const std::string name = json.get<std::string>();
    for (auto rarity : {FossilRarity::POOR, FossilRarity::AVERAGE, FossilRarity::SUPERB, FossilRarity::NONE})
        if (name == Inventory::ToString(rarity))
            return rarity;
    throw std::runtime_error("unknown rarity \"" + name + "\"");
}

DinoFoodType ReadFoodType(const nlohmann::json& json)
{
    if (json.is_number_integer())
        return static_cast<DinoFoodType>(json.get<int>());
    const std::string name = json.get<std::string>();
    if (name == "CARNIVORE")
        return DinoFoodType::CARNIVORE;
    if (name == "HERBIVORE")
        return DinoFoodType::HERBIVORE;
    if (name == "OMNIVORE")
        return DinoFoodType::OMNIVORE;
    throw std::runtime_error("unknown food type \"" + name + "\"");
}

// The best rarity each bone of the config reaches among `fossils` (-1: none), indexed like fossilConfigs.
void BestPerBone(const DinossaurConfig& config, const FossilData& fossil, std::vector<int>& best)
{
    if (!fossil.Fossil())
        return;
    // A fossil whose bone this dinosaur does not list is skipped, so it cannot write outside
    // `best`.
    int index = config.BoneIndex(*fossil.Fossil());
    if (index < 0)
        return;
    // Comparing as integers relies on a better rarity having a higher enum value. Since the larger
    // one is kept, duplicates of a bone never add up, and the order of the fossils does not
    // matter.
    best[static_cast<size_t>(index)] = std::max(best[static_cast<size_t>(index)], static_cast<int>(fossil.Rarity()));
}

std::shared_ptr<Inventory::InventoryService> Inventory()
{
    return GameServices::GetService<Inventory::InventoryService>();
}
} // namespace

namespace
{
// Keys that are absent leave usable values: the camera then stands at distance 10 and height 0,
// and foodType keeps what `info` already holds.
void TakeDinopedia(nlohmann::json& json, DinopediaInformation& info)
{
    if (const auto* foodType = Member(json, "foodType"))
        info.foodType = ReadFoodType(*foodType);
    info.weight = TakeString(json, "weightLocaleKey");
    info.length = TakeString(json, "lengthLocaleKey");
    info.period = TakeString(json, "periodLocaleKey");
    info.description = TakeString(json, "descriptionLocaleKey");
    info.cameraDistance = json.value("cameraDistance", 10.0f);
    info.cameraHeight = json.value("cameraHeight", 0.0f);
}
} // namespace

void from_json(const nlohmann::json& json, DinossaurConfig& config)
{
    // The rvalue reader moves strings out of its tree, so it works on a copy and the caller's JSON
    // stays whole.
    nlohmann::json copy = json;
    from_json(std::move(copy), config);
}

void from_json(nlohmann::json&& json, DinossaurConfig& config)
{
    config.id = json.at("id").get<int32_t>();
    config.dinossaurName = TakeRequiredString(json, "dinossaurName");
    if (config.id <= 0 || config.dinossaurName.empty())
        throw std::runtime_error("a dinosaur configuration needs a positive id and a name");
    // An alias for the error messages below; dinossaurName is not assigned again while it is in
    // use.
    const std::string& name = config.dinossaurName;
    config.nameString = TakeString(json, "nameLocaleKey");
    config.icon = TakeString(json, "icon");
    config.image = TakeString(json, "image");
    config.fossilConfigs = TakeList<Expedition::DigsiteFossilConfig>(json.at("fossilConfigs"));
    if (config.fossilConfigs.empty())
        throw std::runtime_error("the dinosaur " + name + " has no bones");
    // Bones are found by name in BoneIndex, which returns the first match, so a second bone of the
    // same name could never be reached and would still take a share of the income.
    for (size_t i = 0; i < config.fossilConfigs.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (config.fossilConfigs[i].name == config.fossilConfigs[j].name)
                throw std::runtime_error("the dinosaur " + name + " lists the bone " + config.fossilConfigs[i].name +
                                         " twice");
    if (auto* upgrades = Member(json, "upgradeConfigs"))
        config.upgradeConfigs = TakeList<DinoUpgradeConfig>(*upgrades);
    if (const auto* pedestal = Member(json, "PedestalRef"))
        config.PedestalRef = pedestal->get<engine::AssetReference>();
    if (const auto* display = Member(json, "DisplayRef"))
        config.DisplayRef = display->get<engine::AssetReference>();
    config.rarityMaterials.clear();
    if (const auto* materials = Member(json, "rarityMaterials"))
    {
        config.rarityMaterials.reserve(materials->size());
        for (const auto& entry : *materials)
        {
            RarityMaterial material;
            material.rarity = ReadRarity(entry.at("rarity"));
            material.material = ReadMaterial(entry.at("material"));
            config.rarityMaterials.push_back(std::move(material));
        }
    }
    if (auto* dinopedia = Member(json, "dinopediaInformation"))
    {
        // Filled apart and moved in when complete, so values from an earlier reading do not
        // survive in it.
        DinopediaInformation info;
        TakeDinopedia(*dinopedia, info);
        config.dinopediaInformation = std::move(info);
    }
    // Has to be read before the poses, since ReadPoseConfig copies this skeleton as the base of
    // each one.
    if (const auto* skeleton = Member(json, "skeleton"))
        config.skeleton = skeleton->get<engine::SkeletonLayout>();

    config.poseConfigs.clear();
    if (auto* poses = Member(json, "poseConfigs"))
    {
        config.poseConfigs.reserve(poses->size());
        for (auto& entry : *poses)
        {
            PoseConfig pose = ReadPoseConfig(std::move(entry), config.skeleton);
            pose.dinoId = config.id;
            config.poseConfigs.push_back(std::move(pose));
        }
    }
    if (auto* skins = Member(json, "skinConfigs"))
        config.skinConfigs = TakeList<SkinConfig>(*skins);
    else
        config.skinConfigs.clear();
    // Skins are read through the general list reader, which knows nothing of the dinosaur, so the
    // id is put in afterwards.
    for (auto& skin : config.skinConfigs)
        skin.dinoId = config.id;
    // Compares each entry with those before it and throws on the first repeat. Find functions stop
    // at the first match, so a repeated id would hide the later entry.
    auto unique = [&name](const auto& list, auto idOf, const char* what)
    {
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (idOf(list[i]) == idOf(list[j]))
                    throw std::runtime_error("the dinosaur " + name + " lists the " + what + " " + idOf(list[i]) +
                                             " twice");
    };
    unique(
        config.upgradeConfigs, [](const DinoUpgradeConfig& c) { return c.upgradeId; }, "upgrade");
    unique(
        config.poseConfigs, [](const PoseConfig& c) { return c.poseId; }, "pose");
    unique(
        config.skinConfigs, [](const SkinConfig& c) { return c.skinId; }, "skin");
}

// Returns a pointer into the balance manager's records, or null when the name is unknown even
// after the defaults are restored. Use it at once and do not store it, because a later change of
// the records can invalidate it.
const DinossaurBalanceData* DinossaurConfig::Balance() const
{
    const auto& records = GameBalanceManager::DinossaurBalanceData();
    auto found = records.find(dinossaurName);
    if (found != records.end())
        return &found->second;
    // A remote array without this dinosaur: the shipped entries come back first.
    GameBalanceManager::ReturnToDefaultDinosaursRemoteConfig();
    // Looked up afresh, because restoring the defaults may have changed the table and made the
    // earlier iterator useless.
    const auto& again = GameBalanceManager::DinossaurBalanceData();
    found = again.find(dinossaurName);
    if (found != again.end())
        return &found->second;
    engine::Log::Error("[DinossaurConfig] The dinosaur " + dinossaurName + " has no balance record", Channel);
    return nullptr;
}

// This getter and the four after it ask for the record on each call, so a changed balance shows
// without reloading the asset. Without a record they give 0 or an empty value and do not throw.
int DinossaurConfig::expPerFossil() const
{
    const auto* balance = Balance();
    return balance ? balance->expPerNewFossil : 0;
}

std::vector<DinossaurBalanceDataUpgrades> DinossaurConfig::upgrades() const
{
    const auto* balance = Balance();
    return balance ? balance->upgrades : std::vector<DinossaurBalanceDataUpgrades>{};
}

int DinossaurConfig::RepeatedFossilMuseumCurrencyReward() const
{
    const auto* balance = Balance();
    return balance ? balance->museumCurrencyOnRepeated : 0;
}

int DinossaurConfig::TimeToRevealInSeconds() const
{
    const auto* balance = Balance();
    return balance ? balance->labAnalysisTimeInSeconds : 0;
}

RewardGroup DinossaurConfig::CompletionReward() const
{
    const auto* balance = Balance();
    return balance ? balance->completionReward : RewardGroup{};
}

RewardGroup DinossaurConfig::RevealReward() const
{
    const auto* balance = Balance();
    return balance ? balance->revealReward : RewardGroup{};
}

// Reading the JSON gives poses and skins their dinosaur id, but not the bones: a freshly read bone
// has DinoId 0 until this has run. Running it again does no harm.
void DinossaurConfig::Init()
{
    for (auto& bone : fossilConfigs)
        bone.Init(id);
}

// The position also serves as the index into the per-bone list in GetDinoIncome, so both must
// follow the order of fossilConfigs.
int DinossaurConfig::BoneIndex(std::string_view bone) const
{
    for (size_t i = 0; i < fossilConfigs.size(); ++i)
        if (fossilConfigs[i].name == bone)
            return static_cast<int>(i);
    return -1;
}

// Searches the dinosaur's own skeleton, not one changed by a pose. The pointer leads into the bone
// list and is good only while that list stays unchanged.
const engine::BoneLayout* DinossaurConfig::LayoutOf(std::string_view bone) const
{
    for (const auto& entry : skeleton.bones)
        if (entry.name == bone)
            return &entry;
    return nullptr;
}

// Null means the dinosaur does not offer the upgrade. As in FindPose and FindSkin, the result
// points into the config's own list, so the config has to outlive it.
const DinoUpgradeConfig* DinossaurConfig::FindUpgrade(std::string_view upgradeId) const
{
    for (const auto& entry : upgradeConfigs)
        if (entry.upgradeId == upgradeId)
            return &entry;
    return nullptr;
}

const PoseConfig* DinossaurConfig::FindPose(std::string_view poseId) const
{
    for (const auto& entry : poseConfigs)
        if (entry.poseId == poseId)
            return &entry;
    return nullptr;
}

const SkinConfig* DinossaurConfig::FindSkin(std::string_view skinId) const
{
    for (const auto& entry : skinConfigs)
        if (entry.skinId == skinId)
            return &entry;
    return nullptr;
}

// Null when the asset gives no material for the rarity. Rarities are not checked for repeats on
// reading; the first entry wins.
std::shared_ptr<engine::Material> DinossaurConfig::MaterialOf(FossilRarity rarity) const
{
    for (const auto& entry : rarityMaterials)
        if (entry.rarity == rarity)
            return entry.material;
    return nullptr;
}

int DinossaurConfig::GetCurrentIncome() const
{
    auto pedestal = GameServices::GetService<IPedestalService>();
    return GetDinoIncome(pedestal ? pedestal->GetCurrentPedestalLevel(id) : 0);
}

// Nothing is added to the inventory: the given fossils count for this one calculation. One that
// does not beat the rarity already owned for its bone leaves the income as it is.
int DinossaurConfig::GetPreviewIncomeWithAdditionalFossils(std::span<const std::shared_ptr<FossilData>> fossils) const
{
    auto pedestal = GameServices::GetService<IPedestalService>();
    return GetDinoIncome(pedestal ? pedestal->GetCurrentPedestalLevel(id) : 0, fossils);
}

// Each bone adds an equal share of the base income, scaled by its best rarity; then come the
// cosmetic bonuses, and last the pedestal's factor. The level is a parameter so that the income at
// a level other than the current one can be asked for.
int DinossaurConfig::GetDinoIncome(int level, std::span<const std::shared_ptr<FossilData>> additionalFossils) const
{
    auto inventory = Inventory();
    const auto& records = GameBalanceManager::DinossaurBalanceData();
    auto found = records.find(dinossaurName);
    const DinossaurBalanceData* balance = found != records.end() ? &found->second : Balance();
    if (!balance)
    {
        // Listing the names that do have records shows at once whether the dinosaur's name is
        // spelled differently in the balance data.
        std::string keys;
        for (const auto& [key, record] : GameBalanceManager::DinossaurBalanceData())
            keys += (keys.empty() ? "" : ",\n") + key;
        int count = inventory ? inventory->GetOwnedFossilsCount(true, false, id) : 0;
        engine::Log::Error("[DinossaurConfig] GetDinossaurIncome: Error trying to access dinosaur " + dinossaurName +
                               " in DinossaurBalanceData.Keys:\n" + keys +
                               "\nand GetFossils.Length of: " + std::to_string(count),
                           Channel);
        return 0;
    }
    // The share below divides by the number of bones.
    if (fossilConfigs.empty())
        return 0;

    // Starts at -1 because 0 is a valid rarity and has to count as an owned bone.
    std::vector<int> best(fossilConfigs.size(), -1);
    if (inventory)
        inventory->ForEachFossil(id,
                                 [&](const FossilData& fossil)
                                 {
                                     // Owned fossils count once revealed, while the additional
                                     // ones below count whether revealed or not.
                                     if (fossil.Revealed())
                                         BestPerBone(*this, fossil, best);
                                 });
    for (const auto& fossil : additionalFossils)
        if (fossil)
            BestPerBone(*this, *fossil, best);

    const GameConstantsBalance constants = GameBalanceManager::GameConstants();
    // With 120 per minute and 4 bones the share is 30. Two owned bones with multipliers 1 and 1.5
    // give 30 + 45 = 75; a pose bonus of 5 makes 80, and a pedestal factor of 1.5 makes 120.
    const double share =
        static_cast<double>(balance->softCurrencyPerMinute) / static_cast<double>(fossilConfigs.size());
    double income = 0;
    for (int rarity : best)
        if (rarity >= 0)
            income += static_cast<double>(constants.FossilRarityMultiplier(rarity)) * share;

    // Added before the pedestal's factor, so the bonuses are multiplied too. They do not depend on
    // the bones: a dinosaur with none owned still earns them.
    if (auto pose = GameServices::GetService<IPoseService>(); pose && pose->IsFeatureAvailable(id))
        income += pose->GetFirstCosmeticIncomeBonus(id);
    if (auto skin = GameServices::GetService<ISkinService>(); skin && skin->IsFeatureAvailable(id))
        income += skin->GetFirstCosmeticIncomeBonus(id);
    if (auto pedestal = GameServices::GetService<IPedestalService>())
        income *= static_cast<double>(pedestal->GetIncomeMultiplier(id, level));
    // A hair below a whole number must not lose a coin to floating point (0.75 * 100 / 3 * 3).
    return static_cast<int>(std::floor(income + 1e-9));
}

std::string DinossaurConfig::GetDinossaurDietLocalizationKey() const
{
    switch (dinopediaInformation.foodType)
    {
    case DinoFoodType::CARNIVORE:
        return TextKey("DinoDietTypeCarnLocaleKey");
    case DinoFoodType::HERBIVORE:
        return TextKey("DinoDietTypeHerbLocaleKey");
    case DinoFoodType::OMNIVORE:
        return TextKey("DinoDietTypeOmniLocaleKey");
    }
    // A value outside the three kinds has no text, so the key is empty.
    return "";
}

} // namespace Cretavale::Catalogue

namespace Cretavale::Expedition
{
void from_json(const nlohmann::json& json, DigsiteFossilConfig& config)
{
    nlohmann::json copy = json;
    from_json(std::move(copy), config);
}

void from_json(nlohmann::json&& json, DigsiteFossilConfig& config)
{
    using namespace Catalogue::JsonTaking;
    config.name = TakeRequiredString(json, "name");
    if (config.name.empty())
        throw std::runtime_error("a bone without a name");
    config.nameLocaleKey = TakeString(json, "nameLocaleKey");
    // Without this key PrefabRef is left as it was, which is empty for a new bone.
    if (const auto* prefab = Member(json, "PrefabRef"))
        config.PrefabRef = prefab->get<engine::AssetReference>();
}
} // namespace Cretavale::Expedition

namespace Cretavale::Catalogue
{
void from_json(nlohmann::json&& json, DinoUpgradeConfig& config)
{
    config.upgradeId = TakeRequiredString(json, "upgradeId");
    const auto& type = json.at("type");
    if (type.is_number_integer())
        config.type = static_cast<UpgradeType>(type.get<int>());
    else
    {
        // These spellings must match ToString below, which also supplies the folder name of the
        // preview images.
        static const std::pair<const char*, UpgradeType> names[] = {{"Pedestal", UpgradeType::Pedestal},
                                                                    {"ChanceModifier", UpgradeType::ChanceModifier},
                                                                    {"PoseFeature", UpgradeType::PoseFeature},
                                                                    {"SkinFeature", UpgradeType::SkinFeature}};
        const std::string text = type.get<std::string>();
        bool known = false;
        for (const auto& [name, value] : names)
            if (text == name)
            {
                config.type = value;
                known = true;
            }
        if (!known)
            throw std::runtime_error("unknown upgrade type \"" + text + "\"");
    }
    config.upgradeIconImageFileName = TakeString(json, "upgradeIconImageFileName");
    config.nameLocaleKey = TakeString(json, "nameLocaleKey");
    config.descriptionLocaleKey = TakeString(json, "descriptionLocaleKey");
    config.upgradePreviewIconImageFileName = TakeString(json, "upgradePreviewIconImageFileName");
    config.poseToUnlockWhenPurchased = TakeString(json, "poseToUnlockWhenPurchased");
    config.skinToUnlockWhenPurchased = TakeString(json, "skinToUnlockWhenPurchased");
}

void from_json(const nlohmann::json& json, DinoUpgradeConfig& config)
{
    nlohmann::json copy = json;
    from_json(std::move(copy), config);
}

const char* ToString(UpgradeType type)
{
    switch (type)
    {
    case UpgradeType::Pedestal:
        return "Pedestal";
    case UpgradeType::ChanceModifier:
        return "ChanceModifier";
    case UpgradeType::PoseFeature:
        return "PoseFeature";
    case UpgradeType::SkinFeature:
        return "SkinFeature";
    }
    return "Unknown";
}

std::string DinoUpgradeConfig::GetDnaResearchUpgradeIconPath() const
{
    return "UpgradeIcons/ResearchTimeline/" + upgradeIconImageFileName;
}

// A chance modifier gets no path even when its asset names a preview image. A pedestal with the
// file name "stone" gives "UpgradeIcons/UpgradePreview/Pedestal/stone".
std::string DinoUpgradeConfig::GetPreviewIconResourcesPath() const
{
    if (!HasPreviewIcon() || type == UpgradeType::ChanceModifier)
        return "";
    return std::string("UpgradeIcons/UpgradePreview/") + ToString(type) + "/" + upgradePreviewIconImageFileName;
}

std::string DinoUpgradeConfig::GetLocaleKeyWithLevel(const std::string& localeKey) const
{
    size_t zero = upgradeId.find('0');
    size_t level = localeKey.find("Level");
    if (zero == std::string::npos || level == std::string::npos)
        return localeKey;
    // The number ends before a second '0': "chance02" gives "2", and "chance010" gives "1".
    size_t end = upgradeId.find('0', zero + 1);
    std::string number = upgradeId.substr(zero + 1, end == std::string::npos ? std::string::npos : end - zero - 1);
    std::string key = localeKey;
    // The 5 is the length of "Level". In "BetterChancesLevelLocaleKey" the word starts at 13, so
    // the number goes in at 18.
    key.insert(level + 5, number);
    return key;
}

void DinoUpgradeConfig::SetUpgradeLocaleKeys()
{
    if (type != UpgradeType::ChanceModifier)
        return;
    // Both keys are built from fixed texts and not from their present values, so running this
    // twice does not insert the level twice.
    nameLocaleKey = GetLocaleKeyWithLevel("BetterChancesLevelLocaleKey");
    descriptionLocaleKey = GetLocaleKeyWithLevel("BetterChancesLevelDescriptionLocaleKey");
}
} // namespace Cretavale::Catalogue
