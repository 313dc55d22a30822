/*
 * Puts the trinket service on top of the registered credits service and registers it.
 */
#include "economy/trinkets/TrinketsStart.h"

#include "economy/game-credits/CreditsService.h"
#include "economy/trinkets/TrinketService.h"
#include "framework/GameServices.h"

#include <stdexcept>

namespace Cretavale
{

engine::Task<void> StartTrinkets()
{
    auto credits = ServiceLocator::GameServices::GetService<CreditsService>();
    if (!credits)
        throw std::logic_error("the trinkets need the credits service, and none is registered");
    ServiceLocator::GameServices::RegisterService<Trinkets::TrinketService>(
        std::make_shared<Trinkets::TrinketService>(std::move(credits)));
    // Makes this a coroutine, so the exception above goes to the task's promise, not straight to
    // the caller.
    co_return;
}

} // namespace Cretavale
