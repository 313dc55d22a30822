#include "economy/trinkets/TrinketsStart.h"

#include "economy/game-credits/CreditsService.h"
#include "economy/trinkets/TrinketService.h"
#include "framework/GameServices.h"

#include <stdexcept>

namespace Cretavale::Start
{

void CreateTrinketService()
{
    auto credits = ServiceLocator::GameServices::GetService<CreditsService>();
    if (!credits)
        throw std::logic_error("the trinket service needs the credits service");
    ServiceLocator::GameServices::RegisterService<Trinkets::TrinketService>(
        std::make_shared<Trinkets::TrinketService>(std::move(credits)));
}

} // namespace Cretavale::Start
