#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"

namespace engine
{
class GameObject;
}

namespace Cretavale::Widgets
{

// One touch as the stick sees it: the finger and where it is on the screen.
struct JoystickTouch
{
    int fingerId = 0;
    engine::Vector2 position;
};

// An on-screen stick: a touch (or, on the desktop, a mouse drag) that starts on it moves it; GetAxis gives the
// drag from where it began, each axis held within -1..1 at `sensitivity` screen units. The knob follows.
class VirtualJoystick final : public engine::Behaviour,
                              public engine::ui::IPointerDownHandler,
                              public engine::ui::IDragHandler,
                              public engine::ui::IPointerUpHandler
{
public:
    float sensitivity = 90;
    engine::GameObject* leftStick = nullptr; // the knob
    bool isOn = false;
    JoystickTouch touchBegin;
    JoystickTouch touchCurrent;

    void StartJoystick(JoystickTouch touch);
    void MoveStick(JoystickTouch touch);
    void StopJoystick();
    engine::Vector2 GetAxis() const;

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

private:
    void PlaceKnob();
};

} // namespace Cretavale::Widgets
