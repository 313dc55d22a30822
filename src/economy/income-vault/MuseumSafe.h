#pragma once

#include "economy/credits/ICredits.h"
#include "economy/income-vault/CreditIncomeVault.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace QuillGames
{
class IRemoteConfig;
namespace Database
{
class IDatabaseProvider;
}
} // namespace QuillGames

namespace Cretavale
{

struct IncomeVaultIds
{
    // The museum safe: soft currency.
    static constexpr const char* SC = "CreditVault_SOFT";
};

// What the museum hands its safe: the income per minute at start (the offline rate), the online interval, the
// feed of later income changes, and the player's experience level that unlocks capacity levels.
struct MuseumSafeSettings
{
    int32_t incomePerMinute = 0;
    int32_t gatherIntervalSeconds = 60;
    // The income per minute whenever it changes; none keeps the starting rate.
    std::shared_ptr<engine::Event<int32_t>> onIncomeChanged;
    std::function<int32_t()> experienceLevel;
};

// The museum safe over the game database: vault and upgrade saves, the capacity table "MuseumSafeCapacityConfig",
// the offline and then the online gatherer, the vault on the ledger's "SOFT", and IncomeService with it in the
// service locator. The museum's income manager calls it once the online monitor is registered; the resume
// notifier and the online monitor must be registered before.
class MuseumSafe
{
public:
    static constexpr const char* CapacityConfigKey = "MuseumSafeCapacityConfig";

    // Fails when the saves cannot be read or the capacity table has no value at all.
    static engine::Task<std::shared_ptr<QuillGames::IncomeVault::CreditIncomeVault>>
    Create(std::shared_ptr<QuillGames::ICredits> credits,
           std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
           std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig, MuseumSafeSettings settings);
};

} // namespace Cretavale
