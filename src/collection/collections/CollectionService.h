#pragma once

#include "collection/collections/CollectableAppearanceController.h"
#include "collection/collections/Collection.h"
#include "collection/collections/CollectionItemLootPicker.h"
#include "collection/collections/RemoteConfigCollectionProvider.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Cretavale::Inventory
{
class InventoryService;
}

namespace Cretavale::Collection
{

class CollectionSave;

// The collections: built at start from "AvailableCollections" and the local records, indexed by digsite; whether
// a digsite may hold a collection item, the luck protection of its appearance, the item it yields, and the
// completion questions of the screens. Counts use revealed inventory records (unique per item, since the reveal
// of an owned item deletes the new record). Registered under its own type by the start. Main thread only.
class CollectionService
{
public:
#if CRETAVALE_DEV_BUILD
    // QA switch: every permitted digsite gets a collection item, without touching the streaks.
    static inline bool forceCollectionItemAppearanceOnDigsites = false;
#endif

    // Reads "CollectionDigsitesBalancing", builds the collections and the items per digsite, loads the
    // appearance and loot saves. The remote configuration is the registered one unless given.
    static engine::Task<std::shared_ptr<CollectionService>>
    Create(std::shared_ptr<Inventory::InventoryService> inventoryService,
           std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
           std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig = nullptr);

    bool FeatureIsUnlocked() const
    {
        return HasAnyItem();
    }
    // The player owns at least one revealed collection item.
    bool HasAnyItem() const;
    int AnalysisDuration() const
    {
        return provider_->Remote().CollectionItemAnalysisTime;
    }
    int DigsiteToUnlock() const
    {
        return provider_->Remote().DigsiteToUnlockFeature;
    }
    const CreditAmountConfig& RepeatedObjectReward() const
    {
        return provider_->Remote().RepeatedObjectRewardConfig;
    }

    const std::vector<std::shared_ptr<Collection>>& GetCollections() const
    {
        return collections_;
    }
    // Null, with an error log, when no collection has that id.
    std::shared_ptr<Collection> GetCollection(std::string_view collectionId) const;
    std::vector<CollectionItemPtr> GetPossibleItemsInDigsite(int32_t digsiteId) const;
    int GetItemCandidatesCountInDigsite(int32_t digsiteId) const;

    // The digsite has candidates and either the feature is unlocked or it is the digsite numbered
    // DigsiteToUnlockFeature (expedition id plus one).
    bool MaySpawnCollectableItem(int32_t digsiteIndex) const;
    bool TryLuckProtectCollectionItemAppearance(int32_t digsiteId);
    bool TryGetEligibleItemForDigsite(int32_t digsiteId, CollectionItemPtr& item);

    // No revealed record of that item exists.
    bool IsNew(std::string_view collectionId, std::string_view itemId) const;
    int GetNumCollectedObjectsFromCollection(std::string_view collectionId) const;
    bool HasAnyItemFromCollection(std::string_view collectionId) const;
    bool IsCollectionComplete(std::string_view collectionId) const;
    bool CollectionHasRewardToCollect(std::string_view collectionId) const;
    bool HasAnyRewardToCollect() const;

    const CollectionDigsitesBalancingConfig& BalancingConfig() const
    {
        return *balancing_;
    }
    Digsite::Collectables::CollectableAppearanceController& AppearanceController()
    {
        return *appearanceController_;
    }
    CollectionItemLootPicker& LootPicker()
    {
        return *lootPicker_;
    }
    const ItemsByDigsite& ItemsAvailableInDigsites() const
    {
        return *itemsByDigsite_;
    }

    // For each collection, item and digsite of the item, in order: the item joins the digsite's candidates once.
    static ItemsByDigsite
    InitializeItemsAvailableInDigsitesDict(const std::vector<std::shared_ptr<Collection>>& collections);

    struct Parts
    {
        std::shared_ptr<Inventory::InventoryService> inventoryService;
        std::shared_ptr<const CollectionDigsitesBalancingConfig> balancing;
        std::unique_ptr<RemoteConfigCollectionProvider> provider;
        std::vector<std::shared_ptr<Collection>> collections;
        std::shared_ptr<const ItemsByDigsite> itemsByDigsite;
        std::shared_ptr<Digsite::Collectables::ICollectableAppearanceSave> appearanceSave;
        std::shared_ptr<CollectionItemLootPicker> lootPicker;
    };
    explicit CollectionService(Parts parts);

private:
    std::shared_ptr<CollectionSave> Save() const;

    std::vector<std::shared_ptr<Collection>> collections_;
    std::shared_ptr<const ItemsByDigsite> itemsByDigsite_;
    std::shared_ptr<Inventory::InventoryService> inventoryService_;
    std::shared_ptr<const CollectionDigsitesBalancingConfig> balancing_;
    std::unique_ptr<RemoteConfigCollectionProvider> provider_;
    std::unique_ptr<Digsite::Collectables::CollectableAppearanceController> appearanceController_;
    std::shared_ptr<CollectionItemLootPicker> lootPicker_;
};

} // namespace Cretavale::Collection
