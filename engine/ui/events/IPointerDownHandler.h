#pragma once

#include "engine/ui/events/PointerEventData.h"

namespace engine::ui
{

// Called when a finger or button goes down on it. Events go to the nearest object, from the one under the pointer upwards, that has an
// active and enabled component taking them.
class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

} // namespace engine::ui
