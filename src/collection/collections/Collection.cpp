/*
 * Reads the local records of collections and their items from JSON, and joins a collection's
 * remote config, local record and finished item list into one object. Both record types go through
 * one template reader, which relies on their fields having the same names. Reward credits are
 * converted once, at construction.
 */
#include "collection/collections/Collection.h"

#include <stdexcept>
#include <nlohmann/json.hpp>

namespace Cretavale::Collection
{

namespace
{
template <class T> void ReadRecord(const nlohmann::json& json, T& record)
{
    // A missing or non-string Id already throws here; an empty one would pass, so it is refused
    // separately.
    record.Id = json.at("Id").get<std::string>();
    if (record.Id.empty())
        throw std::runtime_error("a collection record without an id");
    record.NameLocaleKey = json.value("NameLocaleKey", std::string());
    if (json.contains("Icon"))
        record.Icon = json.at("Icon").get<engine::AssetReference>();
}
} // namespace

void from_json(const nlohmann::json& json, CollectionSO& record)
{
    ReadRecord(json, record);
}

void from_json(const nlohmann::json& json, CollectionItemSO& record)
{
    ReadRecord(json, record);
}

Collection::Collection(CollectionConfig remote, std::shared_ptr<CollectionSO> local,
                       std::vector<CollectionItemPtr> list)
    : items(std::move(list)), remoteConfig(std::move(remote)), localConfig(std::move(local))
{
    // Reads the member, because the parameter remote has been moved from by now.
    for (const auto& reward : remoteConfig.RewardConfigs)
        rewardCredits.push_back({reward.CreditId, reward.Amount});
}

bool Collection::TryGetItem(std::string_view itemId, CollectionItemPtr& item) const
{
    for (const auto& candidate : items)
        if (candidate->Id() == itemId)
        {
            item = candidate;
            return true;
        }
    return false;
}

} // namespace Cretavale::Collection
