#pragma once

#include "collection/cosmetics/MuseumIncome.h"
#include "economy/income-vault/IIncomeVault.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "widgets/MuseumSeams.h"

#include <cstdint>
#include <memory>

namespace Cretavale::Museum
{

// The museum's income: soft currency per minute from the revealed dinosaurs that are not in the stash (each
// dinosaur's own income already counts its fossils, skins, poses and pedestal), and the museum safe, the vault
// "CreditVault_SOFT" that it fills while the game runs and while it is closed. One for the whole run, registered
// by the start as itself and as both museum-income seams. Main thread only.
class IncomeManager final : public Cosmetics::IMuseumIncome, public Widgets::IMuseumIncome
{
public:
    static constexpr const char* LAST_VAULT_COLLECT_EPOCH = "LastVaultCollectEpochTime";
    static constexpr const char* FIRST_OPEN_EPOCH = "FirstOpenEpochTime";
    static constexpr const char* GoldRateProperty = "current_wallet_goldRate";
    static constexpr const char* VaultCollectEvent = "vault_collect";
    // Minutes until full without income: ten years.
    static constexpr int32_t NoIncomeMinutes = 5256000;
    // The online gather's interval when the settings give none.
    static constexpr int32_t FallbackIntervalSeconds = 60;

    IncomeManager();
    ~IncomeManager() override;

    // Once, at start, after the timers, the resume notifier and the online monitor: the income, the first-open
    // time, the settings, then the vault (its saves, the capacity table, the offline and the online gatherer)
    // and IncomeService. Fails when the vault cannot be built.
    engine::Task<void> InitializeIncomeVaultService();

    // Sums the income again; a changed sum sets "current_wallet_goldRate" and raises OnIncomeChanged. A dinosaur
    // without a balance row stops it with that error (the partial sum stays, nothing is told).
    void RecalculateIncome() override;
    int32_t GetIncomePerMinute() const { return currentIncome; }
    int32_t CurrentIncome() const override { return currentIncome; }
    engine::Event<int32_t>& OnIncomeChanged() override { return *incomeChanged; }

    // The vault holds something and no first-person walk blocks the safe.
    bool CanCollectStoredIncome() const;
    void BlockMuseumSafePopup(bool block) { blockReward = block; }
    bool IsBlocked() const { return blockReward; }

    // The safe's collect: "vault_collect", the vault pays multiplier x its amount and empties (one transaction),
    // and "LastVaultCollectEpochTime". Refused (false, nothing sent or paid) when there is nothing to collect or
    // the walk blocks it, so a second tap of the same collect pays nothing.
    bool WithdrawAllMuseumSafe(int32_t multiplier);

    // 0 when full, NoIncomeMinutes without income, else at least 1; before the vault exists the value kept
    // when the last manager went.
    int32_t GetMinutesUntilVaultIsFull() const;
    static int32_t MinutesUntilFull(int64_t capacity, int64_t amount, int64_t incomePerMinute);

    const std::shared_ptr<QuillGames::IncomeVault::IIncomeVault>& Vault() const { return scVault; }
    int32_t IncomeInterval() const { return incomeInterval; }

    // The minutes-until-full of the last manager that went; 0 before that.
    static inline int32_t TimeUntilFullVault = 0;

private:
    void InitFirstOpenEpoch();
    void SendVaultCollectedAnalytics(int32_t rewardAmount, bool isDouble);

    std::shared_ptr<engine::Event<int32_t>> incomeChanged = std::make_shared<engine::Event<int32_t>>();
    bool blockReward = false;
    int32_t currentIncome = 0;
    int32_t incomeInterval = FallbackIntervalSeconds;
    std::shared_ptr<QuillGames::IncomeVault::IIncomeVault> scVault;
};

} // namespace Cretavale::Museum
