#pragma once

#include "economy/credits/ICredits.h"
#include "economy/shop/BuyStrategy.h"

#include <memory>

namespace QuillGames::Shop
{

// Sells a buyable for its price in credits, as one exchange: the whole price is tested first, then the grants
// and the costs are applied under one transaction id and stored together.
class CreditBuyStrategy final : public BuyStrategy<ICreditBuyable>
{
public:
    explicit CreditBuyStrategy(std::shared_ptr<ICredits> theCredits) : credits(std::move(theCredits)) {}

    const std::string& StrategyID() const override;

protected:
    engine::Task<BuyResult> BuyTyped(std::shared_ptr<const ICreditBuyable> buyable) override;
    // A consumable always is; anything else is not once the player holds everything it grants.
    PurchaseAvailability IsAvailableForBuyingTyped(const ICreditBuyable& buyable) override;

private:
    std::shared_ptr<ICredits> credits;
};

} // namespace QuillGames::Shop
