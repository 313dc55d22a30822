/*
 * Starts the credits as a coroutine: takes the database provider and analytics from the service
 * locator, awaits the ledger and service, then registers the service.
 */
#include "economy/game-credits/CreditsStart.h"

#include "database/IDatabaseProvider.h"
#include "economy/game-credits/CreditsService.h"
#include "framework/GameServices.h"
#include "services/analytics/IAnalytics.h"

#include <stdexcept>

namespace Cretavale
{

engine::Task<void> StartCredits()
{
    auto provider = ServiceLocator::GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    auto analytics = ServiceLocator::GameServices::GetService<QuillGames::IAnalytics>();
    if (!provider || !analytics)
        throw std::logic_error("the credits need the database provider and analytics, and one is not registered");
    auto service = co_await CreditsService::Create(std::move(provider), std::move(analytics));
    // Registered only after the await, so a lookup of CreditsService finds nothing until the
    // ledger is ready.
    ServiceLocator::GameServices::RegisterService<CreditsService>(service);
}

} // namespace Cretavale
