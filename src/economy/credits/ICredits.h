#pragma once

#include "economy/credits/CreditAmount.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"

#include <functional>
#include <string>
#include <vector>

namespace QuillGames
{
namespace Database
{
class DatabaseContext;
class IDatabase;
} // namespace Database

// A write of another table that must reach the file in order with the balances. It runs on the database worker,
// inside a write transaction of the ledger; it makes sure of its table itself.
using CompanionWrite = std::function<void(Database::DatabaseContext&)>;

// The player's balances of named credits. Every change names its cause (the placement), is reported to analytics
// and stored at once; listeners hear the id of each credit that changed. No operation takes a balance below zero:
// such a change is refused whole, with a log line. Main thread only.
class ICredits
{
public:
    using CreditChangedListener = std::function<void(const std::string& creditName)>;

    virtual ~ICredits() = default;

    virtual engine::SubscriptionId AddCreditChangedListener(CreditChangedListener listener) = 0;
    virtual void RemoveCreditChangedListener(engine::SubscriptionId listener) = 0;

    // The ids held in memory.
    virtual std::vector<std::string> CreditKeys() const = 0;
    // 0 for an id not held (nothing is created).
    virtual double GetCreditValue(const std::string& creditName) const = 0;

    // A value of 0 changes nothing; a negative value subtracts. All amounts of one call share one transaction
    // id and are stored together.
    virtual void AddCredits(const std::string& creditName, double value, const std::string& placement) = 0;
    virtual void AddCredits(const CreditAmount& creditAmount, const std::string& placement) = 0;
    virtual void AddCredits(const CreditDictionary& credit, const std::string& placement) = 0;
    virtual void AddCredits(const std::vector<CreditAmount>& creditAmounts, const std::string& placement) = 0;
    // Always reported, also when the value does not change.
    virtual void SetCredits(const std::string& creditName, double value, const std::string& placement) = 0;

    // Spends `toSpend` for `toReceive` when the player holds the whole price: gains first, then costs, under one
    // transaction id, stored in one database transaction. False, and nothing changes, when something is short.
    virtual bool ExchangeCredits(const CreditDictionary& toSpend, const CreditDictionary& toReceive,
                                 const std::string& placement) = 0;
    virtual bool ExchangeCredits(const std::vector<CreditAmount>& toSpend, const std::vector<CreditAmount>& toReceive,
                                 const std::string& placement) = 0;

    // True when no amount is above its balance (an id not held counts as 0).
    virtual bool PlayerHasCredits(const CreditDictionary& credits) const = 0;
    virtual bool PlayerHasCredits(const std::vector<CreditAmount>& credits) const = 0;

    // Loads the configured and stored balances again.
    virtual engine::Task<void> Reset() = 0;

    // Stores a row of another table of the ledger's own database in order with the balances: the row and every
    // balance written before it reach the file in that order, so a row written after a balance is never older in
    // the file than that balance. `key` names the row: a newer write of the same key replaces one not yet
    // written. False when this ledger cannot (another database, or a ledger without such writes): the caller then
    // writes the row itself.
    virtual bool StoreWithBalances(const Database::IDatabase& database, std::string key, CompanionWrite write)
    {
        (void)database, (void)key, (void)write;
        return false;
    }
    // AddCredits, and `write` stored in the same transaction as the new balance: both reach the file or neither.
    // False when the ledger stored `write` not at all (a value of 0 changes nothing; or as StoreWithBalances):
    // the balance is then changed as AddCredits does, and the caller writes the row itself.
    virtual bool AddCreditsStoredWith(const std::string& creditName, double value, const std::string& placement,
                                      const Database::IDatabase& database, std::string key, CompanionWrite write)
    {
        (void)database, (void)key, (void)write;
        AddCredits(creditName, value, placement);
        return false;
    }
};

} // namespace QuillGames
