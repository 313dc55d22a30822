/*
 * Describes a digsite by id, name key, theme and default block, and looks up everything else when
 * it is asked for. The factories fill just those four fields, from the shipped content table or
 * from a visit. The balance getters go through Balance() with expeditionId, so a config holds no
 * balance numbers of its own that could grow stale. When the balance has no entry, they answer
 * with zeros or empty lists instead of failing.
 */
#include "digsite/expedition/ExpeditionConfig.h"

#include "balance/ContentNames.h"
#include "balance/GameBalanceManager.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "digsite/expedition/visit/BlockTemplates.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "localization/LocalizationUtils.h"
#include "progression/levels/LevelInfosService.h"

#include <algorithm>
#include <array>

namespace Cretavale::Expedition
{

using QuillGames::TolmarLocalization::TextKey;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* kChannel = "expedition";

// The locale keys of the shipped digsites' names, by content key.
std::string NameKeyOf(std::string_view key)
{
    // The array size has to equal the number of entries. Spare places would hold an empty key with
    // a null name, and an empty content key would then match one and build a string from null.
    static const std::array<std::pair<std::string_view, const char*>, 14> keys = {{
        {"MorrisonValley", TextKey("MorrisonValleyNameLocaleKey")},
        {"FlamingCliffs", TextKey("FlamingCliffsNameLocaleKey")},
        {"HellCreek", TextKey("HellCreekNameLocaleKey")},
        {"KemKem", TextKey("KemKemNameLocaleKey")},
        {"MountKirkpatrick", TextKey("MountKirkpatrickNameLocaleKey")},
        {"BernissartMine", TextKey("BernissartMineNameLocaleKey")},
        {"Solnhofen", TextKey("SolnhofenNameLocaleKey")},
        {"Dashanpu", TextKey("DashanpuNameLocaleKey")},
        {"Lourinha", TextKey("LourinhaNameLocaleKey")},
        {"Nemegt", TextKey("NemegtNameLocaleKey")},
        {"Yixian", TextKey("YixianNameLocaleKey")},
        {"DinosaurPark", TextKey("DinosaurParkNameLocaleKey")},
        {"Tendaguru", TextKey("TendaguruNameLocaleKey")},
        {"Ischigualasto", TextKey("IschigualastoNameLocaleKey")},
    }};
    for (const auto& [contentKey, localeKey] : keys)
        if (contentKey == key)
            return localeKey;
    // An unlisted key follows the same pattern as the table: "Foo" gives "FooNameLocaleKey".
    return std::string(key) + "NameLocaleKey";
}

ExpeditionConfig FromContent(const ContentNames::Digsite& digsite)
{
    ExpeditionConfig config;
    config.expeditionId = digsite.id;
    config.expeditionName = NameKeyOf(digsite.key);
    // Converted by number, so the two theme enums must keep equal values; reordering one of them
    // would silently give digsites the wrong theme.
    config.theme = static_cast<ExpeditionTheme>(static_cast<int>(digsite.theme));
    // Needs the theme set above, since the default block is chosen from it.
    config.defaultBlock = std::string(DefaultBlockForTheme(config.theme));
    return config;
}
} // namespace

std::vector<ExpeditionConfig> ExpeditionConfig::Shipped()
{
    std::vector<ExpeditionConfig> configs;
    for (const auto& digsite : ContentNames::Digsites)
        configs.push_back(FromContent(digsite));
    return configs;
}

std::optional<ExpeditionConfig> ExpeditionConfig::ShippedById(int32_t expeditionId)
{
    for (const auto& digsite : ContentNames::Digsites)
        if (digsite.id == expeditionId)
            return FromContent(digsite);
    // An id outside the shipped table gives no config, so callers have to check before using the
    // result.
    return std::nullopt;
}

// Needs no table lookup, so it also works for a visit to a digsite that is not in the shipped
// content.
ExpeditionConfig ExpeditionConfig::OfVisit(const ExpeditionData& visit)
{
    ExpeditionConfig config;
    config.expeditionId = visit.expeditionId;
    config.expeditionName = visit.expeditionName;
    config.defaultBlock = visit.defaultBlock;
    config.theme = visit.theme;
    return config;
}

std::string ExpeditionConfig::ThemeNameKey(ExpeditionTheme theme)
{
    switch (theme)
    {
    case ExpeditionTheme::FOREST:
        return TextKey("ExpeditionThemeForestLocaleKey");
    case ExpeditionTheme::DESERT:
        return TextKey("ExpeditionThemeDesertLocaleKey");
    case ExpeditionTheme::SNOW:
        return TextKey("ExpeditionThemeSnowLocaleKey");
    case ExpeditionTheme::CAVE:
        return TextKey("ExpeditionThemeCaveLocaleKey");
    }
    // Reached when the value matches no enumerator, which a theme cast from a number can do; it is
    // then named as forest.
    return TextKey("ExpeditionThemeForestLocaleKey");
}

