#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"
#include "engine/ui/events/IScrollHandler.h"

#include <functional>
#include <vector>

namespace engine::ui
{

enum class EventTriggerType
{
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag,
    Scroll,
};

// A relay of pointer events to callbacks, on a widget or on a 3D object with a collider: entries say which
// event calls what, and may be added at any time. Like any handler it takes every kind of event for its
// object (so a drag begun on it does not reach a parent's drag handler), whether or not an entry wants it.
class EventTrigger : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler
{
public:
    using Callback = std::function<void(PointerEventData&)>;
    struct Entry
    {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Callback callback;
    };

    std::shared_ptr<Behaviour> Clone() const override { return CopyOf(*this); }

    std::vector<Entry> triggers;
    void AddListener(EventTriggerType type, Callback callback) { triggers.push_back({type, std::move(callback)}); }

    void OnPointerDown(PointerEventData& data) override { Raise(EventTriggerType::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Raise(EventTriggerType::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Raise(EventTriggerType::PointerClick, data); }
    void OnBeginDrag(PointerEventData& data) override { Raise(EventTriggerType::BeginDrag, data); }
    void OnDrag(PointerEventData& data) override { Raise(EventTriggerType::Drag, data); }
    void OnEndDrag(PointerEventData& data) override { Raise(EventTriggerType::EndDrag, data); }
    void OnScroll(PointerEventData& data) override { Raise(EventTriggerType::Scroll, data); }

private:
    void Raise(EventTriggerType type, PointerEventData& data)
    {
        // A callback may add entries; those run from the next event on.
        const size_t count = triggers.size();
        for (size_t i = 0; i < count; ++i)
            if (triggers[i].eventID == type && triggers[i].callback)
            {
                Callback callback = triggers[i].callback;
                callback(data);
            }
    }
};

} // namespace engine::ui
