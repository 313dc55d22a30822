#pragma once

#include "economy/credits/ICredits.h"
#include "economy/income-vault/IIncomeVault.h"
#include "economy/income-vault/IncomeVaultSave.h"

#include <memory>

namespace QuillGames::IncomeVault
{

// The vault "CreditVault_" + credit id. Its capacity is read at every arrival, so an upgrade counts at once.
class CreditIncomeVault final : public IIncomeVault, public std::enable_shared_from_this<CreditIncomeVault>
{
public:
    static constexpr const char* FullEvent = "ql_vault_full";
    static constexpr const char* WithdrawEvent = "ql_vault_withdraw";

    // The vault, ready and gathering: the stored amount is loaded held within 0 and the capacity (and stored so),
    // then each gatherer is connected and started in order (offline first pays the time away at once).
    static std::shared_ptr<CreditIncomeVault> Create(std::shared_ptr<ICredits> credits, std::string creditName,
                                                     std::vector<std::shared_ptr<IncomeGatherer>> gatherStrategies,
                                                     std::shared_ptr<IncomeVaultSave> save,
                                                     std::shared_ptr<IVaultUpgrade> capacity);
    ~CreditIncomeVault() override;

    const std::string& VaultId() const override { return vaultId; }
    int32_t Amount() const override { return amount; }
    IVaultUpgrade& Capacity() const override { return *capacity; }
    const std::vector<std::shared_ptr<IncomeGatherer>>& Gatherers() const override { return gatherers; }
    engine::SubscriptionId AddStoredAmountUpdateListener(std::function<void()> listener) override
    {
        return OnStoredAmountUpdate.Subscribe(std::move(listener)).Release();
    }
    void RemoveStoredAmountUpdateListener(engine::SubscriptionId listener) override
    {
        OnStoredAmountUpdate.Unsubscribe(listener);
    }
    // A negative multiplier is refused with an error line.
    void WithdrawAll(int32_t multiplier) override;

    // Stores what fits; an amount that fills the vault (exactly too) sends "ql_vault_full". A full vault takes
    // nothing and tells no one.
    void OnStoredAmountIncrease(int32_t storingAmount);

    CreditIncomeVault(std::shared_ptr<ICredits> credits, std::string creditName,
                      std::vector<std::shared_ptr<IncomeGatherer>> gatherStrategies,
                      std::shared_ptr<IncomeVaultSave> save, std::shared_ptr<IVaultUpgrade> capacity);

private:
    void LoadStoredAmount();
    void ConnectGatherers();

    std::string vaultId;
    int32_t amount = 0;
    std::shared_ptr<IVaultUpgrade> capacity;
    std::vector<std::shared_ptr<IncomeGatherer>> gatherers;
    std::vector<engine::SubscriptionId> gatherSubscriptions;
    engine::Event<> OnStoredAmountUpdate;
    std::shared_ptr<ICredits> credits;
    std::string creditName;
    std::shared_ptr<IncomeVaultSave> save;
};

} // namespace QuillGames::IncomeVault
