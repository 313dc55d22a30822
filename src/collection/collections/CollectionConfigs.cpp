/*
 * Decodes the remote collection records from JSON and answers which chances a digsite has. Each
 * from_json goes through Field, which supplies the default for an absent member, and nested
 * records and lists decode through the same overloads by way of get(). Exceptions are not caught
 * here, so one bad value deep in a list ends the decoding of the whole record. The map of digsites
 * takes its own path because its keys are numbers.
 */
#include "collection/collections/CollectionConfigs.h"

#include "engine/log/Log.h"

#include <stdexcept>

namespace Cretavale::Collection
{

namespace
{
// An explicit null counts as absent and gives the fallback; a value that get() cannot convert
// throws.
template <class T> T Field(const nlohmann::json& json, const char* name, T fallback)
{
    // Without this test a list or a number would read as a record full of defaults, since find()
    // on a non-object finds nothing.
    if (!json.is_object())
        throw std::runtime_error("expected an object");
    auto it = json.find(name);
    if (it == json.end() || it->is_null())
        return fallback;
    return it->template get<T>();
}
} // namespace

void from_json(const nlohmann::json& json, CreditAmountConfig& config)
{
    config.CreditId = Field<std::string>(json, "CreditId", "");
    config.Amount = Field<int32_t>(json, "Amount", 0);
}

void from_json(const nlohmann::json& json, CollectionItemConfig& config)
{
    config.CollectionItemId = Field<std::string>(json, "CollectionItemId", "");
    config.AvailableInDigsites = Field<std::vector<int32_t>>(json, "AvailableInDigsites", {});
}

void from_json(const nlohmann::json& json, CollectionConfig& config)
{
    config.CollectionId = Field<std::string>(json, "CollectionId", "");
    config.DecorationRewardId = Field<std::string>(json, "DecorationRewardId", "");
    config.CollectionItemsItemConfigs =
        Field<std::vector<CollectionItemConfig>>(json, "CollectionItemsItemConfigs", {});
    config.RewardConfigs = Field<std::vector<CreditAmountConfig>>(json, "RewardConfigs", {});
}

void from_json(const nlohmann::json& json, AvailableCollectionsConfig& config)
{
    config.DigsiteToUnlockFeature = Field<int32_t>(json, "DigsiteToUnlockFeature", 0);
    config.CollectionItemAnalysisTime = Field<int32_t>(json, "CollectionItemAnalysisTime", 0);
    config.DigsiteSpawnableLayers = Field<std::vector<int32_t>>(json, "DigsiteSpawnableLayers", {});
    config.RepeatedObjectRewardConfig = Field<CreditAmountConfig>(json, "RepeatedObjectRewardConfig", {});
    config.CollectionConfigs = Field<std::vector<CollectionConfig>>(json, "CollectionConfigs", {});
}

void from_json(const nlohmann::json& json, CollectionDigsiteBalancingConfig& config)
{
    config.AppearChance = Field<float>(json, "AppearChance", 0);
    config.ChooseNewChance = Field<float>(json, "ChooseNewChance", 0);
}

void from_json(const nlohmann::json& json, CollectionDigsitesBalancingConfig& config)
{
    config.AppearStreakLimit = Field<int32_t>(json, "AppearStreakLimit", 0);
    config.NonAppearStreakLimit = Field<int32_t>(json, "NonAppearStreakLimit", 0);
    config.AppearanceStreakPenaltyDuration = Field<int32_t>(json, "AppearanceStreakPenaltyDuration", 0);
    config.NewObjectAppearanceStreakLimit = Field<int32_t>(json, "NewObjectAppearanceStreakLimit", 0);
    config.RepeatedObjectAppearanceStreakLimit = Field<int32_t>(json, "RepeatedObjectAppearanceStreakLimit", 0);
    // Not read with Field: nlohmann expects a std::map with integer keys as a list of pairs, while
    // the record has an object such as {"3": {...}}. The Field calls above have already thrown if
    // json is no object. A null member gives an empty map, as an absent one does.
    auto it = json.find("DigsiteBalancingConfigs");
    config.DigsiteBalancingConfigs = it == json.end() ? std::map<int32_t, CollectionDigsiteBalancingConfig>{}
                                                      : ReadIntKeyedMap<CollectionDigsiteBalancingConfig>(*it);
}

// An empty result means no entry, which differs from an entry whose chances are 0; callers may
// treat the two differently. Although const, the call changes reportedMissing_, which equality
// ignores.
std::optional<CollectionDigsiteBalancingConfig> CollectionDigsitesBalancingConfig::ChancesOf(int32_t digsiteId) const
{
    auto found = DigsiteBalancingConfigs.find(digsiteId);
    if (found != DigsiteBalancingConfigs.end())
        return found->second;
    // Once per digsite: the generator asks at every visit.
    if (reportedMissing_.insert(digsiteId).second)
        engine::Log::Error("[CollectionService] \"CollectionDigsitesBalancing\" has no entry for the digsite " +
                               std::to_string(digsiteId) + "; no collection item appears there",
                           "collections");
    return std::nullopt;
}

} // namespace Cretavale::Collection