std::optional<DigsiteBalanceData> ExpeditionConfig::Balance() const
{
    return GameBalanceManager::GetDigsite(expeditionId);
}

int ExpeditionConfig::expeditionCost() const
{
    auto balance = Balance();
    // A negative cost in the balance becomes 0, so a dig can never pay the player.
    return balance ? std::max(0, balance->SoftCurrencyCost) : 0;
}

int ExpeditionConfig::unlockLevel() const
{
    auto levels = GameServices::GetService<ProgressionTrack::LevelInfosService>();
    // Without the level service the digsite counts as unlocked from level 1.
    return levels ? levels->GetDigsiteUnlockLevel(expeditionId) : 1;
}

GameBalanceMinMax ExpeditionConfig::fossilAmountRange() const
{
    auto balance = Balance();
    return balance ? balance->fossilAmount : GameBalanceMinMax{};
}

int ExpeditionConfig::fossilMinDepth() const
{
    auto balance = Balance();
    return balance ? balance->depth : 0;
}

std::vector<GameBalanceBlocks> ExpeditionConfig::BlockRangeList() const
{
    auto balance = Balance();
    if (!balance)
        return {};
    std::vector<GameBalanceBlocks> blocks = balance->blocks;
    // A downloaded digsite may also use the kinds its pack brings.
    const bool downloaded = expeditionId >= ContentNames::ShippedDigsites;
    // An unknown kind loses its id but keeps its entry, so length and order stay the same: A, B, C
    // with B unknown comes back as A, an empty id, C. Users of the list must expect empty ids. A
    // kind from the downloaded list is accepted only for ids from ShippedDigsites upwards; in a
    // shipped digsite it is cleared as well.
    for (auto& block : blocks)
        if (!IsKnownBlockTemplate(block.id) &&
            !(downloaded && std::ranges::find(ContentNames::DownloadedBlockKinds, block.id) !=
                                ContentNames::DownloadedBlockKinds.end()))
        {
            engine::Log::Error("[ExpeditionConfig] Digsite " + std::to_string(expeditionId) + ": the block kind \"" +
                                   block.id + "\" is not one the game ships; it is left out",
                               kChannel);
            block.id.clear();
        }
    return blocks;
}

GameBalanceMinMax ExpeditionConfig::emptySpacesRange() const
{
    auto balance = Balance();
    return balance ? balance->clusterConfig.emptyBlocks : GameBalanceMinMax{};
}

float ExpeditionConfig::ClusterBlockChance() const
{
    auto balance = Balance();
    return balance ? balance->clusterConfig.clusterBlockChance : 0.0f;
}

float ExpeditionConfig::ClusterEmptySpaceChance() const
{
    auto balance = Balance();
    return balance ? balance->clusterConfig.clusterEmptyChance : 0.0f;
}

float ExpeditionConfig::newFossilPreferencePercentage() const
{
    auto balance = Balance();
    if (!balance)
        return 0.0f;
    // NaN fails both comparisons and becomes 0.
    const float value = balance->newFossilPreferencePercentage;
    // Despite its name the value is a fraction from 0 to 1: 0.3 stays, 1.5 becomes 1, -0.2 becomes
    // 0, and 30 would mean 1, not 30 percent.
    return value > 1.0f ? 1.0f : (value >= 0.0f ? value : 0.0f);
}

std::vector<DigsitePropStats> ExpeditionConfig::propStats() const
{
    auto balance = Balance();
    return balance ? balance->propStats : std::vector<DigsitePropStats>{};
}

// Keeps the balance's order and holds no null pointers, which lets SendExpeditionStartedEvent
// dereference each entry unchecked. It may be shorter than the balance's list, so positions in the
// two need not agree.
std::vector<std::shared_ptr<Catalogue::DinossaurConfig>> ExpeditionConfig::DinossaurConfigList() const
{
    std::vector<std::shared_ptr<Catalogue::DinossaurConfig>> dinos;
    auto balance = Balance();
    if (!balance)
        return dinos;
    auto manager = Catalogue::DinossaurFossilManager::Instance();
    for (const std::string& name : balance->dinosaurs)
    {
        if (auto dino = manager->FindDino(name))
            dinos.push_back(std::move(dino));
        else
            engine::Log::Error("[ExpeditionConfig] Digsite " + std::to_string(expeditionId) + " names the dinosaur \"" +
                                   name + "\", which the catalogue does not have; it is left out",
                               kChannel);
    }
    return dinos;
}

} // namespace Cretavale::Expedition
