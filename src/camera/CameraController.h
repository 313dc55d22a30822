#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/TransformGesture.h"
#include "screens/SceneCameraLock.h"

#include <cstdint>
#include <functional>
#include <set>

namespace engine
{
class Camera;
class Transform;
} // namespace engine

namespace Cretavale
{

// A pair of bounds, smaller first.
struct CameraRange
{
    float min = 0;
    float max = 0;
};

// The game camera of a scene (the dig, the museum, the skeleton view), moved by touch. The camera hangs from a
// pivot: one finger pans the pivot over the ground (or orbits it, in object-view scenes); two fingers turn it
// about the vertical axis and zoom the camera along its line of sight. Popups and screens hold it still with
// lock keys, animations with isLocked; a locked camera ignores every gesture. Other parts fly a second camera
// to a point and back, pan the pivot to a target and change the bounds. Every move completes: a target the
// camera's rays cannot reach still runs its callback and ends on the main camera.
//
// The scene sets the fields below, then the object wakes (Awake computes the working values). Per-scene: the
// one of the loaded scenes is SceneCameraLock::Current().
class CameraController : public SceneCameraLock
{
public:
    static constexpr float OrbitDegreesPerPixel = 0.2f;
    static constexpr float FocusDistanceFromTarget = 2.0f; // the pivot stops this far before a centred point
    static constexpr int ZoomClampSteps = 51;

    // Bounds of the pivot's local position (world units).
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMin = 0, zMax = 0;
    // The camera's distance from the pivot.
    float zoomMinDistance = 0, zoomMaxDistance = 0;
    bool hasRotation = true;
    bool hasZoom = true;
    // One-finger drags orbit instead of pan.
    bool isObjectVisualization = true;
    // Shrink the pan bounds as the camera zooms out.
    bool limitMaxZoomBounds = true;

    engine::TransformGesture* twoFingerMoveGesture = nullptr;
    engine::TransformGesture* manipulationGesture = nullptr;

    // World units per screen height of drag, from the nearest zoom to the farthest.
    float MinPanSpeed = 200;
    float MaxPanSpeed = 200;
    float ZoomSpeed = 10;

    engine::Transform* pivot = nullptr;          // pan and yaw
    engine::Transform* xRotationPivot = nullptr; // pitch, for orbiting
    engine::Transform* cam = nullptr;            // the main camera's node, below the pivots
    engine::Camera* auxCam = nullptr;            // flies to points and back

    bool reverseAxis = true;
    float reverseAxisValue = 1;

    // Working values.
    float currentXMin = 0, currentXMax = 0, currentYMin = 0, currentYMax = 0, currentZMin = 0, currentZMax = 0;
    float panSpeed = 0;
    bool isLocked = false;
    engine::Vector3 angleFactor;
    engine::Camera* mainCamera = nullptr;
    int32_t incrementalLockKey = 0;
    std::set<int32_t> lockKeys;

    int32_t LockCamera() override;
    void UnlockCamera(int32_t key) override;
    void SetCameraLock(bool locked) { isLocked = locked; }
    bool IsCameraLocked() const { return isLocked || !lockKeys.empty(); }

    void UpdateCurrentLimits();
    void SetCameraBounds(CameraRange xBounds, CameraRange zBounds, CameraRange zoomBounds, CameraRange panSpeedBounds);
    // The same, only ever widening.
    void ExpandCameraBounds(CameraRange xBounds, CameraRange zBounds, CameraRange zoomBounds,
                            CameraRange panSpeedBounds);

    void WarpToCenter(engine::Vector3 position);
    void PanCameraPivot(engine::Vector3 position, float duration);
    // Pans so that the target comes to the centre of the view; the callback runs when the pan ends, or at once
    // when no pan can bring it there.
    void SmoothPanToCenterObject(engine::Vector3 targetWPos, float duration, std::function<void()> onPanComplete);

    void FocusCamera(engine::Transform& target, float duration);
    void ReturnCamera(float duration);
    void RemoveFocusCamera(float duration);
    // Re-centres the pivot on the target and flies back; a target it cannot centre on still flies back.
    void RemoveFocusCameraCenteringAtTarget(float duration, engine::Vector3 targetWPos);
    void ShowCameraAnimation(engine::Transform& target, float duration);
    void FinishCameraAnimation();

    void SetCameraZDistance(float distance);
    // Degrees in the horizontal plane from the world's forward axis to the camera's view of the pivot;
    // negative to the right.
    float GetCameraYRotation() const;
    engine::Camera* GetCamera() const { return mainCamera; }
    void SetCameraState(bool shown);
    void ShowVisitorLayer(bool shown);

    // Holds the pivot within the bounds, then sets the pan speed (and the bounds) for the zoom.
    void UpdatePanSpeed();
    void ComputeAngleFactor();

    // The gestures' steps (also for tests and tools).
    void OnTwoFingerGesture(const engine::TransformGestureDelta& gesture);
    void OnOneFingerGesture(const engine::TransformGestureDelta& gesture);

    // Fired when a fly-to ends on the main camera again.
    engine::Event<> CameraAnimationFinished;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float ZoomProgress() const;
    void ClampPivot();
    void ClampZoom();
    void Pan(engine::Vector2 delta);
    void Orbit(engine::Vector2 delta);
    void CopyMainToAux();
    void StartFocusTween(engine::Transform& target, float duration, std::function<void()> onComplete);

    engine::Subscription twoFingers_;
    engine::Subscription oneFinger_;
    engine::Vector3 mainCameraPosition_;
    engine::Quaternion mainCameraRotation_;
};

// A scene's intro flight of the camera: the pivot goes through its keyframes once the scene has loaded, while the
// camera is held (isLocked); then the intro picture hides and the camera is free.
class CameraPivotAnimationController : public engine::Behaviour
{
public:
    static constexpr const char* PlayIntro = "PlayIntro";

    struct Keyframe
    {
        engine::Vector3 localPosition;
        engine::Vector3 localEulerAngles;
        float duration = 1;
    };

    // The stand-in of the animator: off means no intro.
    bool animatorEnabled = true;
    std::vector<Keyframe> introKeyframes;
    CameraController* cameraController = nullptr;
    engine::GameObject* IntroImage = nullptr;

    // Fires the trigger "PlayIntro" (the scene loader does, once loading has finished).
    void SetTrigger(const std::string& trigger);
    bool IsPlaying() const { return playing_; }
    // The animation's end event.
    void OnAnimationFinished();

protected:
    void Awake() override;

private:
    bool playing_ = false;
};

} // namespace Cretavale
