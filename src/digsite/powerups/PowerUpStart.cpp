#include "digsite/powerups/PowerUpStart.h"

#include "database/IDatabaseProvider.h"
#include "digsite/powerups/PowerUpService.h"
#include "framework/GameServices.h"
#include "services/remote-config/IRemoteConfig.h"

#include <stdexcept>

namespace Cretavale::PowerUps
{

using ServiceLocator::GameServices;

engine::Task<void> StartPowerUps()
{
    auto provider = GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    if (!provider)
        throw std::logic_error("the power-ups need the game database");
    std::shared_ptr<PowerUpService> service =
        co_await PowerUpService::Create(std::move(provider), GameServices::GetService<QuillGames::IRemoteConfig>());
    GameServices::RegisterService<PowerUpService>(service);
}

} // namespace Cretavale::PowerUps
