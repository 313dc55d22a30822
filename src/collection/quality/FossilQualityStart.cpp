#include "collection/quality/FossilQualityStart.h"

#include "collection/catalogue/DinoIncomeSources.h"
#include "collection/quality/FossilQualityService.h"
#include "framework/GameServices.h"

#include <stdexcept>

namespace Cretavale::Quality
{

using ServiceLocator::GameServices;

engine::Task<void> StartFossilQuality()
{
    // The weights follow the upgrades bought, so the upgrade service comes first in the row.
    auto upgrades = GameServices::GetService<Catalogue::IDinoUpgradeService>();
    if (!upgrades)
        throw std::logic_error("the fossil quality needs the dinosaur upgrades");
    auto service = std::make_shared<FossilQualityService>(nullptr, std::move(upgrades));
    GameServices::RegisterService<FossilQualityService>(service);
    return service->Initialized();
}

} // namespace Cretavale::Quality
