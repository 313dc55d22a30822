/*
 * Sells buyables against the credits ledger, the exchange finishing inside the call so that the
 * returned task is already complete.
 */
#include "economy/shop/CreditBuyStrategy.h"

namespace QuillGames::Shop
{

const std::string& CreditBuyStrategy::StrategyID() const
{
    // Static, so the returned reference stays valid for callers.
    static const std::string id = ShopConstants::kCredit;
    return id;
}

engine::Task<BuyResult> CreditBuyStrategy::BuyTyped(std::shared_ptr<const ICreditBuyable> buyable)
{
    // Price is spent, CreditsToAdd received; a buyable with id "hat" is recorded under
    // "shop_buy_hat".
    bool bought =
        credits->ExchangeCredits(buyable->Price(), buyable->CreditsToAdd(), ShopConstants::PlacementOf(buyable->Id()));
    BuyResult result{buyable, std::nullopt};
    if (!bought)
        result.FailureReason = ShopFailureReason::NotEnoughCredits;
    return engine::Task<BuyResult>::FromResult(std::move(result));
}

PurchaseAvailability CreditBuyStrategy::IsAvailableForBuyingTyped(const ICreditBuyable& buyable)
{
    if (buyable.Type() == BuyableType::Consumable)
        return PurchaseAvailability::Available;
    return credits->PlayerHasCredits(buyable.CreditsToAdd()) ? PurchaseAvailability::Unavailable
                                                             : PurchaseAvailability::Available;
}

} // namespace QuillGames::Shop
