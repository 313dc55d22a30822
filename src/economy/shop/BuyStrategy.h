#pragma once

#include "economy/shop/ShopTypes.h"
#include "engine/async/Task.h"

#include <memory>
#include <string>

namespace QuillGames::Shop
{

// How one kind of buyable is sold.
class IBuyStrategy
{
public:
    virtual ~IBuyStrategy() = default;
    virtual engine::Task<BuyResult> Buy(std::shared_ptr<const IBuyable> buyable) = 0;
    virtual PurchaseAvailability IsAvailableForBuying(const IBuyable& buyable) = 0;
    virtual const std::string& StrategyID() const = 0;
};

// A strategy for the buyables of kind T: anything else is "WrongStrategy" to buy and Unknown to ask about.
template <class T> class BuyStrategy : public IBuyStrategy
{
public:
    engine::Task<BuyResult> Buy(std::shared_ptr<const IBuyable> buyable) final
    {
        if (auto typed = std::dynamic_pointer_cast<const T>(buyable))
            return BuyTyped(std::move(typed));
        return engine::Task<BuyResult>::FromResult(BuyResult{std::move(buyable), ShopFailureReason::WrongStrategy});
    }
    PurchaseAvailability IsAvailableForBuying(const IBuyable& buyable) final
    {
        if (auto* typed = dynamic_cast<const T*>(&buyable))
            return IsAvailableForBuyingTyped(*typed);
        return PurchaseAvailability::Unknown;
    }

protected:
    virtual engine::Task<BuyResult> BuyTyped(std::shared_ptr<const T> buyable) = 0;
    virtual PurchaseAvailability IsAvailableForBuyingTyped(const T& buyable) = 0;
};

} // namespace QuillGames::Shop
