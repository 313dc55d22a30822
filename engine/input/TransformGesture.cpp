/*
 * Polls the mouse each frame and raises gesture steps. The wheel is handled first and
 * independently of dragging, so one frame can raise both a scale and a drag step.
 */
#include "engine/input/TransformGesture.h"

#include "engine/input/Input.h"

namespace engine
{

void MouseTransformGestures::Update()
{
    const Vector2 scroll = Input::mouseScrollDelta();
    // Two notches give a factor of 1.2, one notch back gives 0.9.
    if (scroll.y != 0)
        twoFingers.Transformed.Invoke(TransformGestureDelta{0, 1 + scroll.y * ScalePerWheelStep, {}});

    const bool left = Input::GetMouseButton(0);
    const bool right = Input::GetMouseButton(1);
    const Vector2 mouse = Input::mousePosition();
    if (!left && !right)
    {
        dragging_ = false;
        return;
    }
    // A new press starts a new drag, even when the last release and this press fall in consecutive frames.
    if (!dragging_ || Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1))
    {
        dragging_ = true;
        // The first frame of a drag just records the start point, so no step is raised.
        last_ = mouse;
        return;
    }
    const Vector2 delta{mouse.x - last_.x, mouse.y - last_.y};
    last_ = mouse;
    if (delta.x == 0 && delta.y == 0)
        return;
    // Checked on each step, so pressing shift mid-drag switches from moving to turning.
    const bool turning = right || Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::LeftControl);
    if (turning)
        twoFingers.Transformed.Invoke(TransformGestureDelta{delta.x * DegreesPerPixel, 1, {}});
    else
        oneFinger.Transformed.Invoke(TransformGestureDelta{0, 1, delta});
}

} // namespace engine
