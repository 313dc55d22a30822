#pragma once

#include "engine/core/Event.h"

namespace Cretavale::Pedestals
{

// The museum's edit mode, as the completion effect follows it. The museum registers its controller under this
// interface (ServiceLocator::GameServices) while its scene is loaded; without one there is no edit mode and the
// effect plays on.
class IMuseumEditMode
{
public:
    virtual ~IMuseumEditMode() = default;
    virtual bool InCustomizationMode() const = 0;
    // Raised with true on entering the edit mode, false on leaving it.
    virtual engine::Event<bool>& OnMuseumEditModeToggled() = 0;
};

} // namespace Cretavale::Pedestals
