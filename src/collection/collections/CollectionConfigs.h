#pragma once

#include "collection/collections/CollectableAppearanceController.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// The remote records of the collections: "AvailableCollections" and "CollectionDigsitesBalancing". Field names
// are the JSON names; absent fields are 0 or empty, a field of the wrong type makes the whole text unreadable.
namespace Cretavale::Collection
{

struct CreditAmountConfig
{
    std::string CreditId; // a currency id such as "RESEARCH"
    int32_t Amount = 0;
    bool operator==(const CreditAmountConfig&) const = default;
};

struct CollectionItemConfig
{
    std::string CollectionItemId; // the item's local asset record
    // Digsite ids where the item can be found; the first is the one the item card hints at.
    std::vector<int32_t> AvailableInDigsites;
    bool operator==(const CollectionItemConfig&) const = default;
};

struct CollectionConfig
{
    std::string CollectionId;       // also selects the collection's local assets
    std::string DecorationRewardId; // the museum decoration given on completion
    std::vector<CollectionItemConfig> CollectionItemsItemConfigs;
    std::vector<CreditAmountConfig> RewardConfigs;
    bool operator==(const CollectionConfig&) const = default;
};

struct AvailableCollectionsConfig
{
    static constexpr const char* Key = "AvailableCollections";

    // Digsite number (expedition id plus one) where items may appear before the player owns any.
    int32_t DigsiteToUnlockFeature = 0;
    int32_t CollectionItemAnalysisTime = 0;      // seconds
    std::vector<int32_t> DigsiteSpawnableLayers; // carried; nothing reads it
    CreditAmountConfig RepeatedObjectRewardConfig;
    std::vector<CollectionConfig> CollectionConfigs; // in display order
    bool operator==(const AvailableCollectionsConfig&) const = default;
};

struct CollectionDigsiteBalancingConfig
{
    float AppearChance = 0;    // 0..1: a collection item is placed in the digsite
    float ChooseNewChance = 0; // 0..1: the item is a new one, when new and owned ones are both possible
    bool operator==(const CollectionDigsiteBalancingConfig&) const = default;
};

struct CollectionDigsitesBalancingConfig final : Digsite::Collectables::ICollectableLuckConfig
{
    static constexpr const char* Key = "CollectionDigsitesBalancing";

    int32_t AppearStreakLimit = 0;
    int32_t NonAppearStreakLimit = 0;
    int32_t AppearanceStreakPenaltyDuration = 0;
    int32_t NewObjectAppearanceStreakLimit = 0;
    int32_t RepeatedObjectAppearanceStreakLimit = 0;
    std::map<int32_t, CollectionDigsiteBalancingConfig> DigsiteBalancingConfigs; // by digsite id

    int GetAppearStreakLimit() const override { return AppearStreakLimit; }
    int GetNonAppearStreakLimit() const override { return NonAppearStreakLimit; }
    int GetAppearanceStreakPenaltyDuration() const override { return AppearanceStreakPenaltyDuration; }

    // The digsite's chances; nothing, logged once per digsite, when it has no entry.
    std::optional<CollectionDigsiteBalancingConfig> ChancesOf(int32_t digsiteId) const;

    bool operator==(const CollectionDigsitesBalancingConfig& other) const
    {
        return AppearStreakLimit == other.AppearStreakLimit && NonAppearStreakLimit == other.NonAppearStreakLimit &&
               AppearanceStreakPenaltyDuration == other.AppearanceStreakPenaltyDuration &&
               NewObjectAppearanceStreakLimit == other.NewObjectAppearanceStreakLimit &&
               RepeatedObjectAppearanceStreakLimit == other.RepeatedObjectAppearanceStreakLimit &&
               DigsiteBalancingConfigs == other.DigsiteBalancingConfigs;
    }

private:
    mutable std::set<int32_t> reportedMissing_;
};

void from_json(const nlohmann::json& json, CreditAmountConfig& config);
void from_json(const nlohmann::json& json, CollectionItemConfig& config);
void from_json(const nlohmann::json& json, CollectionConfig& config);
void from_json(const nlohmann::json& json, AvailableCollectionsConfig& config);
void from_json(const nlohmann::json& json, CollectionDigsiteBalancingConfig& config);
void from_json(const nlohmann::json& json, CollectionDigsitesBalancingConfig& config);

// A JSON object with integer keys ("3": ...) as a map; a key that is not a whole number throws.
template <class T> std::map<int32_t, T> ReadIntKeyedMap(const nlohmann::json& json)
{
    std::map<int32_t, T> map;
    if (json.is_null())
        return map;
    if (!json.is_object())
        throw std::runtime_error("expected an object keyed by numbers");
    for (const auto& [key, value] : json.items())
    {
        int32_t number = 0;
        auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
        if (error != std::errc() || end != key.data() + key.size() || key.empty())
            throw std::runtime_error("the key \"" + key + "\" is not a whole number");
        map[number] = value.template get<T>();
    }
    return map;
}

} // namespace Cretavale::Collection
