/*
 * Collects income from gatherers into a capped amount and pays it into the ledger on withdrawal.
 * Create ties the save to the ledger, loads the stored amount and then starts the gatherers, in
 * that order. From then on each gathered amount passes through OnStoredAmountIncrease, which
 * updates the member and the save together and then tells the listeners. WithdrawAll pays and
 * empties through the save in one step.
 */
#include "economy/income-vault/CreditIncomeVault.h"

#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "services/analytics/IAnalytics.h"

#include <algorithm>

namespace QuillGames::IncomeVault
{

namespace
{
constexpr const char* Channel = "IncomeVault";

// Analytics are optional here: without a registered service the event is dropped and the vault
// works on.
void Send(const char* event, std::vector<AnalyticsParameter> parameters)
{
    if (auto analytics = ServiceLocator::GameServices::GetService<IAnalytics>())
        analytics->SendEvent(event, parameters);
}
} // namespace

CreditIncomeVault::CreditIncomeVault(std::shared_ptr<ICredits> theCredits, std::string theCreditName,
                                     std::vector<std::shared_ptr<IncomeGatherer>> gatherStrategies,
                                     std::shared_ptr<IncomeVaultSave> theSave,
                                     std::shared_ptr<IVaultUpgrade> theCapacity)
    : vaultId("CreditVault_" + theCreditName), capacity(std::move(theCapacity)), gatherers(std::move(gatherStrategies)),
      credits(std::move(theCredits)), creditName(std::move(theCreditName)), save(std::move(theSave))
{
}

std::shared_ptr<CreditIncomeVault>
CreditIncomeVault::Create(std::shared_ptr<ICredits> credits, std::string creditName,
                          std::vector<std::shared_ptr<IncomeGatherer>> gatherStrategies,
                          std::shared_ptr<IncomeVaultSave> save, std::shared_ptr<IVaultUpgrade> capacity)
{
    auto vault = std::make_shared<CreditIncomeVault>(std::move(credits), std::move(creditName),
                                                     std::move(gatherStrategies), std::move(save), std::move(capacity));
    // Comes before the load, because reading or correcting the stored amount can already write a
    // row.
    vault->save->WriteInOrderWith(vault->credits);
    vault->LoadStoredAmount();
    vault->ConnectGatherers();
    return vault;
}

// Entry i of the subscriptions belongs to gatherer i, since ConnectGatherers adds them in that
// order. Counting the subscriptions also fits a vault whose gatherers were never connected.
CreditIncomeVault::~CreditIncomeVault()
{
    for (size_t i = 0; i < gatherSubscriptions.size(); ++i)
        gatherers[i]->RemoveGatherListener(gatherSubscriptions[i]);
}

void CreditIncomeVault::LoadStoredAmount()
{
    int32_t stored = save->GetAmountInVault(vaultId);
    int32_t limit = capacity->GetValueAtCurrentLevel();
    // A stored 150 with a capacity of 100 loads as 100, and a stored -5 as 0; both corrected
    // values are then saved.
    amount = stored < 0 ? 0 : std::min(stored, limit);
    if (amount == stored)
        return;
    if (limit <= 0 && stored > 0)
    {
        // No capacity at all means no level table, not an empty safe: the stored coins wait for a table.
        engine::Log::Warning(vaultId + " has no capacity; its " + std::to_string(stored) + " stored are kept", Channel);
        return;
    }
    // Stored as loaded, so later additions count from the amount the player sees.
    save->SetAmountInVault(vaultId, amount);
}

void CreditIncomeVault::ConnectGatherers()
{
    // Needs a vault already owned by a shared_ptr, so this cannot run in the constructor. The weak
    // pointer keeps a gatherer's callback from holding the vault alive.
    std::weak_ptr<CreditIncomeVault> weak = weak_from_this();
    for (auto& gatherer : gatherers)
    {
        gatherSubscriptions.push_back(gatherer->AddGatherListener(
            [weak](int32_t storingAmount)
            {
                if (auto self = weak.lock())
                    self->OnStoredAmountIncrease(storingAmount);
            }));
        gatherer->Start();
    }
}

void CreditIncomeVault::OnStoredAmountIncrease(int32_t storingAmount)
{
    int32_t limit = capacity->GetValueAtCurrentLevel();
    if (amount >= limit)
        return;
    // Compares with the room left, because amount + storingAmount could overflow. With 80 of 100
    // stored, 15 gives 95; 20 fills the vault exactly; 50 adds 20 and the other 30 are lost.
    if (storingAmount < limit - amount)
    {
        amount += storingAmount;
        save->StoreInVault(vaultId, storingAmount);
    }
    else
    {
        int32_t before = amount;
        amount = limit;
        save->StoreInVault(vaultId, limit - before);
        Send(FullEvent, {{"vault_id", vaultId}, {"current_capacity", static_cast<double>(limit)}});
    }
    OnStoredAmountUpdate.Invoke();
}

void CreditIncomeVault::WithdrawAll(int32_t multiplier)
{
    if (multiplier < 0)
    {
        engine::Log::Error("WithdrawAll of " + vaultId + " refused: multiplier " + std::to_string(multiplier), Channel);
        return;
    }
    // Sent before the payment, while the amount still holds what is collected.
    Send(WithdrawEvent, {{"vault_id", vaultId},
                         {"multiplier", static_cast<double>(multiplier)},
                         {"amount_collected", static_cast<double>(amount)},
                         {"current_capacity", static_cast<double>(capacity->GetValueAtCurrentLevel())}});
    // Paid and emptied in one transaction: a stop in between can neither pay the same coins twice nor lose them.
    save->ClearAndPay(vaultId, *credits, creditName, static_cast<double>(multiplier) * amount,
                      "CreditIncomeVault: " + vaultId);
    amount = 0;
    // Raised after the reset, so listeners reading Amount see 0.
    OnStoredAmountUpdate.Invoke();
}

} // namespace QuillGames::IncomeVault
