/*
 * Declares a shop that sells buyables and also answers as the credits ledger behind it. The credit
 * overrides keep no balances of their own, so code using the shop as ICredits and code using the
 * ledger directly see the same amounts. Listeners are handled differently: they join the shop's
 * own event, which is fired from a single subscription to the ledger. Create is the way to get a
 * working shop, because the constructor leaves the ledger pointer empty and the forwarding methods
 * use it without a test.
 */
#pragma once

#include "economy/credits/ICredits.h"
#include "economy/shop/BuyStrategy.h"
#include "economy/shop/IBuyablesProvider.h"
#include "economy/shop/IShop.h"
#include "services/ServiceLog.h"

#include <map>
#include <memory>

namespace QuillGames
{
// Declaring the name is enough here, since Create mentions the type only inside a shared_ptr.
class IAnalytics;
namespace Database
{
class IDatabaseProvider;
}
} // namespace QuillGames

namespace QuillGames::Shop
{

// Sells the catalogue's buyables through their strategies, and is also the ledger it was built on: every credit
// operation is passed on to it, and the ledger's change events reach the shop's listeners.
class Shop final : public IShop, public ICredits, public std::enable_shared_from_this<Shop>
{
public:
    // Public because std::make_shared has to reach it; the object is not ready for use until Build
    // has finished.
    explicit Shop(std::shared_ptr<ILogger> logger);
    ~Shop() override;

    // The shop on the given ledger, with its catalogue loaded (from the "Buyables" label without a provider).
    static engine::Task<std::shared_ptr<Shop>> Create(std::shared_ptr<ICredits> credits,
                                                      std::shared_ptr<ILogger> logger,
                                                      std::shared_ptr<IBuyablesProvider> buyablesProvider = nullptr);
    // The same on a ledger of its own over the resource "CreditConfig".
    static engine::Task<std::shared_ptr<Shop>> Create(std::shared_ptr<Database::IDatabaseProvider> dbProvider,
                                                      std::shared_ptr<IAnalytics> analytics,
                                                      std::shared_ptr<ILogger> logger,
                                                      std::shared_ptr<IBuyablesProvider> buyablesProvider = nullptr);

    engine::Task<BuyResult> Buy(std::string buyableId) override;
    // A buyable whose strategy the shop does not have is "WrongStrategy".
    engine::Task<BuyResult> Buy(std::shared_ptr<const IBuyable> buyable) override;
    // Unknown for a buyable whose strategy the shop does not have.
    PurchaseAvailability IsAvailableForBuying(const IBuyable& buyable) override;
    bool TryGetBuyableById(const std::string& id, std::shared_ptr<const IBuyable>& buyable) const override;
    void AddBuyable(std::shared_ptr<const IBuyable> buyable) override;
    // Also the ledger's Reset.
    engine::Task<void> Reset() override;

    // Counts the current map, which Reset replaces with an empty one, so the number can be low
    // until the refill ends.
    size_t BuyableCount() const { return buyables->size(); }
    // A second strategy with the same id is refused with an error line.
    void AddStrategy(std::shared_ptr<IBuyStrategy> strategy);

    // The id belongs to the shop's event, not to the ledger's, so it must be given back to the
    // shop's RemoveCreditChangedListener.
    engine::SubscriptionId AddCreditChangedListener(CreditChangedListener listener) override;
    void RemoveCreditChangedListener(engine::SubscriptionId listener) override;
    std::vector<std::string> CreditKeys() const override { return credits->CreditKeys(); }
    double GetCreditValue(const std::string& creditName) const override { return credits->GetCreditValue(creditName); }
    bool StoreWithBalances(const Database::IDatabase& database, std::string key, CompanionWrite write) override
    {
        return credits->StoreWithBalances(database, std::move(key), std::move(write));
    }
    bool AddCreditsStoredWith(const std::string& creditName, double value, const std::string& placement,
                              const Database::IDatabase& database, std::string key, CompanionWrite write) override
    {
        return credits->AddCreditsStoredWith(creditName, value, placement, database, std::move(key),
                                             std::move(write));
    }
    // Changes the ledger without a purchase or a strategy. The shop's listeners hear of it through
    // the ledger's change event, not from this method.
    void AddCredits(const std::string& creditName, double value, const std::string& placement) override
    {
        credits->AddCredits(creditName, value, placement);
    }
    void AddCredits(const CreditAmount& creditAmount, const std::string& placement) override
    {
        credits->AddCredits(creditAmount, placement);
    }
    void AddCredits(const CreditDictionary& credit, const std::string& placement) override
    {
        credits->AddCredits(credit, placement);
    }
    void AddCredits(const std::vector<CreditAmount>& creditAmounts, const std::string& placement) override
    {
        credits->AddCredits(creditAmounts, placement);
    }
    void SetCredits(const std::string& creditName, double value, const std::string& placement) override
    {
        credits->SetCredits(creditName, value, placement);
    }
    // Spending comes first and receiving second. Both have the same type, so swapped arguments
    // would still compile.
    bool ExchangeCredits(const CreditDictionary& toSpend, const CreditDictionary& toReceive,
                         const std::string& placement) override
    {
        return credits->ExchangeCredits(toSpend, toReceive, placement);
    }
    bool ExchangeCredits(const std::vector<CreditAmount>& toSpend, const std::vector<CreditAmount>& toReceive,
                         const std::string& placement) override
    {
        return credits->ExchangeCredits(toSpend, toReceive, placement);
    }
    bool PlayerHasCredits(const CreditDictionary& toHave) const override { return credits->PlayerHasCredits(toHave); }
    bool PlayerHasCredits(const std::vector<CreditAmount>& toHave) const override
    {
        return credits->PlayerHasCredits(toHave);
    }

    // Static, because BuyWith calls it without a shop.
    static std::string ResultText(const BuyResult& result);

private:
    // Takes the shop as a shared pointer, which keeps it alive while the catalogue loads.
    static engine::Task<std::shared_ptr<Shop>> Build(std::shared_ptr<Shop> shop, std::shared_ptr<ICredits> credits,
                                                     std::shared_ptr<IBuyablesProvider> buyablesProvider);
    static engine::Task<BuyResult> BuyWith(ServiceLog log, std::shared_ptr<IBuyStrategy> strategy,
                                           std::shared_ptr<const IBuyable> buyable);
    // Null when no strategy has the buyable's StrategyID; the map keeps ownership.
    IBuyStrategy* StrategyOf(const IBuyable& buyable) const;

    // Shared with the credit strategy, so both work on the same ledger.
    std::shared_ptr<ICredits> credits;
    ServiceLog logger;
    // Kept after the first load because Reset asks it to fill the next catalogue.
    std::shared_ptr<IBuyablesProvider> buyablesProvider;
    // Starts as an empty map and is replaced only by another new one, so lookups can use it
    // without a null test.
    std::shared_ptr<BuyableMap> buyables = std::make_shared<BuyableMap>();
    // Keyed by StrategyID, for example "credit" for the strategy that Build adds.
    std::map<std::string, std::shared_ptr<IBuyStrategy>> strategies;
    engine::Event<const std::string&> CreditChangedEvent;
    // 0 means not subscribed, which the destructor relies on.
    engine::SubscriptionId ledgerSubscription = 0;
};

} // namespace QuillGames::Shop
