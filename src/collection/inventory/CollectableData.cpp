/*
 * Builds the three kinds of find through one shared template that stores the row first and then
 * settles its id, either the one given or, for -1, a fresh one from the inventory service.
 */
#include "collection/inventory/CollectableData.h"

#include "collection/inventory/InventoryService.h"
#include "framework/GameServices.h"

#include <stdexcept>

namespace Cretavale::Inventory
{

void CollectableData::AssignId(int32_t id, InventoryService* inventory)
{
    if (id == -1)
    {
        // Declared outside the inner block so that the registered service stays alive until the id
        // has been generated through the raw pointer.
        std::shared_ptr<InventoryService> registered;
        if (!inventory)
        {
            registered = ServiceLocator::GameServices::GetService<InventoryService>();
            inventory = registered.get();
        }
        if (!inventory)
            throw std::logic_error("A new find needs the inventory service for its id, and none is registered");
        id = inventory->GenerateUniqueCollectableId(*this);
    }
    // Overwrites whatever id the row carried: a row with id 7 created with id 42 ends up as 42,
    // and with -1 it gets the generated one.
    Common().UniqueCollectableId = id;
}

namespace
{
template <class TData, class TDao> std::shared_ptr<TData> Make(TDao row, int32_t id, InventoryService* inventory)
{
    auto record = std::make_shared<TData>();
    record->Initialize(std::move(row), id, inventory);
    return record;
}
} // namespace

std::shared_ptr<FossilData> FossilData::Create(CollectedFossilsDao row, int32_t id, InventoryService* inventory)
{
    return Make<FossilData>(std::move(row), id, inventory);
}

std::shared_ptr<AmberData> AmberData::Create(CollectedAmbersDao row, int32_t id, InventoryService* inventory)
{
    return Make<AmberData>(std::move(row), id, inventory);
}

std::shared_ptr<CollectionItemData> CollectionItemData::Create(CollectedCollectionItemsDao row, int32_t id,
                                                               InventoryService* inventory)
{
    return Make<CollectionItemData>(std::move(row), id, inventory);
}

} // namespace Cretavale::Inventory
