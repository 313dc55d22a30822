#include "economy/income-vault/IncomeVaultStart.h"

#include "economy/income-vault/AppResumeNotifier.h"
#include "economy/income-vault/OnlineMonitor.h"
#include "framework/GameServices.h"

namespace Cretavale::Start
{

void CreateAppResumeNotifier()
{
    QuillGames::IncomeVault::AppResumeNotifier::CreateAndRegister();
}

engine::Task<void> CreateOnlineMonitor(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider)
{
    auto monitor = co_await QuillGames::IncomeVault::OnlineMonitor::Create(std::move(databaseProvider));
    ServiceLocator::GameServices::RegisterService<QuillGames::IncomeVault::OnlineMonitor>(monitor);
}

} // namespace Cretavale::Start
