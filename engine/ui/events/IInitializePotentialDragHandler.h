#pragma once

#include "engine/ui/events/PointerEventData.h"

namespace engine::ui
{

// Called when a pointer went down on it and may start a drag. Events go to the nearest object, from the one under the pointer upwards, that has an
// active and enabled component taking them.
class IInitializePotentialDragHandler
{
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

} // namespace engine::ui
