#pragma once

#include "collection/collections/CollectionConfigs.h"
#include "engine/assets/AssetReference.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Cretavale::Collection
{

// A price or reward in whole units of one currency.
struct CreditAmount
{
    std::string Name;
    int32_t Amount = 0;
    bool operator==(const CreditAmount&) const = default;
};

// The local record of a collection, at the address "Assets/_Cretavale/Scriptable Objects/CollectionItems/<id>.asset".
struct CollectionSO
{
    static constexpr std::string_view AssetTypeName = "CollectionSO";
    static constexpr std::string_view AssetTypeFullName = "Cretavale.Collection.CollectionSO";

    std::string Id;
    engine::AssetReference Icon; // sprite
    std::string NameLocaleKey;
};

// The local record of one collection item; every item of a collection carries the label "Collection_<id>".
struct CollectionItemSO
{
    static constexpr std::string_view AssetTypeName = "CollectionItemSO";
    static constexpr std::string_view AssetTypeFullName = "Cretavale.Collection.CollectionItemSO";

    std::string Id;
    engine::AssetReference Icon; // sprite
    std::string NameLocaleKey;
};

void from_json(const nlohmann::json& json, CollectionSO& record);
void from_json(const nlohmann::json& json, CollectionItemSO& record);

// One item of a collection; compared by identity.
class CollectionItem
{
public:
    CollectionItem(std::string id, std::string collectionId, engine::AssetReference icon, std::string nameLocaleKey,
                   std::vector<int32_t> availableInDigsites)
        : id_(std::move(id)), collectionId_(std::move(collectionId)), icon_(std::move(icon)),
          nameLocaleKey_(std::move(nameLocaleKey)), availableInDigsites_(std::move(availableInDigsites))
    {
    }

    const std::string& Id() const { return id_; }
    const std::string& CollectionId() const { return collectionId_; }
    const engine::AssetReference& Icon() const { return icon_; }
    const std::string& NameLocaleKey() const { return nameLocaleKey_; }
    const std::vector<int32_t>& AvailableInDigsites() const { return availableInDigsites_; }

private:
    std::string id_;
    std::string collectionId_;
    engine::AssetReference icon_;
    std::string nameLocaleKey_;
    std::vector<int32_t> availableInDigsites_;
};

using CollectionItemPtr = std::shared_ptr<const CollectionItem>;

// A themed collection: its items in display order (those without a local record left out), its completion
// reward and its decoration.
class Collection
{
public:
    Collection(CollectionConfig remote, std::shared_ptr<CollectionSO> local, std::vector<CollectionItemPtr> items);

    const std::string& Id() const { return localConfig->Id; }
    const std::string& NameLocaleKey() const { return localConfig->NameLocaleKey; }
    const engine::AssetReference& Icon() const { return localConfig->Icon; }
    const std::string& DecorationRewardId() const { return remoteConfig.DecorationRewardId; }
    const std::vector<CreditAmount>& RewardCredits() const { return rewardCredits; }
    const std::vector<CollectionItemPtr>& Items() const { return items; }
    const CollectionConfig& RemoteConfig() const { return remoteConfig; }

    // The first item with that id.
    bool TryGetItem(std::string_view itemId, CollectionItemPtr& item) const;

private:
    std::vector<CollectionItemPtr> items;
    std::vector<CreditAmount> rewardCredits;
    CollectionConfig remoteConfig;
    std::shared_ptr<CollectionSO> localConfig;
};

} // namespace Cretavale::Collection
