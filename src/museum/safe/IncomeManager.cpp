/*
 * Works out the museum's income from the revealed dinosaurs, feeds it to the safe that gathers it,
 * and handles collecting. InitializeIncomeVaultService must run first: it computes the income,
 * then creates the safe with that starting value and a shared change event. Later recalculations
 * invoke the same event. Until the safe exists nothing can be collected, and the time until it is
 * full comes from a stored value.
 */
#include "museum/safe/IncomeManager.h"

#include "collection/catalogue/DinossaurFossilManager.h"
#include "database/IDatabaseProvider.h"
#include "economy/game-credits/CreditsService.h"
#include "economy/income-vault/MuseumSafe.h"
#include "economy/trinkets/TrinketService.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "framework/epoch-time/Epoch.h"
#include "legacy-save/SaveManager.h"
#include "museum/safe/MuseumSafeConfig.h"
#include "persistent-data/IPersistentData.h"
#include "progression/levels/ExperienceManager.h"
#include "services/analytics/IAnalytics.h"
#include "services/remote-config/IRemoteConfig.h"

#include <algorithm>
#include <stdexcept>

namespace Cretavale::Museum
{

using QuillGames::EpochTime::Epoch;
using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "IncomeManager";

std::shared_ptr<QuillGames::Persistence::IPersistentData> Store()
{
    return GameServices::GetService<QuillGames::Persistence::IPersistentData>();
}
} // namespace

IncomeManager::IncomeManager() = default;

IncomeManager::~IncomeManager()
{
    // Keeps the last estimate in the field that GetMinutesUntilVaultIsFull falls back on when
    // there is no safe.
    TimeUntilFullVault = GetMinutesUntilVaultIsFull();
}

void IncomeManager::RecalculateIncome()
{
    const int32_t old = currentIncome;
    currentIncome = 0;
    auto fossils = Catalogue::DinossaurFossilManager::Instance();
    const auto& stash = SaveManager::museumInventorySaveData.museumInventoryIdList;
    int64_t sum = 0;
    for (const auto& dino : fossils->GetAllRevealedDinoConfigs())
    {
        // A dinosaur whose name is in the stash earns nothing, so moving one in or out calls for a
        // new recalculation.
        if (stash && std::find(stash->begin(), stash->end(), dino->dinossaurName) != stash->end())
            continue;
        sum += dino->GetCurrentIncome();
        // The sum runs in 64 bits and is limited when stored: incomes of 2,000,000,000 and
        // 500,000,000 give 2,147,483,647 rather than a wrapped negative number.
        currentIncome = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
    }
    // An unchanged income ends here, so neither analytics nor the listeners hear about it.
    if (currentIncome == old)
        return;
    if (auto analytics = GameServices::GetService<QuillGames::IAnalytics>())
        analytics->SetUserProperty(GoldRateProperty, std::to_string(currentIncome));
    incomeChanged->Invoke(currentIncome);
}

void IncomeManager::InitFirstOpenEpoch()
{
    auto store = Store();
    if (!store)
        throw std::logic_error("the income manager needs the key-value store, and none is registered");
    // Written once, with 0 meaning not yet set. It is the starting point for the collect event's
    // total time until a first collect is recorded.
    if (store->GetValue<int64_t>(FIRST_OPEN_EPOCH, 0) == 0)
        store->SetValue<int64_t>(FIRST_OPEN_EPOCH, Epoch::Now());
}

