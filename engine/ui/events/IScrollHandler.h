#pragma once

#include "engine/ui/events/PointerEventData.h"

namespace engine::ui
{

// Called when the mouse wheel turns over it. Events go to the nearest object, from the one under the pointer upwards, that has an
// active and enabled component taking them.
class IScrollHandler
{
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

} // namespace engine::ui
