/*
 * Converts the balance records to and from JSON and answers lookups in their lists. The macros
 * generate readers and writers by member name in the namespace `records`; the functions in
 * Cretavale wrap them and put a range check before each read. The library finds the wrappers by
 * argument-dependent lookup, so nested records pass through their own check as well. Members
 * absent from the JSON take the value of a default-constructed record.
 */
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

namespace
{
// A float beyond the 32-bit range becomes a whole number of a record only through undefined behaviour: a record
// holding one (as a member, or as an entry of a list or table member) does not read. Nested records check their own
// members.
void CheckRange(const nlohmann::json& json)
{
    auto check = [](const nlohmann::json& number, const std::string& member)
    {
        // Whole numbers pass, since converting them to a narrower integer is not undefined
        // behaviour. A number written as 5.0 or 1e3 counts as a float and is checked.
        if (!number.is_number_float())
            return;
        const double value = number.get<double>();
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // too. 12.5 passes and 2500000000.0 throws, even for a member that is itself a float. The
        // exception is of the library's own kind for a wrong type, so callers can handle both
        // alike.
        if (!(value >= -2147483648.0 && value <= 2147483647.0))
            throw nlohmann::json::type_error::create(
                302, "\"" + member + "\" holds " + number.dump() + ", beyond the range of the balance numbers", &number);
    };
    // A list or a string in place of a record is let through here; the generated reader then
    // throws on it.
    if (!json.is_object())
        return;
    // Goes over what the JSON holds, not what the record declares, so an unknown member with a
    // number out of range also stops the read.
    for (auto it = json.begin(); it != json.end(); ++it)
    {
        check(*it, it.key());
        // Looks one level down, into lists and objects alike. For {"cost": [10, 3e9]} the message
        // names "cost", not the position in the list.
        if (it->is_structured())
            for (const auto& entry : *it)
                check(entry, it.key());
    }
}
} // namespace

// The pattern of the readers below: the check comes first because the generated reader converts
// the numbers, and when it throws the record has not been touched. The generated functions need
// their own namespace, as the same signatures here would clash with these.
void from_json(const nlohmann::json& json, GameBalanceMinMax& value)
{
    CheckRange(json);
    records::from_json(json, value);
}

// Writing needs no check, and it puts out each member listed in the macro, including those at
// their default.
void to_json(nlohmann::json& json, const GameBalanceMinMax& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, GameBalanceBlocks& value)
{
    CheckRange(json);
    records::from_json(json, value);
}

void to_json(nlohmann::json& json, const GameBalanceBlocks& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, DigsitePropStats& value)
{
    CheckRange(json);
    records::from_json(json, value);
}

void to_json(nlohmann::json& json, const DigsitePropStats& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, ClusterBalanceData& value)
{
    CheckRange(json);
    records::from_json(json, value);
}

void to_json(nlohmann::json& json, const ClusterBalanceData& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, DigsiteBalanceData& value)
{
    CheckRange(json);
    records::from_json(json, value);
}

void to_json(nlohmann::json& json, const DigsiteBalanceData& value) { records::to_json(json, value); }
// This check reaches `digsites` and its direct entries; numbers deeper down are left to the
// readers of the nested records.
void from_json(const nlohmann::json& json, DigsitesBalanceData& value)
{
    CheckRange(json);
    records::from_json(json, value);
}

void to_json(nlohmann::json& json, const DigsitesBalanceData& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, RewardGroup& value)
{
    CheckRange(json);
    records::from_json(json, value);
}

void to_json(nlohmann::json& json, const RewardGroup& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, DinossaurBalanceDataUpgrades& value)
{
    CheckRange(json);
    records::from_json(json, value);
}

void to_json(nlohmann::json& json, const DinossaurBalanceDataUpgrades& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, DinossaurBalanceData& value)
{
    CheckRange(json);
    records::from_json(json, value);
}

void to_json(nlohmann::json& json, const DinossaurBalanceData& value) { records::to_json(json, value); }
// Member names are the JSON keys, so the spelling `dinossaurs` has to match the data. A renamed
// member would not be found and would quietly read as its default.
void from_json(const nlohmann::json& json, DinossaursBalanceData& value)
{
    CheckRange(json);
    records::from_json(json, value);
}

void to_json(nlohmann::json& json, const DinossaursBalanceData& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, SurveyLocale& value)
{
    CheckRange(json);
    records::from_json(json, value);
}

void to_json(nlohmann::json& json, const SurveyLocale& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, GameConstantsBalance& value)
{
    CheckRange(json);
    records::from_json(json, value);
}

void to_json(nlohmann::json& json, const GameConstantsBalance& value) { records::to_json(json, value); }
// The lists are read independently and their lengths are not compared, which is why the pack
// counts below take the shorter one.
void from_json(const nlohmann::json& json, StoreBalanceData& value)
{
    CheckRange(json);
    records::from_json(json, value);
}

void to_json(nlohmann::json& json, const StoreBalanceData& value) { records::to_json(json, value); }
void from_json(const nlohmann::json& json, DecorationBalanceData& value)
{
    CheckRange(json);
    records::from_json(json, value);
}

void to_json(nlohmann::json& json, const DecorationBalanceData& value) { records::to_json(json, value); }


namespace
{
// Returns a copy of the entry, or logs an error and returns the fallback. A list of 3 accepts 0 to
// 2; index 3 logs "has no entry 3 (it holds 3)". An empty list gives the fallback for each index.
// List and fallback must have the same element type, since T is deduced from both.
template <class T> T Entry(const std::vector<T>& values, int index, T fallback, const char* name)
{
    // Negative indexes are ruled out before the cast, which would turn -1 into a huge number.
    if (index >= 0 && static_cast<size_t>(index) < values.size())
        return values[index];
    engine::Log::Error("[GameBalanceManager] " + std::string(name) + " has no entry " + std::to_string(index) +
                       " (it holds " + std::to_string(values.size()) + ")");
    return fallback;
}
} // namespace

float GameConstantsBalance::FossilRarityMultiplier(int rarity, float fallback) const
{
    // `rarity` is a position counted from 0: with the list 1, 2.5 a rarity of 1 gives 2.5 and a
    // rarity of 2 gives the fallback.
    return Entry(fossilRarityMultiplier, rarity, fallback, "fossilRarityMultiplier");
}

int GameConstantsBalance::MuseumUnlockCost(int expansion, int fallback) const
{
    return Entry(museumUnlockCost, expansion, fallback, "museumUnlockCost");
}

size_t StoreBalanceData::SoftCurrencyPackCount() const
{
    // Minutes and costs belong together by index. With 4 minutes and 3 costs the count is 3, so an
    // index below it is valid in both lists.
    return std::min(softCurrencyPackMinutes.size(), softCurrencyPackCost.size());
}

size_t StoreBalanceData::MuseumCurrencyPackCount() const
{
    // Pairs the amounts with their costs in the same way; if either list is empty there are no
    // packs.
    return std::min(museumCurrencyPack.size(), museumCurrencyCost.size());
}

} // namespace Cretavale
