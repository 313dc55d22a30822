/*
 * Turns one finger's press, drag and release into a stick axis and moves the knob to match. The
 * press is kept as the origin and each drag replaces the current point; the axis is worked out
 * from the difference whenever it is asked for. While one finger holds the stick, the events of
 * other fingers are ignored.
 */
#include "widgets/VirtualJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/events/PointerEventData.h"

#include <algorithm>

namespace Cretavale::Widgets
{

void VirtualJoystick::StartJoystick(JoystickTouch touch)
{
    touchBegin = touch;
    touchCurrent = touch;
    isOn = true;
    PlaceKnob();
}

void VirtualJoystick::MoveStick(JoystickTouch touch)
{
    touchCurrent = touch;
    PlaceKnob();
}

void VirtualJoystick::StopJoystick()
{
    // Equal points give a zero axis, so PlaceKnob returns the knob to the centre.
    touchCurrent = touchBegin;
    isOn = false;
    PlaceKnob();
}

engine::Vector2 VirtualJoystick::GetAxis() const
{
    if (sensitivity <= 0)
        return {};
    // At a sensitivity of 90 a drag of (45, 200) gives (0.5, 1). Each axis is clamped by itself,
    // so a diagonal can reach (1, 1).
    const engine::Vector2 d = touchCurrent.position - touchBegin.position;
    return {std::clamp(d.x, -sensitivity, sensitivity) / sensitivity,
            std::clamp(d.y, -sensitivity, sensitivity) / sensitivity};
}

void VirtualJoystick::OnPointerDown(engine::ui::PointerEventData& eventData)
{
    if (!isOn)
        StartJoystick({eventData.pointerId, eventData.position});
}

void VirtualJoystick::OnDrag(engine::ui::PointerEventData& eventData)
{
    if (isOn && eventData.pointerId == touchBegin.fingerId)
        MoveStick({eventData.pointerId, eventData.position});
}

void VirtualJoystick::OnPointerUp(engine::ui::PointerEventData& eventData)
{
    if (isOn && eventData.pointerId == touchBegin.fingerId)
        StopJoystick();
}

void VirtualJoystick::PlaceKnob()
{
    if (!leftStick)
        return;
    if (auto* rect = leftStick->GetComponent<engine::ui::RectTransform>())
    {
        const engine::Vector2 axis = GetAxis();
        rect->anchoredPosition = engine::Vector2{axis.x * sensitivity, axis.y * sensitivity};
    }
}

} // namespace Cretavale::Widgets
