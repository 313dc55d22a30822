#pragma once

#include "engine/ui/events/PointerEventData.h"

namespace engine::ui
{

// Called when a drag from it has moved past the drag threshold. Events go to the nearest object, from the one under the pointer upwards, that has an
// active and enabled component taking them.
class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

} // namespace engine::ui
