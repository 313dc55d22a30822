#include "collection/quality/FossilQualityStart.h"

#include "collection/quality/FossilQualityService.h"
#include "framework/GameServices.h"

namespace Cretavale::Quality
{

engine::Task<void> StartFossilQuality()
{
    auto service = std::make_shared<FossilQualityService>();
    ServiceLocator::GameServices::RegisterService<FossilQualityService>(service);
    return service->Initialized();
}

} // namespace Cretavale::Quality
