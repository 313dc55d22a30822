#include "ads/policy/AdsSeams.h"

#include "framework/GameServices.h"

namespace Cretavale::AdsSeams
{

bool ConsentPlatformAvailable()
{
    auto state = ServiceLocator::GameServices::GetService<IConsentPlatformState>();
    return state && state->IsCMPAvailable();
}

int RevealedFossilsCount()
{
    auto fossils = ServiceLocator::GameServices::GetService<IOwnedFossils>();
    return fossils ? fossils->GetOwnedFossilsCount(true, false, -1) : 0;
}

} // namespace Cretavale::AdsSeams
