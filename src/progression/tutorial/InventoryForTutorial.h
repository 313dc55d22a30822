/*
 * Declares the adapter that lets tutorial code use the inventory without including its header.
 */
#pragma once

#include "progression/tutorial/ITutorialInventory.h"

#include <memory>

namespace Cretavale::Inventory
{
class InventoryService;
}

namespace Cretavale::Tutorial
{

// The inventory service as the tutorial sees it.
class InventoryForTutorial final : public ITutorialInventory
{
public:
    explicit InventoryForTutorial(std::shared_ptr<Inventory::InventoryService> inventory);

    int GetRevealedFossilsCount() const override;
    engine::Subscription SubscribeFossilUncovered(std::function<void()> handler) override;
    void SaveAllInventoryToDatabase() override;

private:
    // Shared ownership keeps the inventory alive as long as the adapter, and construction
    // guarantees it is not null.
    std::shared_ptr<Inventory::InventoryService> inventory_;
};

} // namespace Cretavale::Tutorial
