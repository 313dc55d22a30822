#include "balance/BalanceRecords.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Cretavale
{

namespace records
{
// The members by name; the nested records are read through the functions below.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GameBalanceMinMax, min, max)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GameBalanceBlocks, id, min, max)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DigsitePropStats, id, chanceToSpawn)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ClusterBalanceData, emptyBlocks, clusterBlockChance, clusterEmptyChance)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DigsiteBalanceData, dinosaurs, fossilAmount, blocks, propStats, depth,
                                                clusterConfig, SoftCurrencyCost, newFossilPreferencePercentage)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DigsitesBalanceData, digsites)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RewardGroup, softCurrency, museumCurrency, exp, hardCurrency)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DinossaurBalanceDataUpgrades, cost)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DinossaurBalanceData, name, expPerNewFossil, softCurrencyPerMinute,
                                                museumCurrencyOnRepeated, labAnalysisTimeInSeconds, upgrades,
                                                completionReward, revealReward)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DinossaursBalanceData, dinossaurs)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SurveyLocale, language, isEnabled, link)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GameConstantsBalance, fossilRarityMultiplier, museumUnlockCost,
                                                initialSoftCurrency, digsiteStartEnergy, priceToRefillEnergy,
                                                rateUsShowPreFlow, rateUsMinLevel, rateUsDeclineReviewCooldown,
                                                rateUsBadReviewCooldown, surveyVersion, surveyLocaleSettings,
                                                hurryLabRewardedVideoLimit, hurryLabTotalMinutes)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(StoreBalanceData, softCurrencyPackMinutes, softCurrencyPackCost,
                                                museumCurrencyPack, museumCurrencyCost)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DecorationBalanceData, id, xpGainedWhenPurchased, currency, cost,
                                                constructionDuration, instantConstructionCostPerSecond, Category,
                                                CategoryToPointsDict)
} // namespace records

void from_json(const nlohmann::json& json, GameBalanceMinMax& value) { records::from_json(json, value); }
void to_json(nlohmann::json& json, const GameBalanceMinMax& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, GameBalanceBlocks& value) { records::from_json(json, value); }
void to_json(nlohmann::json& json, const GameBalanceBlocks& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, DigsitePropStats& value) { records::from_json(json, value); }
void to_json(nlohmann::json& json, const DigsitePropStats& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, ClusterBalanceData& value) { records::from_json(json, value); }
void to_json(nlohmann::json& json, const ClusterBalanceData& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, DigsiteBalanceData& value) { records::from_json(json, value); }
void to_json(nlohmann::json& json, const DigsiteBalanceData& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, DigsitesBalanceData& value) { records::from_json(json, value); }
void to_json(nlohmann::json& json, const DigsitesBalanceData& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, RewardGroup& value) { records::from_json(json, value); }
void to_json(nlohmann::json& json, const RewardGroup& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, DinossaurBalanceDataUpgrades& value) { records::from_json(json, value); }
void to_json(nlohmann::json& json, const DinossaurBalanceDataUpgrades& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, DinossaurBalanceData& value) { records::from_json(json, value); }
void to_json(nlohmann::json& json, const DinossaurBalanceData& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, DinossaursBalanceData& value) { records::from_json(json, value); }
void to_json(nlohmann::json& json, const DinossaursBalanceData& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, SurveyLocale& value) { records::from_json(json, value); }
void to_json(nlohmann::json& json, const SurveyLocale& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, GameConstantsBalance& value) { records::from_json(json, value); }
void to_json(nlohmann::json& json, const GameConstantsBalance& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, StoreBalanceData& value) { records::from_json(json, value); }
void to_json(nlohmann::json& json, const StoreBalanceData& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, DecorationBalanceData& value) { records::from_json(json, value); }
void to_json(nlohmann::json& json, const DecorationBalanceData& value) { records::to_json(json, value); }


namespace
{
template <class T> T Entry(const std::vector<T>& values, int index, T fallback, const char* name)
{
    if (index >= 0 && static_cast<size_t>(index) < values.size())
        return values[index];
    engine::Log::Error("[GameBalanceManager] " + std::string(name) + " has no entry " + std::to_string(index) +
                       " (it holds " + std::to_string(values.size()) + ")");
    return fallback;
}
} // namespace

float GameConstantsBalance::FossilRarityMultiplier(int rarity, float fallback) const
{
    return Entry(fossilRarityMultiplier, rarity, fallback, "fossilRarityMultiplier");
}

int GameConstantsBalance::MuseumUnlockCost(int expansion, int fallback) const
{
    return Entry(museumUnlockCost, expansion, fallback, "museumUnlockCost");
}

size_t StoreBalanceData::SoftCurrencyPackCount() const
{
    return std::min(softCurrencyPackMinutes.size(), softCurrencyPackCost.size());
}

size_t StoreBalanceData::MuseumCurrencyPackCount() const
{
    return std::min(museumCurrencyPack.size(), museumCurrencyCost.size());
}

} // namespace Cretavale
