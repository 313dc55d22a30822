#pragma once

#include "engine/ui/events/PointerEventData.h"

namespace engine::ui
{

// Called when every move of a drag from it. Events go to the nearest object, from the one under the pointer upwards, that has an
// active and enabled component taking them.
class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

} // namespace engine::ui
