#pragma once

#include "economy/income-vault/IncomeGatherer.h"
#include "economy/vault-upgrades/IVaultUpgrade.h"
#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QuillGames::IncomeVault
{

// A vault of one credit, filled by its gatherers up to its capacity and emptied into the ledger at once.
class IIncomeVault
{
public:
    virtual ~IIncomeVault() = default;
    virtual const std::string& VaultId() const = 0;
    virtual int32_t Amount() const = 0;
    virtual IVaultUpgrade& Capacity() const = 0;
    virtual const std::vector<std::shared_ptr<IncomeGatherer>>& Gatherers() const = 0;
    virtual engine::SubscriptionId AddStoredAmountUpdateListener(std::function<void()> listener) = 0;
    virtual void RemoveStoredAmountUpdateListener(engine::SubscriptionId listener) = 0;
    // Pays multiplier x the stored amount and empties the vault.
    virtual void WithdrawAll(int32_t multiplier) = 0;
};

} // namespace QuillGames::IncomeVault
