/*
 * Turns touch gestures and scripted moves into the placement of a pivot, the camera below it and a
 * second camera used for flights. Gestures must pass the lock test, then move inside the current
 * limits, which UpdatePanSpeed derives from the full limits and the zoom. Scripted pans hold a
 * lock key until their tween ends; flights set isLocked, swap the rendering camera and need
 * FinishCameraAnimation to swap it back. The intro player drives the same pivot through keyframes
 * under isLocked.
 */
#include "camera/CameraController.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "screens/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Cretavale
{

using engine::Quaternion;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

namespace
{
constexpr const char* kChannel = "camera";

// Moves and turns a node to a world placement over `duration` seconds; it stops silently with the node.
engine::Tweener<float> FlyTo(engine::Transform& node, Vector3 endPosition, Quaternion endRotation, float duration)
{
    // Start and end placement are both fixed at the call, so a target that moves during the flight
    // is not followed.
    const Vector3 startPosition = node.position();
    const Quaternion startRotation = node.rotation();
    // The getter and the setter share this value after the function has returned, hence the shared
    // pointer.
    auto progress = std::make_shared<float>(0.0f);
    auto tween = Tweens::To([progress] { return *progress; },
                            [&node, progress, startPosition, startRotation, endPosition, endRotation](float value)
                            {
                                *progress = value;
                                node.SetPosition(startPosition + (endPosition - startPosition) * value);
                                node.SetRotation(Quaternion::SlerpUnclamped(startRotation, endRotation, value));
                            },
                            1.0f, duration);
    // The setter holds the node by reference, so this binding is what keeps it from running on a
    // destroyed node.
    tween.SetTarget(&node);
    return tween;
}

// Switches only the camera component; its node stays active. A null camera is skipped.
void SetCameraOn(engine::Camera* camera, bool on)
{
    if (camera)
        camera->SetEnabled(on);
}
} // namespace

void CameraController::Awake()
{
    reverseAxisValue = reverseAxis ? -1.0f : 1.0f;
    // The current limits start at 0 and UpdatePanSpeed first clamps the pivot to them, so without
    // this copy the pivot would jump to its parent's origin.
    UpdateCurrentLimits();
    UpdatePanSpeed();
    ComputeAngleFactor();
    if (cam)
        mainCamera = cam->gameObject().GetComponent<engine::Camera>();
}

void CameraController::OnEnable()
{
    if (twoFingerMoveGesture)
        twoFingers_ = twoFingerMoveGesture->Transformed.Subscribe([this](const engine::TransformGestureDelta& gesture)
                                                                  { OnTwoFingerGesture(gesture); });
    if (manipulationGesture)
        oneFinger_ = manipulationGesture->Transformed.Subscribe([this](const engine::TransformGestureDelta& gesture)
                                                                { OnOneFingerGesture(gesture); });
}

void CameraController::OnDisable()
{
    // Drops the gesture subscriptions, whose lambdas hold a bare this; OnEnable takes new ones.
    twoFingers_ = {};
    oneFinger_ = {};
}

// Every call hands out a new key, the first being 1, so one holder's unlock does not free a camera
// that another still holds.
int32_t CameraController::LockCamera()
{
    ++incrementalLockKey;
    lockKeys.insert(incrementalLockKey);
    return incrementalLockKey;
}

void CameraController::UnlockCamera(int32_t key)
{
    // Erasing a key that is no longer in the set does nothing, so a repeated unlock leaves the
    // other keys alone.
    lockKeys.erase(key);
}

// Puts the working limits back to the full ones, undoing the shrinking done for the zoom.
void CameraController::UpdateCurrentLimits()
{
    currentXMin = xMin;
    currentXMax = xMax;
    currentYMin = yMin;
    currentYMax = yMax;
    currentZMin = zMin;
    currentZMax = zMax;
}

void CameraController::SetCameraBounds(CameraRange xBounds, CameraRange zBounds, CameraRange zoomBounds,
                                       CameraRange panSpeedBounds)
{
    xMin = xBounds.min;
    xMax = xBounds.max;
    zMin = zBounds.min;
    zMax = zBounds.max;
    zoomMinDistance = zoomBounds.min;
    zoomMaxDistance = zoomBounds.max;
    MinPanSpeed = panSpeedBounds.min;
    MaxPanSpeed = panSpeedBounds.max;
    // Must run before UpdatePanSpeed, which would otherwise clamp the pivot to the limits of the
    // old bounds. The height limits are not parameters and stay as they were.
    UpdateCurrentLimits();
    UpdatePanSpeed();
}

void CameraController::ExpandCameraBounds(CameraRange xBounds, CameraRange zBounds, CameraRange zoomBounds,
                                          CameraRange panSpeedBounds)
{
    // Takes the outer edge of each pair: x from -5 to 5 expanded by -3 to 8 becomes -5 to 8.
    SetCameraBounds({std::min(xMin, xBounds.min), std::max(xMax, xBounds.max)},
                    {std::min(zMin, zBounds.min), std::max(zMax, zBounds.max)},
                    {std::min(zoomMinDistance, zoomBounds.min), std::max(zoomMaxDistance, zoomBounds.max)},
                    {std::min(MinPanSpeed, panSpeedBounds.min), std::max(MaxPanSpeed, panSpeedBounds.max)});
}

// Gives 0 at the nearest zoom and 1 at the farthest, without clamping: with limits 5 and 15, a
// distance of 10 gives 0.5 and 17 gives 1.2.
float CameraController::ZoomProgress() const
{
    if (!cam || !pivot)
        return 0;
    const float distance = (cam->position() - pivot->position()).Magnitude();
    const float range = zoomMaxDistance - zoomMinDistance;
    // Equal zoom limits leave no range to be in: the nearest zoom.
    if (!(std::abs(range) > 1e-6f))
        return 0;
    return (distance - zoomMinDistance) / range;
}

void CameraController::ClampPivot()
{
    if (!pivot)
        return;
    Vector3& p = pivot->localPosition;
    // std::clamp requires its low bound not to exceed the high one, so each pair is sorted here
    // and a reversed pair still works.
    p = {std::clamp(p.x, std::min(currentXMin, currentXMax), std::max(currentXMin, currentXMax)),
         std::clamp(p.y, std::min(currentYMin, currentYMax), std::max(currentYMin, currentYMax)),
         std::clamp(p.z, std::min(currentZMin, currentZMax), std::max(currentZMin, currentZMax))};
}

void CameraController::UpdatePanSpeed()
{
    ClampPivot();
    const float t = ZoomProgress();
    // Blends by zoom, so a far camera can pan faster. A t outside 0 to 1 carries the speed past
    // its two ends.
    panSpeed = MinPanSpeed + t * (MaxPanSpeed - MinPanSpeed);
    if (limitMaxZoomBounds)
    {
        // Limits scale towards 0, not towards the middle of their range: at t = 0.5, x from 2 to 6
        // becomes 1 to 3. From the farthest zoom outwards all of them are 0, which holds the pivot
        // at its parent's origin.
        const float f = t < 0 ? 1.0f : 1.0f - std::min(t, 1.0f);
        currentXMin = xMin * f;
        currentXMax = xMax * f;
        currentYMin = yMin * f;
        currentYMax = yMax * f;
        currentZMin = zMin * f;
        currentZMax = zMax * f;
        // The limits may just have become tighter than the pivot's position, so it is clamped
        // again.
        ClampPivot();
    }
}

void CameraController::ComputeAngleFactor()
{
    if (!cam || !pivot)
        return;
    const float distance = (cam->position() - pivot->position()).Magnitude();
    // Sine of the camera's elevation above the pivot. The clamp keeps rounding from pushing it
    // outside the range asin accepts.
    const float s =
        distance > 1e-6f ? std::clamp((cam->position().y - pivot->position().y) / distance, -1.0f, 1.0f) : 0.0f;
    // Unit direction of zooming in, in the camera's local space, for a camera behind the pivot on
    // negative z. A camera at (0, 13, -7) gives s = 0.88 and the direction (0, -0.88, 0.47).
    angleFactor = {0, -s, std::cos(std::asin(s))};
}

void CameraController::ClampZoom()
{
    if (!cam)
        return;
    // Scaling keeps the direction and changes only the length. The step cap ends the loop for a
    // camera at the local origin, whose length stays 0 however often it is scaled.
    for (int i = 0; i < ZoomClampSteps && cam->localPosition.Magnitude() < zoomMinDistance; ++i)
        cam->localPosition = cam->localPosition * 1.05f;
    for (int i = 0; i < ZoomClampSteps && cam->localPosition.Magnitude() > zoomMaxDistance; ++i)
        cam->localPosition = cam->localPosition * 0.95f;
}

void CameraController::OnTwoFingerGesture(const engine::TransformGestureDelta& gesture)
{
    if (IsCameraLocked() || !pivot)
        return;
    if (hasRotation)
        pivot->localRotation = pivot->localRotation * Quaternion::AngleAxis(gesture.deltaRotation, Vector3::Up());
    if (hasZoom && cam)
    {
        UpdatePanSpeed();
        // Spreading the fingers gives a scale above 1 and moves inwards: 1.1 with a ZoomSpeed of
        // 10 is 1 unit towards the pivot.
        const float k = gesture.deltaScale - 1;
        const Vector3 moved = cam->localPosition + angleFactor * (ZoomSpeed * k);
        const float distance = moved.Magnitude();
        // A step that would leave the zoom range, or bring the camera down to the pivot's height
        // or below, is dropped whole rather than shortened.
        if (moved.y > 0 && distance > zoomMinDistance && distance < zoomMaxDistance)
            cam->localPosition = moved;
        // Brings back a camera that was already outside the range, for example after the bounds
        // changed; the test above only refuses new steps.
        ClampZoom();
    }
}

void CameraController::OnOneFingerGesture(const engine::TransformGestureDelta& gesture)
{
    if (IsCameraLocked() || !pivot)
        return;
    if (isObjectVisualization)
        Orbit(gesture.deltaPosition);
    else
        Pan(gesture.deltaPosition);
}

void CameraController::Pan(Vector2 delta)
{
    // Screen pixels as a share of the screen's height, so a drag moves the same on every screen.
    const int height = mainCamera ? mainCamera->pixelHeight() : 0;
    // With a panSpeed of 200 on a screen 2000 pixels high, a 10 pixel drag is 1 unit, negative
    // when the axis is reversed. The fallback height of 1 avoids a division by zero.
    const float perPixel = panSpeed * reverseAxisValue / static_cast<float>(height > 0 ? height : 1);
    // The drag is turned by the camera's yaw while still in the screen's x-y plane, so that up on
    // the screen means away from the camera.
    const Vector3 v = Quaternion::AngleAxis(GetCameraYRotation(), Vector3::Forward()) *
                      Vector3{delta.x * perPixel, delta.y * perPixel, 0};
    Vector3& p = pivot->localPosition;
    // The screen's y becomes the ground's z, hence the swapped components. The rotation about z
    // leaves v.z at 0, so the height is only clamped.
    p = {std::clamp(p.x + v.x, std::min(currentXMin, currentXMax), std::max(currentXMin, currentXMax)),
         std::clamp(p.y + v.z, std::min(currentYMin, currentYMax), std::max(currentYMin, currentYMax)),
         std::clamp(p.z + v.y, std::min(currentZMin, currentZMax), std::max(currentZMin, currentZMax))};
}

// Relies on the caller's null check of the pivot. Yaw and pitch turn separate nodes, so pitching
// does not tilt the yaw axis; 100 pixels turn by 20 degrees.
void CameraController::Orbit(Vector2 delta)
{
    pivot->localRotation = pivot->localRotation * Quaternion::AngleAxis(delta.x * OrbitDegreesPerPixel, Vector3::Up());
    if (xRotationPivot)
        xRotationPivot->localRotation =
            xRotationPivot->localRotation * Quaternion::AngleAxis(delta.y * -OrbitDegreesPerPixel, Vector3::Right());
}

float CameraController::GetCameraYRotation() const
{
    if (!cam || !pivot)
        return 0;
    Vector3 direction = pivot->position() - cam->position();
    direction.y = 0;
    // A camera straight above the pivot has no horizontal direction to measure, so it counts as
    // unturned.
    if (Vector3::Dot(direction, direction) < 1e-15f)
        return 0;
    // Negated to suit Pan, which turns about the forward axis: a view along +x gives -90, and an
    // upward drag (0, 1) then becomes (1, 0), a move along +x.
    return -engine::SignedAngle(Vector3::Forward(), direction, Vector3::Up());
}

void CameraController::WarpToCenter(Vector3 position)
{
    // Height is kept and the limits are not applied here; the next pan or UpdatePanSpeed clamps
    // the pivot.
    if (pivot)
        pivot->localPosition = {position.x, pivot->localPosition.y, position.z + FocusDistanceFromTarget};
}

void CameraController::PanCameraPivot(Vector3 position, float duration)
{
    if (!pivot)
        return;
    const int32_t key = LockCamera();
    // The controller may be destroyed before the tween ends; the handle then yields null and the
    // unlock is skipped.
    engine::Handle<CameraController> self(this);
    Tweens::LocalMoveTo(*pivot, {position.x, pivot->localPosition.y, position.z + FocusDistanceFromTarget}, duration)
        .OnComplete(
            [self, key]
            {
                if (auto* controller = self.Get())
                    controller->UnlockCamera(key);
            });
}

void CameraController::SmoothPanToCenterObject(Vector3 targetWPos, float duration, std::function<void()> onPanComplete)
{
    std::optional<float> hit;
    // Runs from the target against the camera's line of sight. The direction used without a camera
    // is a filler, since no cast follows.
    engine::Ray ray{targetWPos, cam ? cam->forward() * -1.0f : Vector3::Forward()};
    if (cam && pivot)
        hit = engine::Plane(Vector3::Up(), cam->position()).Raycast(ray);
    if (!hit)
    {
        // Nothing to pan to: the caller still goes on.
        engine::Log::Warning("[CameraController] The camera cannot centre on the target; it stays", kChannel);
        if (onPanComplete)
            onPanComplete();
        return;
    }
    const Vector3 point = ray.GetPoint(*hit);
    const Vector3 end{std::clamp(point.x, std::min(currentXMin, currentXMax), std::max(currentXMin, currentXMax)),
                      pivot->localPosition.y,
                      std::clamp(point.z, std::min(currentZMin, currentZMax), std::max(currentZMin, currentZMax))};
    // Taken only once a pan is certain, so the early return above leaves no key behind.
    const int32_t key = LockCamera();
    engine::Handle<CameraController> self(this);
    Tweens::LocalMoveTo(*pivot, end, duration)
        .OnComplete(
            [self, key, onPanComplete = std::move(onPanComplete)]
            {
                if (auto* controller = self.Get())
                    controller->UnlockCamera(key);
                // Runs after the unlock, so the callback does not find this pan's key still held,
                // and also when the controller is gone.
                if (onPanComplete)
                    onPanComplete();
            });
}

void CameraController::CopyMainToAux()
{
    if (!auxCam || !cam)
        return;
    auto& aux = auxCam->gameObject().transform();
    aux.SetPosition(cam->position());
    aux.SetRotation(cam->rotation());
}

void CameraController::StartFocusTween(engine::Transform& target, float duration, std::function<void()> onComplete)
{
    // Aligning the flight camera before it is switched on keeps the view from jumping at the swap.
    CopyMainToAux();
    SetCameraOn(mainCamera, false);
    SetCameraOn(auxCam, true);
    isLocked = true;
    if (!auxCam)
    {
        // Without a flight camera the continuation runs at once, inside this call, so a chain of
        // steps does not stall.
        if (onComplete)
            onComplete();
        return;
    }
    auto tween = FlyTo(auxCam->gameObject().transform(), target.position(), target.rotation(), duration);
    if (onComplete)
        tween.OnComplete(std::move(onComplete));
}

void CameraController::FocusCamera(engine::Transform& target, float duration)
{
    // The flight takes half the given time: a duration of 2 arrives after 1 second. The view then
    // stays there, locked, until FinishCameraAnimation runs.
    StartFocusTween(target, duration * 0.5f, nullptr);
}

void CameraController::ReturnCamera(float duration)
{
    if (!auxCam || !cam)
        return;
    FlyTo(auxCam->gameObject().transform(), cam->position(), cam->rotation(), duration);
}

void CameraController::RemoveFocusCamera(float duration)
{
    ReturnCamera(duration);
    // Timed apart from the flight, so the main camera returns even when ReturnCamera had nothing
    // to fly. The lambda holds a bare this and depends on the tween target to end with the
    // controller.
    Tweens::DelayedCall(duration, [this] { FinishCameraAnimation(); }).SetTarget(this);
}

void CameraController::RemoveFocusCameraCenteringAtTarget(float duration, Vector3 targetWPos)
{
    std::optional<float> hit;
    engine::Ray ray{targetWPos, cam ? cam->forward() * -1.0f : Vector3::Forward()};
    if (cam && pivot)
        hit = engine::Plane(Vector3::Up(), pivot->position()).Raycast(ray);
    if (!hit)
    {
        // Back to the main camera without re-centring, so the camera never stays on the flight camera.
        engine::Log::Warning("[CameraController] The camera cannot centre on the target; it flies back as it was",
                             kChannel);
        RemoveFocusCamera(duration);
        return;
    }
    const Vector3 point = ray.GetPoint(*hit);
    // If the flight camera hangs below the pivot, moving the pivot drags it along; its world
    // position is saved here and put back so the flight starts where the view is.
    const Vector3 auxPosition = auxCam ? auxCam->gameObject().transform().position() : Vector3{};
    // The z offset is added before the clamp, so it cannot push the pivot past the limit.
    pivot->SetPosition(
        {std::clamp(point.x, std::min(currentXMin, currentXMax), std::max(currentXMin, currentXMax)), point.y,
         std::clamp(point.z + 0.9f, std::min(currentZMin, currentZMax), std::max(currentZMin, currentZMax))});
    if (auxCam)
        auxCam->gameObject().transform().SetPosition(auxPosition);
    // Must follow the pivot's move, because the flight reads the main camera's placement once, at
    // its start.
    RemoveFocusCamera(duration);
}

void CameraController::ShowCameraAnimation(engine::Transform& target, float duration)
{
    const float half = duration * 0.5f;
    engine::Handle<CameraController> self(this);
    // Out and back take half the time each: with a duration of 1, the return starts at 0.5 and the
    // main camera takes over at 1.
    StartFocusTween(target, half,
                    [self, half]
                    {
                        if (auto* controller = self.Get())
                            controller->ReturnCamera(half);
                    });
    Tweens::DelayedCall(duration, [this] { FinishCameraAnimation(); }).SetTarget(this);
}

void CameraController::FinishCameraAnimation()
{
    SetCameraOn(mainCamera, true);
    SetCameraOn(auxCam, false);
    // Cleared before the event, so listeners see the flight's lock released. Keys from LockCamera
    // are untouched and can still hold the camera.
    isLocked = false;
    CameraAnimationFinished.Invoke();
}

void CameraController::SetCameraZDistance(float distance)
{
    if (!cam)
        return;
    // Sets only the local z, not the full distance: with y at 13, a value of 7 leaves the camera
    // about 14.8 from the pivot. The zoom direction changes with it and is computed anew.
    cam->localPosition = {cam->localPosition.x, cam->localPosition.y, -distance};
    ComputeAngleFactor();
}

void CameraController::SetCameraState(bool shown)
{
    if (mainCamera)
        mainCamera->gameObject().SetActive(shown);
}

void CameraController::ShowVisitorLayer(bool shown)
{
    const int layer = engine::LayerMask::NameToLayer("Visitor");
    if (!mainCamera || layer < 0)
        return;
    // Changes this one layer's bit and keeps the rest of the mask; the flight camera's mask is not
    // touched.
    mainCamera->cullingMask = engine::WithLayer(mainCamera->cullingMask, layer, shown);
}

void CameraPivotAnimationController::Awake()
{
    if (!animatorEnabled)
        return;
    // Locked before the callback is registered, because the end of the intro clears this flag and
    // a later set would hold the camera.
    if (cameraController)
        cameraController->isLocked = true;
    engine::Handle<CameraPivotAnimationController> self(this);
    SceneLoader::AddLoadingFinishedCallback(
        [self]
        {
            if (auto* controller = self.Get())
                controller->SetTrigger(PlayIntro);
        });
}

void CameraPivotAnimationController::SetTrigger(const std::string& trigger)
{
    // Ignores other triggers, a repeat during the flight and any call after the intro has ended.
    if (trigger != PlayIntro || playing_ || !animatorEnabled)
        return;
    playing_ = true;
    engine::Transform* node = cameraController ? cameraController->pivot : nullptr;
    if (!node || introKeyframes.empty())
    {
        // With nothing to play, the end step still runs, or the picture would stay up and the
        // camera locked.
        OnAnimationFinished();
        return;
    }
    auto sequence = Tweens::NewSequence();
    for (const Keyframe& key : introKeyframes)
    {
        // Append starts a key after the previous one and Join turns alongside the move, so keys of
        // 1 and 2 seconds take 3 in all. The pan limits are not applied.
        sequence.Append(Tweens::LocalMoveTo(*node, key.localPosition, key.duration));
        sequence.Join(Tweens::LocalRotateTo(*node, key.localEulerAngles, key.duration));
    }
    sequence.OnComplete([this] { OnAnimationFinished(); });
    sequence.SetTarget(this);
}

void CameraPivotAnimationController::OnAnimationFinished()
{
    if (IntroImage)
        IntroImage->SetActive(false);
    // Makes the intro play once: SetTrigger refuses from here on.
    animatorEnabled = false;
    playing_ = false;
    if (cameraController)
        cameraController->isLocked = false;
}

} // namespace Cretavale
