#pragma once

#include "collection/collections/Collection.h"
#include "collection/collections/CollectionSaves.h"

#include <map>
#include <memory>
#include <vector>

namespace Cretavale::Inventory
{
class InventoryService;
}

namespace Cretavale::Collection
{

// The candidate items per digsite id: collection order, then item order, each item once.
using ItemsByDigsite = std::map<int32_t, std::vector<CollectionItemPtr>>;

// Chooses the item when a collection item is uncovered: a new one or one the player owns already (revealed or
// still in the lab), with streak limits that force the other side after a run of one.
class CollectionItemLootPicker
{
public:
    static engine::Task<std::shared_ptr<CollectionItemLootPicker>>
    Create(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
           std::shared_ptr<Inventory::InventoryService> inventoryService,
           std::shared_ptr<const CollectionDigsitesBalancingConfig> balancingConfig,
           std::shared_ptr<const ItemsByDigsite> itemsAvailableInDigsitesDict);

    CollectionItemLootPicker(std::shared_ptr<CollectionItemLootSave> save,
                             std::shared_ptr<Inventory::InventoryService> inventoryService,
                             std::shared_ptr<const CollectionDigsitesBalancingConfig> balancingConfig,
                             std::shared_ptr<const ItemsByDigsite> itemsAvailableInDigsitesDict);

    // False with no item only when the digsite has no candidates; otherwise true with the chosen item.
    bool TryGetEligibleItemForDigsite(int32_t digsiteId, CollectionItemPtr& item);

    const std::shared_ptr<CollectionItemLootSave>& Save() const { return save_; }

private:
    std::shared_ptr<CollectionItemLootSave> save_;
    std::shared_ptr<Inventory::InventoryService> inventory_;
    std::shared_ptr<const CollectionDigsitesBalancingConfig> balancing_;
    std::shared_ptr<const ItemsByDigsite> items_;
};

} // namespace Cretavale::Collection
