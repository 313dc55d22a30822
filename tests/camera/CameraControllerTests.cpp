#include "camera/CameraController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "screens/SceneLoader.h"
#include "support/TestServices.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

using Cretavale::CameraController;
using Cretavale::CameraPivotAnimationController;
using engine::Quaternion;
using engine::TransformGestureDelta;
using engine::Vector2;
using engine::Vector3;

// A pivot at the origin with the camera `height` above and `back` behind it, looking at it, on a controller with
// bounds of 10 each way and zoom distances 5 to 15.
class CameraControllerTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Build(6, 8);
    }
    void Build(float height, float back)
    {
        rig = engine::GameObject::Create("Rig");
        auto* pivotObject = engine::GameObject::Create("CameraPivot", rig);
        auto* eye = engine::GameObject::Create("Main Camera", pivotObject);
        eye->transform().localPosition = {0, height, -back};
        eye->transform().localRotation = Quaternion::Euler(std::atan2(height, back) * 57.29578f, 0, 0);
        eye->AddComponent<engine::Camera>();
        auto* aux = engine::GameObject::Create("AuxCamera", rig);
        auxCamera = aux->AddComponent<engine::Camera>();
        auxCamera->SetEnabled(false);
        controller = rig->AddComponentWithInit<CameraController>(
            [&](CameraController& c)
            {
                c.xMin = c.zMin = -10;
                c.xMax = c.zMax = 10;
                c.zoomMinDistance = 5;
                c.zoomMaxDistance = 15;
                c.pivot = &pivotObject->transform();
                c.cam = &eye->transform();
                c.auxCam = auxCamera;
                c.isObjectVisualization = false;
                c.limitMaxZoomBounds = false;
            });
    }
    // Frames of game time until `seconds` have passed.
    void Run(float seconds)
    {
        for (float t = 0; t < seconds + 0.05f; t += 1.0f / 60)
            Step();
    }
    engine::Transform& Pivot() { return *controller->pivot; }

    engine::GameObject* rig = nullptr;
    engine::Camera* auxCamera = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, EachLockKeyHoldsTheCameraUntilItIsGiven)
{
    EXPECT_EQ(controller->LockCamera(), 1);
    EXPECT_EQ(controller->LockCamera(), 2);
    controller->UnlockCamera(1);
    EXPECT_TRUE(controller->IsCameraLocked());
    controller->OnOneFingerGesture({0, 1, {200, 0}});
    EXPECT_EQ(Pivot().localPosition, Vector3{}) << "a locked camera ignores gestures";
    controller->UnlockCamera(2);
    EXPECT_FALSE(controller->IsCameraLocked());
    // isLocked is a lock of its own.
    controller->SetCameraLock(true);
    EXPECT_TRUE(controller->IsCameraLocked());
    controller->SetCameraLock(false);
    controller->OnOneFingerGesture({0, 1, {200, 0}});
    EXPECT_NE(Pivot().localPosition, Vector3{});
}

TEST_F(CameraControllerTest, ThePanSpeedFollowsTheZoomAndTheBoundsCloseAtFullZoomOut)
{
    // The camera stands 10 from the pivot: halfway between 5 and 15.
    controller->SetCameraBounds({-10, 10}, {-10, 10}, {5, 15}, {100, 300});
    EXPECT_FLOAT_EQ(controller->panSpeed, 200);

    controller->limitMaxZoomBounds = true;
    Pivot().localPosition = {4, 0, -4};
    controller->UpdatePanSpeed();
    EXPECT_FLOAT_EQ(controller->currentXMax, 5);
    EXPECT_FLOAT_EQ(controller->currentZMin, -5);
    // At the farthest zoom, and beyond it, the bounds are 0 and the pivot stands at its parent's origin.
    for (float distance : {15.0f, 20.0f})
    {
        controller->cam->localPosition = Vector3{0, 0.6f, -0.8f} * distance;
        Pivot().localPosition = {4, 0, -4};
        controller->UpdatePanSpeed();
        EXPECT_FLOAT_EQ(controller->currentXMin, 0);
        EXPECT_FLOAT_EQ(controller->currentXMax, 0);
        EXPECT_EQ(Pivot().localPosition, Vector3{});
    }
    // Equal zoom limits give the nearest zoom's speed, not a division by nothing.
    controller->SetCameraBounds({-10, 10}, {-10, 10}, {8, 8}, {100, 300});
    EXPECT_FLOAT_EQ(controller->panSpeed, 100);
}

