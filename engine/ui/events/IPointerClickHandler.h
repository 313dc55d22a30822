#pragma once

#include "engine/ui/events/PointerEventData.h"

namespace engine::ui
{

// Called when pressed and released on it (not dragged away). Events go to the nearest object, from the one under the pointer upwards, that has an
// active and enabled component taking them.
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

} // namespace engine::ui
