/*
 * Start steps that put the resume notifier and the online monitor into the service locator, where
 * the offline income gatherer looks them up. The monitor is registered only after its row has been
 * read, so whoever finds it there can use its stored time.
 */
#include "economy/income-vault/IncomeVaultStart.h"

#include "database/IDatabaseProvider.h"
#include "economy/income-vault/AppResumeNotifier.h"
#include "economy/income-vault/OnlineMonitor.h"
#include "framework/GameServices.h"

#include <stdexcept>

namespace Cretavale
{

engine::Task<void> StartAppResumeNotifier()
{
    QuillGames::IncomeVault::AppResumeNotifier::CreateAndRegister();
    co_return;
}

engine::Task<void> StartOnlineMonitor()
{
    auto provider = ServiceLocator::GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    if (!provider)
        throw std::logic_error("the online monitor needs the database provider, and none is registered");
    auto monitor = co_await QuillGames::IncomeVault::OnlineMonitor::Create(std::move(provider));
    ServiceLocator::GameServices::RegisterService<QuillGames::IncomeVault::OnlineMonitor>(monitor);
}

} // namespace Cretavale