TEST_F(CameraControllerTest, AZoomStepIsAppliedOnlyWithinTheZoomDistancesAndAboveTheGround)
{
    struct Case
    {
        float scale;
        bool applied;
    };
    // ZoomSpeed 10: a scale of 1.2 moves the camera 2 towards the pivot (10 -> 8), 1.6 would bring it to 4.
    for (const Case& c : {Case{1.2f, true}, Case{0.8f, true}, Case{1.6f, false}, Case{0.4f, false}})
    {
        SCOPED_TRACE(c.scale);
        controller->cam->localPosition = {0, 6, -8};
        controller->ComputeAngleFactor();
        controller->OnTwoFingerGesture({0, c.scale, {}});
        const float distance = controller->cam->localPosition.Magnitude();
        if (c.applied)
            EXPECT_NEAR(distance, 10 - (c.scale - 1) * 10, 1e-3);
        else
            EXPECT_NEAR(distance, 10, 1e-3);
    }
    // A step through the pivot would end below the ground: refused even within the distances.
    controller->ZoomSpeed = 30;
    controller->zoomMinDistance = 1;
    controller->cam->localPosition = {0, 6, -8};
    controller->ComputeAngleFactor();
    controller->OnTwoFingerGesture({0, 1.5f, {}});
    EXPECT_NEAR(controller->cam->localPosition.y, 6, 1e-3);
}

TEST_F(CameraControllerTest, TheTwoFingerTurnAndTheOneFingerPanMoveThePivot)
{
    controller->OnTwoFingerGesture({90, 1, {}});
    EXPECT_NEAR(controller->GetCameraYRotation(), -90, 0.01) << "the camera now looks along +x";
    controller->OnTwoFingerGesture({-90, 1, {}});
    EXPECT_NEAR(controller->GetCameraYRotation(), 0, 0.01);
    // A drag to the right moves the ground under the finger: the pivot goes left (reverse axis).
    controller->OnOneFingerGesture({0, 1, {10, 0}});
    EXPECT_LT(Pivot().localPosition.x, 0);
    EXPECT_NEAR(Pivot().localPosition.z, 0, 1e-4);
    Pivot().localPosition = {};
    controller->isObjectVisualization = true;
    controller->OnOneFingerGesture({0, 1, {50, 0}});
    EXPECT_EQ(Pivot().localPosition, Vector3{}) << "orbiting turns, it does not move";
    EXPECT_NEAR(controller->GetCameraYRotation(), -10, 0.01);
}

TEST_F(CameraControllerTest, CentringOnATargetAlwaysCompletes)
{
    int done = 0;
    // A camera looking level: the ray back from the target never meets the camera's horizontal plane.
    controller->cam->localRotation = Quaternion::Euler(0, 0, 0);
    controller->SmoothPanToCenterObject({3, 0, 3}, 0.5f, [&] { ++done; });
    EXPECT_EQ(done, 1) << "the callback runs at once";
    EXPECT_FALSE(controller->IsCameraLocked());

    // Looking down, it pans there, held until it arrives.
    controller->cam->localRotation = Quaternion::Euler(36.87f, 0, 0);
    controller->SmoothPanToCenterObject({3, 0, 3}, 0.5f, [&] { ++done; });
    EXPECT_TRUE(controller->IsCameraLocked());
    Run(0.5f);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(controller->IsCameraLocked());
    EXPECT_NEAR(Pivot().localPosition.x, 3, 1e-3);
    EXPECT_NEAR(Pivot().localPosition.z, -5, 1e-2) << "8 back from the target along the view, at the camera's height";
}

TEST_F(CameraControllerTest, AFocusFlightThatCannotReCentreStillEndsOnTheMainCamera)
{
    auto* target = engine::GameObject::Create("Target", rig);
    target->transform().localPosition = {2, 1, 2};
    controller->FocusCamera(target->transform(), 1.0f);
    EXPECT_TRUE(auxCamera->enabled());
    EXPECT_FALSE(controller->GetCamera()->enabled());
    Run(0.5f);
    EXPECT_NEAR((auxCamera->gameObject().transform().position() - Vector3{2, 1, 2}).Magnitude(), 0, 1e-3);

    controller->cam->localRotation = Quaternion::Euler(0, 0, 0); // the ray back misses the pivot's plane
    controller->RemoveFocusCameraCenteringAtTarget(0.5f, {2, 1, 2});
    Run(0.5f);
    EXPECT_TRUE(controller->GetCamera()->enabled());
    EXPECT_FALSE(auxCamera->enabled());
    EXPECT_FALSE(controller->IsCameraLocked());
}

TEST_F(CameraControllerTest, TheIntroHoldsTheCameraUntilItsFlightEnds)
{
    auto* intro = engine::GameObject::Create("IntroImage", rig);
    auto* animation = rig->AddComponentWithInit<CameraPivotAnimationController>(
        [&](CameraPivotAnimationController& a)
        {
            a.cameraController = controller;
            a.IntroImage = intro;
            a.introKeyframes = {{{1, 0, 1}, {0, 45, 0}, 0.5f}};
        });
    // It waits for the scene's loading to finish, with the camera held.
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_TRUE(controller->IsCameraLocked());
    EXPECT_EQ(Cretavale::SceneLoader::PendingCallbackCount(), 1u);
    animation->SetTrigger(CameraPivotAnimationController::PlayIntro); // as the loader's callback does
    EXPECT_TRUE(animation->IsPlaying());
    Run(0.5f);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FALSE(controller->IsCameraLocked());
    EXPECT_FALSE(intro->activeSelf());
    EXPECT_NEAR(Pivot().localPosition.x, 1, 1e-3);
}

} // namespace
