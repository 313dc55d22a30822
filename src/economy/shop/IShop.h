#pragma once

#include "economy/shop/ShopTypes.h"
#include "engine/async/Task.h"

#include <memory>
#include <string>

namespace QuillGames::Shop
{

class IShop
{
public:
    virtual ~IShop() = default;
    // "BuyableNotFound" for an id outside the catalogue.
    virtual engine::Task<BuyResult> Buy(std::string buyableId) = 0;
    virtual engine::Task<BuyResult> Buy(std::shared_ptr<const IBuyable> buyable) = 0;
    virtual PurchaseAvailability IsAvailableForBuying(const IBuyable& buyable) = 0;
    virtual bool TryGetBuyableById(const std::string& id, std::shared_ptr<const IBuyable>& buyable) const = 0;
    // An id already in the catalogue keeps the first, with an error line.
    virtual void AddBuyable(std::shared_ptr<const IBuyable> buyable) = 0;
    // Empties the catalogue, refills it in the background and reloads the ledger.
    virtual engine::Task<void> Reset() = 0;
};

} // namespace QuillGames::Shop
