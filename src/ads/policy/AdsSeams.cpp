/*
 * Answers two questions for the ad policy, looking up the services afresh on each call.
 */
#include "ads/policy/AdsSeams.h"

#include "collection/inventory/InventoryService.h"
#include "framework/GameServices.h"
#include "services/consent/CMP.h"

namespace Cretavale::AdsSeams
{

bool ConsentPlatformAvailable()
{
    if (auto state = ServiceLocator::GameServices::GetService<IConsentPlatformState>())
        return state->IsCMPAvailable();
    return QuillGames::CMP::CMP::IsCMPAvailable();
}

int RevealedFossilsCount()
{
    // Revealed fossils only, in the lab or not, of any dinosaur; the inventory gets the same
    // filter, so both sources count alike.
    if (auto fossils = ServiceLocator::GameServices::GetService<IOwnedFossils>())
        return fossils->GetOwnedFossilsCount(true, false, -1);
    if (auto inventory = ServiceLocator::GameServices::GetService<Inventory::InventoryService>())
        return inventory->GetOwnedFossilsCount(true, false, -1);
    return 0;
}

} // namespace Cretavale::AdsSeams
