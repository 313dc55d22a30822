/*
 * Checks that mouse input queued in SDL reaches the game's camera controller and changes both its
 * numbers and the rendered picture. The fixture loads the demo scene, swaps its orbit camera for
 * the gesture component and the controller, and the helpers then queue events and step the engine
 * to have them handled. The test turns, zooms, and repeats both under a lock, so each expectation
 * builds on the pose left by the previous gesture.
 */
#include "GlTestSupport.h"
#include "camera/CameraController.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/demo/SceneDemo.h"
#include "engine/render/Camera.h"
#include "support/TestServices.h"

#include <cmath>

using namespace engine;

namespace
{

// The 3D layer's test scene with the game's camera in place of its own: the mouse reaches it through the window
// as the phone's gestures do (a right drag turns, the wheel zooms).
class CameraWindowTest : public gltest::GlWindowTest
{
protected:
    void SetUp() override
    {
        GlWindowTest::SetUp();
        services = std::make_unique<ServiceLocator::ServiceContainer>();
        demo::RegisterSceneDemo(Engine());
        Engine().Scenes().LoadScene(demo::kSceneName);
        ASSERT_TRUE(Engine().RunUntil([] { return Camera::main() != nullptr; }, 10));
        Step();
        GameObject* eye = &Camera::main()->gameObject();
        GameObject* pivot = eye->parent();
        // The demo's own camera control has to go first, or two components would steer the same
        // pivot. The step after it gives the removal a frame to take effect.
        GameObject::Destroy(pivot->GetComponent<demo::OrbitCamera>());
        Step();
        // The pivot turns about y only; the camera stands above and behind it, looking down at it.
        pivot->transform().localRotation = Quaternion::Euler(0, 30, 0);
        // This offset is about 13 units long (the root of 6.5² + 11.26²) and rises at 30 degrees,
        // so the 30 degree pitch below aims the camera at the pivot. The length lies inside the
        // zoom limits of 4 and 20, leaving room to zoom without meeting either.
        eye->transform().localPosition = {0, 6.5f, -11.26f};
        eye->transform().localRotation = Quaternion::Euler(30, 0, 0);
        // Added before the controller, which is given pointers to this component's members. It
        // must therefore stay alive as long as the controller uses them.
        gestures = pivot->AddComponent<MouseTransformGestures>();
        controller = pivot->AddComponentWithInit<Cretavale::CameraController>(
            [&](Cretavale::CameraController& c)
            {
                c.xMin = c.zMin = -10;
                c.xMax = c.zMax = 10;
                c.yMin = 0;
                c.yMax = 1;
                c.zoomMinDistance = 4;
                c.zoomMaxDistance = 20;
                c.isObjectVisualization = false;
                c.limitMaxZoomBounds = false;
                c.pivot = &pivot->transform();
                c.cam = &eye->transform();
                c.twoFingerMoveGesture = &gestures->twoFingers;
                c.manipulationGesture = &gestures->oneFinger;
            });
        Step();
    }
    void TearDown() override
    {
        services.reset();
        GlWindowTest::TearDown();
    }
    // Takes a copy, so stamping the window id leaves the caller's event alone. SDL_PushEvent
    // returns 1 only when the event was queued. A failed assertion here leaves this helper but not
    // the test that called it.
    void Push(SDL_Event event)
    {
        event.button.windowID = SDL_GetWindowID(window->sdlWindow());
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        Step();
    }
    // Moves in steps of 20 pixels with a frame for each, so 170 to 270 makes five moves. It works
    // only rightwards: with toX below fromX the loop sends no motion at all. A distance that is
    // not a multiple of 20 ends its motion short of toX.
    void RightDrag(int fromX, int toX, int y)
    {
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_RIGHT;
        down.button.state = SDL_PRESSED;
        down.button.x = fromX;
        down.button.y = y;
        Push(down);
        for (int x = fromX + 20; x <= toX; x += 20)
        {
            SDL_Event move{};
            move.type = SDL_MOUSEMOTION;
            move.motion.windowID = SDL_GetWindowID(window->sdlWindow());
            move.motion.x = x;
            move.motion.y = y;
            move.motion.state = SDL_BUTTON_RMASK;
            ASSERT_EQ(SDL_PushEvent(&move), 1);
            Step();
        }
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        up.button.state = SDL_RELEASED;
        up.button.x = toX;
        Push(up);
    }
    void Wheel(float notches)
    {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.windowID = SDL_GetWindowID(window->sdlWindow());
        // The whole-number field drops any fraction, so half a notch gives 0 here and survives
        // only in preciseY.
        wheel.wheel.y = static_cast<int>(notches);
        wheel.wheel.preciseY = notches;
        wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        ASSERT_EQ(SDL_PushEvent(&wheel), 1);
        Step();
    }
    // Samples every fourth pixel both ways, one in sixteen, so a count of 500 stands for roughly
    // 8000 changed pixels. The size comes from the first capture, so the second must be at least
    // as large.
    static int Changed(const window::Window::Capture& a, const window::Window::Capture& b)
    {
        int changed = 0;
        for (int y = 0; y < a.height; y += 4)
            for (int x = 0; x < a.width; x += 4)
                changed += a.At(x, y) != b.At(x, y);
        return changed;
    }

    std::unique_ptr<ServiceLocator::ServiceContainer> services;
    MouseTransformGestures* gestures = nullptr;
    Cretavale::CameraController* controller = nullptr;
};

TEST_F(CameraWindowTest, ARightDragTurnsTheCameraAndTheWheelZoomsIt)
{
    const float yawBefore = controller->GetCameraYRotation();
    auto before = window->CaptureFrame();
    RightDrag(170, 270, 600);
    EXPECT_NEAR(controller->GetCameraYRotation() - yawBefore, -30, 1.0) << "100 pixels at 0.3 degrees each";
    auto turned = window->CaptureFrame();
    EXPECT_GT(Changed(before, turned), 500) << "the view turned";

    // The camera is a child of the pivot, so the length of its local position is its distance from
    // it: about 13 before the wheel and 11 after.
    const float distance = controller->cam->localPosition.Magnitude();
    Wheel(2);
    EXPECT_NEAR(controller->cam->localPosition.Magnitude(), distance - 2, 0.05) << "two notches of 0.1 at speed 10";
    auto zoomed = window->CaptureFrame();
    EXPECT_GT(Changed(turned, zoomed), 500) << "the view came closer";

    // Held by a lock (an open popup), the same gestures change nothing.
    const int32_t key = controller->LockCamera();
    // The expected values stay those from before the lock. If the drag got through, the yaw change
    // would be near -60 instead of -30, and the wheel would bring the camera another 2 units
    // closer.
    RightDrag(170, 270, 600);
    Wheel(2);
    EXPECT_NEAR(controller->GetCameraYRotation() - yawBefore, -30, 1.0);
    EXPECT_NEAR(controller->cam->localPosition.Magnitude(), distance - 2, 0.05);
    controller->UnlockCamera(key);
}

} // namespace
