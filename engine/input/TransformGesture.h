#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine
{

// One step of a transform gesture: the turn in degrees, the scale factor (1 when unchanged) and the move of its
// centre in screen pixels.
struct TransformGestureDelta
{
    float deltaRotation = 0;
    float deltaScale = 1;
    Vector2 deltaPosition;
};

// A recognizer of transform gestures: it raises Transformed for every step of a gesture it recognizes.
class TransformGesture
{
public:
    Event<const TransformGestureDelta&> Transformed;
};

// The phone's gestures from the desktop's mouse: a left drag is the one-finger gesture (its move); a wheel turn,
// a right drag, or a left drag with shift or control held is the two-finger gesture (the wheel scales by
// ScalePerWheelStep a notch, a horizontal drag turns by DegreesPerPixel). Main thread only.
class MouseTransformGestures : public Behaviour
{
public:
    static constexpr float ScalePerWheelStep = 0.1f;
    static constexpr float DegreesPerPixel = 0.3f;

    TransformGesture oneFinger;
    TransformGesture twoFingers;

protected:
    void Update() override;

private:
    bool dragging_ = false;
    Vector2 last_;
};

} // namespace engine
