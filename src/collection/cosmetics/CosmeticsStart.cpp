/*
 * Creates the pose and skin services from the registered game database and publishes each under
 * two types that share one instance. Registration happens only after the tables have loaded, so a
 * lookup never finds a half-loaded service.
 */
#include "collection/cosmetics/CosmeticsStart.h"

#include "collection/cosmetics/PoseService.h"
#include "collection/cosmetics/SkinService.h"
#include "collection/upgrades/DinoUpgradeService.h"
#include "database/IDatabaseProvider.h"
#include "framework/GameServices.h"

#include <stdexcept>

namespace Cretavale::Cosmetics
{

using ServiceLocator::GameServices;

namespace
{
// Checks both prerequisites before any table is read, although only the provider is returned:
// PoseService::NewAsync later fetches the upgrade service from the registry itself.
std::shared_ptr<QuillGames::Database::IDatabaseProvider> RequireDatabase()
{
    auto provider = GameServices::GetService<QuillGames::Database::IDatabaseProvider>();
    if (!provider || !GameServices::GetService<Upgrades::DinoUpgradeService>())
        throw std::logic_error("the cosmetics need the game database and the dinosaur upgrades");
    return provider;
}
} // namespace

engine::Task<void> StartPoses()
{
    std::shared_ptr<PoseService> service = co_await PoseService::NewAsync(RequireDatabase());
    GameServices::RegisterService<PoseService>(service);
    GameServices::RegisterService<Catalogue::IPoseService>(service);
}

engine::Task<void> StartSkins()
{
    std::shared_ptr<SkinService> service = co_await SkinService::NewAsync(RequireDatabase());
    GameServices::RegisterService<SkinService>(service);
    GameServices::RegisterService<Catalogue::ISkinService>(service);
}

} // namespace Cretavale::Cosmetics
