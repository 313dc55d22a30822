/*
 * Registers one instance under both types, so all callers share its record and reported errors;
 * the upgrade service must be registered beforehand, or construction throws.
 */
#include "collection/pedestals/PedestalStart.h"

#include "collection/pedestals/PedestalService.h"
#include "framework/GameServices.h"

namespace Cretavale::Pedestals
{

using ServiceLocator::GameServices;

engine::Task<void> StartPedestals()
{
    auto service = std::make_shared<PedestalService>();
    GameServices::RegisterService<PedestalService>(service);
    GameServices::RegisterService<Catalogue::IPedestalService>(service);
    return service->Initialized();
}

} // namespace Cretavale::Pedestals
