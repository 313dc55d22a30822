#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace Cretavale
{

// What the session bookkeeping needs of the game's credits service: a currency's balance and a call after every
// change of one. The credits service is found under this type in the service locator.
class ICurrencyBalances
{
public:
    virtual ~ICurrencyBalances() = default;
    // The balance truncated to a whole number.
    virtual int GetCreditAmount(const std::string& creditName) = 0;
    // `listener` gets the currency id after every change of its balance.
    virtual engine::SubscriptionId ListenToCurrencyChange(std::function<void(const std::string&)> listener) = 0;
    virtual void StopListeningToCurrencyChange(engine::SubscriptionId subscription) = 0;
};

} // namespace Cretavale
