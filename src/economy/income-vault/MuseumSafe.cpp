/*
 * Builds the museum safe from the bottom up: both saves are read from the database, the capacity
 * upgrade joins the remote table with the upgrade save, and the vault takes these together with an
 * offline and an online gatherer. The finished vault goes to the caller and into a newly
 * registered IncomeService, which share the one object. A failed read or a missing table throws
 * before the service is registered.
 */
#include "economy/income-vault/MuseumSafe.h"

#include "economy/game-credits/CreditsNames.h"
#include "economy/income-vault/IncomeService.h"
#include "economy/income-vault/OfflineIncomeGatherer.h"
#include "economy/income-vault/OnlineIncomeGatherer.h"
#include "economy/vault-upgrades/RemoteConfigVaultUpgrade.h"
#include "framework/GameServices.h"
#include "services/remote-config/IRemoteConfig.h"

#include <stdexcept>

namespace Cretavale
{

using namespace QuillGames::IncomeVault;

engine::Task<std::shared_ptr<CreditIncomeVault>>
MuseumSafe::Create(std::shared_ptr<QuillGames::ICredits> credits,
                   std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
                   std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig, MuseumSafeSettings settings)
{
    auto vaultSave = co_await IncomeVaultSave::Create(databaseProvider);
    auto upgradeSave = co_await VaultUpgradeSave::Create(databaseProvider);
    auto table = remoteConfig->GetValue<UpgradesRemoteConfig>(CapacityConfigKey);
    if (!table)
        throw std::runtime_error(std::string("The remote value ") + CapacityConfigKey + " has no value and no default");
    auto capacity =
        std::make_shared<RemoteConfigVaultUpgrade>(UpgradeIds::CAPACITY, std::move(*table), IncomeVaultIds::SC,
                                                   std::move(upgradeSave), std::move(settings.experienceLevel));

    // Both gatherers begin with the same rate, but the change feed reaches the online one alone.
    // The offline one keeps the rate it is built with, so a later rise does not change the pay for
    // time away until the safe is built again.
    auto online = std::make_shared<OnlineIncomeGatherer>(settings.gatherIntervalSeconds, settings.incomePerMinute,
                                                         settings.onIncomeChanged);
    // Offline first: the time away is paid while the vault is built.
    std::vector<std::shared_ptr<IncomeGatherer>> gatherers{
        std::make_shared<OfflineIncomeGatherer>(settings.incomePerMinute), std::move(online)};
    auto vault = CreditIncomeVault::Create(std::move(credits), CreditsNames::SC, std::move(gatherers),
                                           std::move(vaultSave), std::move(capacity));
    ServiceLocator::GameServices::RegisterService<IncomeService>(IncomeService::Create({vault}));
    co_return vault;
}

} // namespace Cretavale