engine::Task<void> IncomeManager::InitializeIncomeVaultService()
{
    // Must come before the settings are filled, as the safe takes currentIncome as its starting
    // rate.
    RecalculateIncome();
    InitFirstOpenEpoch();
    const MuseumSafeConfig config = MuseumSafeConfig::Read();
    incomeInterval = config.UpdateAmountInterval;
    if (incomeInterval < 1)
    {
        // The online gatherer refuses an interval below 1: the safe would never fill while the game runs.
        engine::Log::Error("MuseumSafe.UpdateAmountInterval is " + std::to_string(incomeInterval) + "; gathering every " +
                               std::to_string(FallbackIntervalSeconds) + " s",
                           Channel);
        incomeInterval = FallbackIntervalSeconds;
    }

    auto provider = GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    auto credits = GameServices::GetService<CreditsService>();
    auto remote = GameServices::GetService<QuillGames::IRemoteConfig>();
    if (!provider || !credits || !remote)
        throw std::logic_error("the museum safe needs the database provider, the credits and the remote config");
    MuseumSafeSettings settings;
    settings.incomePerMinute = currentIncome;
    settings.gatherIntervalSeconds = incomeInterval;
    settings.onIncomeChanged = incomeChanged;
    // Looks the level up at each call instead of storing it, so the safe gets the current level
    // whenever it asks.
    settings.experienceLevel = [] { return ProgressionTrack::ExperienceManager::Instance()->GetCurrentLevel(); };
    scVault = co_await Cretavale::MuseumSafe::Create(credits->GetQlCredits(), provider, remote, std::move(settings));
}

bool IncomeManager::CanCollectStoredIncome() const
{
    return scVault && scVault->Amount() > 0 && !blockReward;
}

bool IncomeManager::WithdrawAllMuseumSafe(int32_t multiplier)
{
    if (!CanCollectStoredIncome())
    {
        engine::Log::Warning("The safe has nothing to collect now; the collect is ignored", Channel);
        return false;
    }
    // Sent before the withdrawal and before the new collect time is stored, because the event
    // reads both the amount still in the safe and the previous collect time. In the other order it
    // would report an emptied safe and almost no elapsed time.
    SendVaultCollectedAnalytics(scVault->Amount(), multiplier == 2);
    scVault->WithdrawAll(multiplier);
    if (auto store = Store())
        store->SetValue<int64_t>(LAST_VAULT_COLLECT_EPOCH, Epoch::Now());
    return true;
}

void IncomeManager::SendVaultCollectedAnalytics(int32_t rewardAmount, bool isDouble)
{
    auto analytics = GameServices::GetService<QuillGames::IAnalytics>();
    if (!analytics)
        return;
    auto trinkets = GameServices::GetService<Trinkets::TrinketService>();
    const bool hasTrinket = trinkets && trinkets->GetHasPurchasedTrinket(Trinkets::TrinketType::CURRENCY);
    int64_t since = 0;
    if (auto store = Store())
    {
        since = store->GetValue<int64_t>(LAST_VAULT_COLLECT_EPOCH, 0);
        // No collect recorded yet, so the time is measured from the first opening.
        if (since == 0)
            since = store->GetValue<int64_t>(FIRST_OPEN_EPOCH, 0);
    }
    analytics->SendEvent(VaultCollectEvent,
                         {{"sc_source", static_cast<double>(rewardAmount)},
                          {"watched_ad", isDouble && !hasTrinket},
                          {"current_capacity", static_cast<double>(scVault->Capacity().GetValueAtCurrentLevel())},
                          {"total_time", static_cast<double>(Epoch::Now() - since)},
                          {"has_trinket", hasTrinket}});
}

int32_t IncomeManager::MinutesUntilFull(int64_t capacity, int64_t amount, int64_t incomePerMinute)
{
    // Tested before the income, so a full safe answers 0 even when nothing is being earned.
    if (amount >= capacity)
        return 0;
    if (incomePerMinute <= 0)
        return NoIncomeMinutes;
    // In 64 bits: the space left is at most a 32-bit capacity plus a negative amount's size.
    const int64_t minutes = (capacity - amount) / incomePerMinute;
    // The division rounds down and the result is kept at 1 or more, so 0 is left to mean full.
    // With capacity 1000 and income 50, an amount of 400 gives 12 minutes, while 970 gives 0 and
    // is raised to 1.
    return static_cast<int32_t>(std::clamp<int64_t>(minutes, 1, NoIncomeMinutes));
}

int32_t IncomeManager::GetMinutesUntilVaultIsFull() const
{
    if (!scVault)
        return TimeUntilFullVault;
    return MinutesUntilFull(scVault->Capacity().GetValueAtCurrentLevel(), scVault->Amount(), currentIncome);
}

} // namespace Cretavale::Museum
