/*
 * Stores the type before switching models, so CurrentType reports it even when no entry matches
 * and all reachable pedestals are turned off.
 */
#include "collection/pedestals/PedestalQualitySelector.h"

#include "engine/core/GameObject.h"

namespace Cretavale::Pedestals
{

void PedestalQualitySelector::SetPedestalByType(PedestalType type)
{
    current_ = type;
    for (auto& entry : pedestals)
        if (engine::GameObject* pedestal = entry.pedestal.Get())
            pedestal->SetActive(entry.type == type);
}

} // namespace Cretavale::Pedestals
