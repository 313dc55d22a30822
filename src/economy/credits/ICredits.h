#pragma once

#include "economy/credits/CreditAmount.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"

#include <functional>
#include <string>
#include <vector>

namespace QuillGames
{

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
};

} // namespace QuillGames
