/*
 * Builds a shop in an asynchronous factory, routes a purchase to the strategy named by its
 * buyable, and relays ledger changes to the shop's own listeners. Both Create overloads end in
 * Build, which sets the ledger and the provider, waits for the catalogue, and then adds the credit
 * strategy and the ledger subscription. A purchase by id looks up the buyable and joins the
 * overload that takes one, which picks the strategy and hands over to BuyWith. Buying and
 * availability read the same strategy map, so a StrategyID without an entry fails in both.
 */
#include "economy/shop/Shop.h"

#include "database/IDatabaseProvider.h"
#include "economy/credits/Credits.h"
#include "economy/credits/ResourcesCreditsConfigProvider.h"
#include "economy/shop/AddressableBuyablesProvider.h"
#include "economy/shop/CreditBuyStrategy.h"
#include "engine/log/Log.h"
#include "framework/logging/PrettyPrint.h"

namespace QuillGames::Shop
{

namespace
{
using Toolbox::PrettyPrint::PrettyPrint;

std::string Highlighted(const IBuyable* buyable)
{
    return PrettyPrint::Bold(PrettyPrint::Yellow(buyable ? buyable->ToString() : std::string("(none)")));
}
} // namespace

std::string BuyResult::ToString() const
{
    if (Success())
        return "SUCCESS";
    return "FAILED: " + *FailureReason;
}

Shop::Shop(std::shared_ptr<ILogger> theLogger) : logger(ShopConstants::PackageName, std::nullopt, std::move(theLogger))
{
    this->logger.Info("Initializing Shop.");
}

Shop::~Shop()
{
    // Both tests are needed: the ledger is unset if Build never ran, and the subscription is still
    // 0 if Build ended before subscribing.
    if (credits && ledgerSubscription)
        credits->RemoveCreditChangedListener(ledgerSubscription);
}

engine::Task<std::shared_ptr<Shop>> Shop::Create(std::shared_ptr<ICredits> credits, std::shared_ptr<ILogger> logger,
                                                 std::shared_ptr<IBuyablesProvider> buyablesProvider)
{
    auto shop = std::make_shared<Shop>(logger);
    return Build(std::move(shop), std::move(credits), std::move(buyablesProvider));
}

engine::Task<std::shared_ptr<Shop>> Shop::Create(std::shared_ptr<Database::IDatabaseProvider> dbProvider,
                                                 std::shared_ptr<IAnalytics> analytics, std::shared_ptr<ILogger> logger,
                                                 std::shared_ptr<IBuyablesProvider> buyablesProvider)
{
    auto shop = std::make_shared<Shop>(logger);
    std::shared_ptr<ICredits> credits = co_await Credits::Create(
        std::make_shared<Persistence::ResourcesCreditsConfigProvider>(), std::move(dbProvider), std::move(analytics));
    co_return co_await Build(std::move(shop), std::move(credits), std::move(buyablesProvider));
}

engine::Task<std::shared_ptr<Shop>> Shop::Build(std::shared_ptr<Shop> shop, std::shared_ptr<ICredits> credits,
                                                std::shared_ptr<IBuyablesProvider> buyablesProvider)
{
    shop->credits = credits;
    shop->buyablesProvider =
        buyablesProvider ? buyablesProvider : std::make_shared<AddressableBuyablesProvider>(shop->logger.Logger());
    // An exception here ends Build before anything is subscribed, so the destructor then has
    // nothing to remove.
    co_await shop->buyablesProvider->Populate(shop->buyables);
    shop->AddStrategy(std::make_shared<CreditBuyStrategy>(credits));
    // The shop owns the ledger and the ledger keeps this listener. A shared pointer in the lambda
    // would close that circle and keep both alive for good.
    std::weak_ptr<Shop> weak = shop;
    shop->ledgerSubscription = credits->AddCreditChangedListener(
        [weak](const std::string& creditName)
        {
            if (auto self = weak.lock())
                self->CreditChangedEvent.Invoke(creditName);
        });
    shop->logger.Info("Shop initialized.");
    co_return shop;
}

void Shop::AddStrategy(std::shared_ptr<IBuyStrategy> strategy)
{
    const std::string& id = strategy->StrategyID();
    if (!strategies.emplace(id, std::move(strategy)).second)
        logger.Error("A buy strategy with the id " + id + " is already added.");
}

IBuyStrategy* Shop::StrategyOf(const IBuyable& buyable) const
{
    // The result is a borrowed pointer, good for a call made at once; Buy takes a shared copy
    // instead because its strategy must last across a wait.
    auto it = strategies.find(buyable.StrategyID());
    return it == strategies.end() ? nullptr : it->second.get();
}

engine::Task<BuyResult> Shop::Buy(std::string buyableId)
{
    std::shared_ptr<const IBuyable> buyable;
    if (TryGetBuyableById(buyableId, buyable))
        return Buy(std::move(buyable));
    return engine::Task<BuyResult>::FromResult(BuyResult{nullptr, ShopFailureReason::BuyableNotFound});
}

engine::Task<BuyResult> Shop::Buy(std::shared_ptr<const IBuyable> buyable)
{
    logger.Info("Initiating shop purchase of " + Highlighted(buyable.get()) + ".");
    std::shared_ptr<IBuyStrategy> strategy;
    if (buyable)
    {
        if (auto it = strategies.find(buyable->StrategyID()); it != strategies.end())
            strategy = it->second;
    }
    // A null buyable ends here too, because no strategy was looked up for it, and gets the same
    // WrongStrategy result.
    if (!strategy)
    {
        logger.Error("No buy strategy \"" + (buyable ? buyable->StrategyID() : std::string()) + "\" for " +
                     Highlighted(buyable.get()) + ".");
        // The buyable is moved only now, since the error line above still reads it.
        BuyResult result{std::move(buyable), ShopFailureReason::WrongStrategy};
        logger.Info(ResultText(result));
        return engine::Task<BuyResult>::FromResult(std::move(result));
    }
    return BuyWith(logger, std::move(strategy), std::move(buyable));
}

engine::Task<BuyResult> Shop::BuyWith(ServiceLog log, std::shared_ptr<IBuyStrategy> strategy,
                                      std::shared_ptr<const IBuyable> buyable)
{
    // The coroutine holds its own log and strategy, so a purchase that is waiting does not depend
    // on the shop still existing.
    BuyResult result = co_await strategy->Buy(std::move(buyable));
    log.Info(ResultText(result));
    co_return result;
}

std::string Shop::ResultText(const BuyResult& result)
{
    // Apart from the highlighting, a refused purchase reads "Purchase of X - Result: FAILED.
    // Reason: NotEnoughCredits."
    std::string text = "Purchase of " + Highlighted(result.Buyable.get()) + " - Result: ";
    if (result.Success())
        return text + PrettyPrint::Bold(PrettyPrint::Green("SUCCESS."));
    return text + PrettyPrint::Bold(PrettyPrint::Red("FAILED.")) +
           " Reason: " + PrettyPrint::Red(*result.FailureReason) + ".";
}

PurchaseAvailability Shop::IsAvailableForBuying(const IBuyable& buyable)
{
    if (IBuyStrategy* strategy = StrategyOf(buyable))
        return strategy->IsAvailableForBuying(buyable);
    logger.Error("No buy strategy \"" + buyable.StrategyID() + "\" for " + Highlighted(&buyable) + ".");
    return PurchaseAvailability::Unknown;
}

bool Shop::TryGetBuyableById(const std::string& id, std::shared_ptr<const IBuyable>& buyable) const
{
    auto it = buyables->find(id);
    if (it == buyables->end())
    {
        // Clears whatever the caller's pointer held, so a miss cannot be mistaken for an earlier
        // find.
        buyable = nullptr;
        return false;
    }
    buyable = it->second;
    return true;
}

void Shop::AddBuyable(std::shared_ptr<const IBuyable> buyable)
{
    if (!buyable)
        return;
    const std::string& id = buyable->Id();
    // Tested before the move below, so the error line can still print the refused buyable.
    if (buyables->contains(id))
    {
        logger.Error("Error when adding new buyable to Shop: " + Highlighted(buyable.get()) + " already added.");
        return;
    }
    buyables->emplace(id, std::move(buyable));
}

engine::Task<void> Shop::Reset()
{
    // A fresh catalogue: a refill still running from an earlier Reset fills the one it was given, not this.
    buyables = std::make_shared<BuyableMap>();
    // Nobody waits for the refill: the returned task covers the ledger's reset alone, and lookups
    // can miss ids until the provider has added them.
    buyablesProvider->Populate(buyables).Forget();
    return credits->Reset();
}

engine::SubscriptionId Shop::AddCreditChangedListener(CreditChangedListener listener)
{
    return CreditChangedEvent
        .Subscribe(
            [listener = std::move(listener)](const std::string& creditName)
            {
                // A standard exception from one listener is logged here and does not travel back
                // into the event or the ledger change that raised it.
                try
                {
                    listener(creditName);
                }
                catch (const std::exception& error)
                {
                    engine::Log::Exception("A credit listener failed for " + creditName + ": " + error.what(), "Shop");
                }
            })
        .Release();
}

void Shop::RemoveCreditChangedListener(engine::SubscriptionId listener)
{
    CreditChangedEvent.Unsubscribe(listener);
}

} // namespace QuillGames::Shop
