#pragma once

#include "engine/ui/events/PointerEventData.h"

namespace engine::ui
{

// Called when the pointer that went down on it is released. Events go to the nearest object, from the one under the pointer upwards, that has an
// active and enabled component taking them.
class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

} // namespace engine::ui
