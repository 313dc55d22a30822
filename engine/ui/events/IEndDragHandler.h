#pragma once

#include "engine/ui/events/PointerEventData.h"

namespace engine::ui
{

// Called when a drag from it ends. Events go to the nearest object, from the one under the pointer upwards, that has an
// active and enabled component taking them.
class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace engine::ui
