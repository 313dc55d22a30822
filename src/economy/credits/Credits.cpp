/*
 * Changes credit balances as whole actions. AddCredits and ExchangeCredits turn their arguments
 * into a list of signed changes and pass it to Apply, which tests the list before it runs
 * ExchangeCreditsOp on the nonzero entries. The balances live in the persistence manager, and a
 * write scope around the changes lets them be stored together. An applied change is either
 * reported to analytics at once or added to a running total for its placement, and then the
 * listeners are told. Running totals exist only for a ledger created with a settings provider.
 */
#include "economy/credits/Credits.h"

#include "database/IDatabaseProvider.h"
#include "economy/credits/CreditsAnalytics.h"
#include "engine/log/Log.h"
#include "services/analytics/AnalyticsParameter.h"
#include "services/analytics/IAnalytics.h"

#include <algorithm>

namespace QuillGames
{

namespace
{
constexpr const char* Channel = "QLCredits";
}

Credits::Credits(std::shared_ptr<Persistence::ICreditsPersistenceManager> manager,
                 std::shared_ptr<IAnalytics> analytics)
    : Credits(std::move(manager), std::make_unique<Analytics::CreditsAnalytics>(std::move(analytics)))
{
}

Credits::Credits(std::shared_ptr<Persistence::ICreditsPersistenceManager> manager,
                 std::unique_ptr<Analytics::ICreditsAnalytics> theCreditsAnalytics)
    : creditsAnalytics(std::move(theCreditsAnalytics)), persistenceManager(std::move(manager))
{
}

Credits::~Credits()
{
    // The provider is shared and can outlive this ledger, so the handler is taken off by its id; 0
    // means none was registered.
    if (analyticsSettingsProvider && cumulativeSubscription)
        analyticsSettingsProvider->OnLogCumulativeTransaction().Unsubscribe(cumulativeSubscription);
}

engine::Task<std::shared_ptr<Credits>>
Credits::Create(std::shared_ptr<Persistence::ICreditsConfigProvider> creditsConfigProvider,
                std::shared_ptr<Database::IDatabaseProvider> databaseProvider, std::shared_ptr<IAnalytics> analytics)
{
    auto database = databaseProvider->GetDatabase(false);
    auto manager =
        co_await Persistence::CreditsPersistenceManager::Create(std::move(database), std::move(creditsConfigProvider));
    co_return std::make_shared<Credits>(std::move(manager), std::move(analytics));
}

engine::Task<std::shared_ptr<Credits>>
Credits::Create(std::shared_ptr<Persistence::ICreditsConfigProvider> creditsConfigProvider,
                std::shared_ptr<Database::IDatabaseProvider> databaseProvider,
                std::shared_ptr<Analytics::IAnalyticsSettingsProvider> analyticsProvider)
{
    auto credits =
        co_await Create(std::move(creditsConfigProvider), std::move(databaseProvider), analyticsProvider->Analytics());
    credits->analyticsSettingsProvider = analyticsProvider;
    // Has to follow make_shared: weak_from_this gives an empty pointer until a shared_ptr owns the
    // ledger, and the handler would then never find it.
    credits->InitializeCumulativeTransactions(analyticsProvider);
    co_return credits;
}

// Release gives up automatic removal, so a listener stays until its id is passed to
// RemoveCreditChangedListener.
engine::SubscriptionId Credits::AddCreditChangedListener(CreditChangedListener listener)
{
    // A listener that throws must not cut a change in half: it is logged and the others still run.
    return CreditChangedEvent
        .Subscribe(
            [listener = std::move(listener)](const std::string& creditName)
            {
                try
                {
                    listener(creditName);
                }
                catch (const std::exception& error)
                {
                    engine::Log::Exception("A credit listener failed for " + creditName + ": " + error.what(), Channel);
                }
            })
        .Release();
}

void Credits::RemoveCreditChangedListener(engine::SubscriptionId listener)
{
    CreditChangedEvent.Unsubscribe(listener);
}

std::vector<std::string> Credits::CreditKeys() const
{
    return persistenceManager->CreditsKeys();
}

double Credits::Held(const std::string& creditName) const
{
    return persistenceManager->GetCredit(creditName);
}

double Credits::GetCreditValue(const std::string& creditName) const
{
    if (!persistenceManager->ContainsCredit(creditName))
        return 0;
    return persistenceManager->GetCredit(creditName);
}

// A negative value spends. Nothing is returned, so a refused change shows only in the log;
// ExchangeCredits tells its caller.
void Credits::AddCredits(const std::string& creditName, double value, const std::string& placement)
{
    const Change change[] = {{&creditName, value}};
    Apply(change, placement, "AddCredits");
}

void Credits::AddCredits(const CreditAmount& creditAmount, const std::string& placement)
{
    const Change change[] = {{&creditAmount.Name(), creditAmount.Amount()}};
    Apply(change, placement, "AddCredits");
}

void Credits::AddCredits(const CreditDictionary& credit, const std::string& placement)
{
    // The changes point at the names inside the caller's container instead of copying them, so it
    // must stay unchanged until Apply returns, listeners included.
    std::vector<Change> changes;
    changes.reserve(credit.size());
    for (const auto& [name, value] : credit)
        changes.emplace_back(&name, value);
    Apply(changes, placement, "AddCredits");
}

void Credits::AddCredits(const std::vector<CreditAmount>& creditAmounts, const std::string& placement)
{
    std::vector<Change> changes;
    changes.reserve(creditAmounts.size());
    for (const auto& amount : creditAmounts)
        changes.emplace_back(&amount.Name(), amount.Amount());
    Apply(changes, placement, "AddCredits");
}

// False means that nothing was staged, because the balances are stored in another database, and
// the caller has to store the row itself.
bool Credits::StoreWithBalances(const Database::IDatabase& database, std::string key, CompanionWrite write)
{
    if (!persistenceManager->StoresInto(database))
        return false;
    persistenceManager->StageCompanionWrite(std::move(key), std::move(write));
    return true;
}

bool Credits::AddCreditsStoredWith(const std::string& creditName, double value, const std::string& placement,
                                   const Database::IDatabase& database, std::string key, CompanionWrite write)
{
    // A zero value changes no balance, so there is no write for the row to join; as with a foreign
    // database, the false result leaves the row to the caller.
    if (value == 0 || !persistenceManager->StoresInto(database))
    {
        AddCredits(creditName, value, placement);
        return false;
    }
    // One open write: the balance and the row are staged together, so one transaction takes both.
    Persistence::CreditsWriteScope scope(*persistenceManager);
    // With no scope open this would stage the row at once, ahead of the balance, and the two could
    // land in different transactions.
    persistenceManager->StageCompanionWrite(std::move(key), std::move(write));
    const Change change[] = {{&creditName, value}};
    Apply(change, placement, "AddCredits");
    return true;
}

bool Credits::Apply(std::span<const Change> changes, const std::string& placement, const char* operation)
{
    // Test the whole call before anything changes; a credit named twice carries its first change forward.
    auto& after = balanceCheck;
    // A refused call returns with its entries still in the list, and their name pointers may no
    // longer be valid by now.
    after.clear();
    for (const Change& change : changes)
    {
        const std::string* name = change.first;
        double delta = change.second;
        if (delta == 0)
            continue;
        // Names are compared by text, since two entries for one credit can point at different
        // strings. With 100 held, changes of -60 and -60 give 40 and then -20, so the call is
        // refused although each would fit alone.
        auto it =
            std::find_if(after.begin(), after.end(), [name](const Change& entry) { return *entry.first == *name; });
        double current = it != after.end() ? it->second : Held(*name);
        double result = current + delta;
        // Only a spend can be refused: a gain of 3 on a balance of -5 passes, although the result
        // is still below zero.
        if (delta < 0 && result < 0)
        {
            engine::Log::Error(std::string(operation) + " refused: it would take " + *name + " below zero (" +
                                   InvariantNumber(current) + " " + InvariantNumber(delta) + ", placement " +
                                   placement + ")",
                               Channel);
            return false;
        }
        if (it != after.end())
            it->second = result;
        else
            after.emplace_back(name, result);
    }
    // An empty list, or one of zeros only, counts as success without an id, a write or an event.
    if (after.empty())
        return true;
    // The list is not read again, so a listener that calls back into Apply from the loop below can
    // reuse it.
    after.clear();

    // Stays open over the whole loop, so the balances of all changes are staged together when it
    // closes.
    Persistence::CreditsWriteScope write(*persistenceManager);
    std::string transactionId = creditsAnalytics->GenerateUniqueString();
    for (const auto& [name, delta] : changes)
    {
        if (delta != 0)
            ExchangeCreditsOp(*name, delta, placement, transactionId);
    }
    return true;
}

// Expects a change that Apply has already tested; there is no check against zero here. Listeners
// run inside the loop of Apply, so they see this credit's new balance but not yet the later
// changes of the same call.
void Credits::ExchangeCreditsOp(const std::string& creditName, double delta, const std::string& source,
                                const std::string& transactionId)
{
    if (!persistenceManager->ContainsCredit(creditName))
        persistenceManager->SetCredit(creditName, 0);
    double current = persistenceManager->GetCredit(creditName);
    persistenceManager->SetCredit(creditName, current + delta);

    // Changes of a cumulative placement are summed per credit and placement instead of being sent:
    // +10, +5 and -3 become a single event of 12 once the provider asks.
    if (cumulativeTransactions &&
        std::find(cumulativeTransactionsPlacements.begin(), cumulativeTransactionsPlacements.end(), source) !=
            cumulativeTransactionsPlacements.end())
        (*cumulativeTransactions)[{creditName, source}] += delta;
    else
        LogVirtualTransaction(transactionId, creditName, current, delta, source);
    RaiseCreditChanged(creditName);
}

void Credits::LogVirtualTransaction(const std::string& transactionId, const std::string& creditName, double current,
                                    double delta, const std::string& source)
{
    // The balance has already changed here, so a failed report is logged and the remaining changes
    // and listeners still get their turn.
    try
    {
        creditsAnalytics->LogVirtualTransaction(transactionId, creditName, current, delta, source);
    }
    catch (const std::exception& error)
    {
        engine::Log::Exception(std::string("ql_virtual_transaction not sent: ") + error.what(), Channel);
    }
}

void Credits::RaiseCreditChanged(const std::string& creditName)
{
    CreditChangedEvent.Invoke(creditName);
}

void Credits::SetCredits(const std::string& creditName, double value, const std::string& placement)
{
    if (value < 0)
    {
        engine::Log::Error("SetCredits refused: " + creditName + " cannot be set below zero (" +
                               InvariantNumber(value) + ", placement " + placement + ")",
                           Channel);
        return;
    }
    // Read before the write, because the report needs the old balance: from 100 to 30 it carries
    // 100 and a delta of -70.
    double current = GetCreditValue(creditName);
    {
        // The inner block closes the scope, so the balance is staged before the report and the
        // listeners run.
        Persistence::CreditsWriteScope write(*persistenceManager);
        persistenceManager->SetCredit(creditName, value);
    }
    // Sent at once even for a cumulative placement, and also when the value is unchanged, with a
    // delta of 0.
    LogVirtualTransaction(creditsAnalytics->GenerateUniqueString(), creditName, current, value - current, placement);
    RaiseCreditChanged(creditName);
}

// Each entry is compared on its own; an exact match is enough and an empty list is affordable.
bool Credits::PlayerHasCredits(const CreditDictionary& credits) const
{
    for (const auto& [name, amount] : credits)
    {
        if (amount > Held(name))
            return false;
    }
    return true;
}

bool Credits::PlayerHasCredits(const std::vector<CreditAmount>& credits) const
{
    for (const auto& credit : credits)
    {
        if (credit.Amount() > Held(credit.Name()))
            return false;
    }
    return true;
}

bool Credits::ExchangeCredits(const CreditDictionary& toSpend, const CreditDictionary& toReceive,
                              const std::string& placement)
{
    // Tested against the balances before the exchange, so what is received cannot pay for what is
    // spent.
    if (!PlayerHasCredits(toSpend))
        return false;
    std::vector<Change> changes;
    changes.reserve(toSpend.size() + toReceive.size());
    for (const auto& [name, value] : toReceive)
        changes.emplace_back(&name, value);
    for (const auto& [name, value] : toSpend)
        changes.emplace_back(&name, -value);
    return Apply(changes, placement, "ExchangeCredits");
}

bool Credits::ExchangeCredits(const std::vector<CreditAmount>& toSpend, const std::vector<CreditAmount>& toReceive,
                              const std::string& placement)
{
    if (!PlayerHasCredits(toSpend))
        return false;
    // Gains come before costs in the list. A credit listed twice in toSpend can pass the check
    // above entry by entry; Apply adds the entries up and refuses them if they exceed the balance.
    std::vector<Change> changes;
    changes.reserve(toSpend.size() + toReceive.size());
    for (const auto& credit : toReceive)
        changes.emplace_back(&credit.Name(), credit.Amount());
    for (const auto& credit : toSpend)
        changes.emplace_back(&credit.Name(), -credit.Amount());
    return Apply(changes, placement, "ExchangeCredits");
}

void Credits::InitializeCumulativeTransactions(std::shared_ptr<Analytics::IAnalyticsSettingsProvider> provider)
{
    // Starts with an empty map, so sums not yet reported are dropped when Reset comes through
    // here.
    cumulativeTransactions.emplace();
    cumulativeTransactionsPlacements = provider->CumulativeTransactionsPlacements();
    // A weak pointer keeps the provider's handler from holding the ledger alive.
    std::weak_ptr<Credits> weak = weak_from_this();
    cumulativeSubscription = provider->OnLogCumulativeTransaction()
                                 .Subscribe(
                                     [weak](const std::string& creditName, const std::string& placement)
                                     {
                                         if (auto self = weak.lock())
                                             self->LogCumulativeTransaction(creditName, placement);
                                     })
                                 .Release();
}

void Credits::LogCumulativeTransaction(const std::string& creditName, const std::string& placement)
{
    if (!cumulativeTransactions)
        return;
    auto it = cumulativeTransactions->find({creditName, placement});
    if (it == cumulativeTransactions->end() || it->second == 0)
        return;
    // The balance passed here is the current one, with the summed changes already in it, unlike a
    // single change, which reports the balance before it.
    LogVirtualTransaction(creditsAnalytics->GenerateUniqueString(), creditName, Held(creditName), it->second,
                          placement);
    // The entry stays with a sum of 0, so asking again without new changes sends nothing.
    it->second = 0;
}

engine::Task<void> Credits::Reset()
{
    return ResetLedger(shared_from_this());
}

// Static with the owner as a parameter: the coroutine keeps its own shared_ptr, so the ledger
// survives the wait even if the caller lets go.
engine::Task<void> Credits::ResetLedger(std::shared_ptr<Credits> self)
{
    co_await self->persistenceManager->Reset();
    if (auto provider = self->analyticsSettingsProvider)
    {
        // The old handler goes first; otherwise two would answer each request, and the destructor
        // knows only the latest id.
        provider->OnLogCumulativeTransaction().Unsubscribe(self->cumulativeSubscription);
        self->cumulativeSubscription = 0;
        self->InitializeCumulativeTransactions(provider);
    }
}

} // namespace QuillGames
