/*
 * Forwards the tutorial's few inventory requests to the inventory service. The constructor refuses
 * a null service, so the methods use the pointer unchecked.
 */
#include "progression/tutorial/InventoryForTutorial.h"

#include "collection/inventory/InventoryService.h"

#include <stdexcept>

namespace Cretavale::Tutorial
{

InventoryForTutorial::InventoryForTutorial(std::shared_ptr<Inventory::InventoryService> inventory)
    : inventory_(std::move(inventory))
{
    if (!inventory_)
        throw std::invalid_argument("the tutorial needs the inventory");
}

int InventoryForTutorial::GetRevealedFossilsCount() const
{
    return inventory_->GetOwnedFossilsCount(true, false, -1);
}

engine::Subscription InventoryForTutorial::SubscribeFossilUncovered(std::function<void()> handler)
{
    // The event's number is dropped because the tutorial's handler takes no argument; the caller
    // must keep the subscription to go on hearing it.
    return inventory_->OnDinoFossilUncovered.Subscribe([handler = std::move(handler)](int32_t) { handler(); });
}

void InventoryForTutorial::SaveAllInventoryToDatabase()
{
    inventory_->SaveAllInventoryToDatabase();
}

} // namespace Cretavale::Tutorial
