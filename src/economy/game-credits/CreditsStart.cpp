#include "economy/game-credits/CreditsStart.h"

#include "economy/game-credits/CreditsService.h"
#include "framework/GameServices.h"

namespace Cretavale::Start
{

engine::Task<void> CreateCreditsService(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
                                        std::shared_ptr<QuillGames::IAnalytics> analytics)
{
    auto service = co_await CreditsService::Create(std::move(databaseProvider), std::move(analytics));
    ServiceLocator::GameServices::RegisterService<CreditsService>(service);
}

} // namespace Cretavale::Start
