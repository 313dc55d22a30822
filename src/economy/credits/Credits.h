#pragma once

#include "economy/credits/CreditsPersistenceManager.h"
#include "economy/credits/IAnalyticsSettingsProvider.h"
#include "economy/credits/ICredits.h"
#include "economy/credits/ICreditsAnalytics.h"

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace QuillGames
{
class IAnalytics;
namespace Database
{
class IDatabaseProvider;
}

// The credits ledger: balances in memory, written through to table "CreditsDAO", every change reported as
// "ql_virtual_transaction" with its placement.
class Credits final : public ICredits, public std::enable_shared_from_this<Credits>
{
public:
    Credits(std::shared_ptr<Persistence::ICreditsPersistenceManager> manager, std::shared_ptr<IAnalytics> analytics);
    // With any analytics adapter (tests).
    Credits(std::shared_ptr<Persistence::ICreditsPersistenceManager> manager,
            std::unique_ptr<Analytics::ICreditsAnalytics> creditsAnalytics);
    ~Credits() override;

    // The ready ledger over the provider's database; fails when the stored balances cannot be read.
    static engine::Task<std::shared_ptr<Credits>>
    Create(std::shared_ptr<Persistence::ICreditsConfigProvider> creditsConfigProvider,
           std::shared_ptr<Database::IDatabaseProvider> databaseProvider, std::shared_ptr<IAnalytics> analytics);
    // The same, with the provider's analytics, and the changes of its placements added up until it asks for them.
    static engine::Task<std::shared_ptr<Credits>>
    Create(std::shared_ptr<Persistence::ICreditsConfigProvider> creditsConfigProvider,
           std::shared_ptr<Database::IDatabaseProvider> databaseProvider,
           std::shared_ptr<Analytics::IAnalyticsSettingsProvider> analyticsProvider);

    engine::SubscriptionId AddCreditChangedListener(CreditChangedListener listener) override;
    void RemoveCreditChangedListener(engine::SubscriptionId listener) override;
    std::vector<std::string> CreditKeys() const override;
    double GetCreditValue(const std::string& creditName) const override;
    void AddCredits(const std::string& creditName, double value, const std::string& placement) override;
    void AddCredits(const CreditAmount& creditAmount, const std::string& placement) override;
    void AddCredits(const CreditDictionary& credit, const std::string& placement) override;
    void AddCredits(const std::vector<CreditAmount>& creditAmounts, const std::string& placement) override;
    void SetCredits(const std::string& creditName, double value, const std::string& placement) override;
    bool ExchangeCredits(const CreditDictionary& toSpend, const CreditDictionary& toReceive,
                         const std::string& placement) override;
    bool ExchangeCredits(const std::vector<CreditAmount>& toSpend, const std::vector<CreditAmount>& toReceive,
                         const std::string& placement) override;
    bool PlayerHasCredits(const CreditDictionary& credits) const override;
    bool PlayerHasCredits(const std::vector<CreditAmount>& credits) const override;
    engine::Task<void> Reset() override;
    bool StoreWithBalances(const Database::IDatabase& database, std::string key, CompanionWrite write) override;
    bool AddCreditsStoredWith(const std::string& creditName, double value, const std::string& placement,
                              const Database::IDatabase& database, std::string key, CompanionWrite write) override;

    const std::shared_ptr<Persistence::ICreditsPersistenceManager>& PersistenceManager() const
    {
        return persistenceManager;
    }

private:
    using Change = std::pair<const std::string*, double>;

    // Applies every change in order under one transaction id, stored together; refused whole (false, with a log
    // line) when one would take a balance below zero.
    bool Apply(std::span<const Change> changes, const std::string& placement, const char* operation);
    void ExchangeCreditsOp(const std::string& creditName, double delta, const std::string& source,
                           const std::string& transactionId);
    void RaiseCreditChanged(const std::string& creditName);
    void LogVirtualTransaction(const std::string& transactionId, const std::string& creditName, double current,
                               double delta, const std::string& source);
    void InitializeCumulativeTransactions(std::shared_ptr<Analytics::IAnalyticsSettingsProvider> provider);
    void LogCumulativeTransaction(const std::string& creditName, const std::string& placement);
    double Held(const std::string& creditName) const;
    static engine::Task<void> ResetLedger(std::shared_ptr<Credits> self);

    engine::Event<const std::string&> CreditChangedEvent;
    std::unique_ptr<Analytics::ICreditsAnalytics> creditsAnalytics;
    std::shared_ptr<Persistence::ICreditsPersistenceManager> persistenceManager;
    std::optional<std::map<std::pair<std::string, std::string>, double>> cumulativeTransactions;
    std::vector<std::string> cumulativeTransactionsPlacements;
    // Kept for Reset; each ledger has its own.
    std::shared_ptr<Analytics::IAnalyticsSettingsProvider> analyticsSettingsProvider;
    engine::SubscriptionId cumulativeSubscription = 0;
    // Balances after each change, while Apply tests a call; reused so a change allocates nothing for it.
    std::vector<Change> balanceCheck;
};

} // namespace QuillGames
