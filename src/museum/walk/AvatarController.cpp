/*
 * Turns one frame of controls into one frame of walking and looking. Update takes the controls
 * from the `input` callback when one is set, otherwise from the desktop reader, and passes them to
 * Move. Yaw and pitch are held as plain angles and both rotations are rebuilt from them each
 * frame, so code that turns the body must set the angles too, as MoveToSpawn does.
 */
#include "museum/walk/AvatarController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace Cretavale::Museum
{

using engine::Input;
using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

AvatarInput DesktopAvatarInput::Read(float deltaTime)
{
    AvatarInput frame;
    auto held = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b); };
    frame.move.x = (held(KeyCode::D, KeyCode::RightArrow) ? 1.0f : 0.0f) - (held(KeyCode::A, KeyCode::LeftArrow) ? 1.0f : 0.0f);
    frame.move.y = (held(KeyCode::W, KeyCode::UpArrow) ? 1.0f : 0.0f) - (held(KeyCode::S, KeyCode::DownArrow) ? 1.0f : 0.0f);

    Vector2 raw;
    const Vector2 mouse = Input::mousePosition();
    // The frame of the press itself adds nothing, so the pointer's travel between two drags does
    // not turn the view. A 50 pixel drag gives 0.1 units.
    if (Input::GetMouseButton(0) && lastMouse_ && !Input::GetMouseButtonDown(0))
        raw = (mouse - *lastMouse_) * (1.0f / PixelsPerLookUnit);
    lastMouse_ = mouse;
    // With no drag the raw delta is zero, so the look fades out after release instead of stopping
    // dead. The cap keeps a frame longer than 0.1 s from overshooting the raw delta.
    smoothed_ = smoothed_ + (raw - smoothed_) * std::min(1.0f, Smoothness * deltaTime);
    frame.look = smoothed_;
    return frame;
}

void AvatarController::Awake()
{
    if (!BodyTransform)
        BodyTransform = &gameObject().transform();
}

engine::Transform& AvatarController::Body()
{
    return BodyTransform ? *BodyTransform : gameObject().transform();
}

void AvatarController::Start()
{
    m_VerticalAngle = 0;
    m_HorizontalAngle = YawOf(Body().localRotation);
}

float AvatarController::YawOf(engine::Quaternion rotation)
{
    const Vector3 forward = rotation * Vector3::Forward();
    return std::atan2(forward.x, forward.z) * 180.0f / 3.14159265358979f;
}

void AvatarController::SetWalking(bool state)
{
    gameObject().SetActive(state);
    // Switching off leaves the last walk's distance readable.
    if (state)
    {
        WalkedDistance = 0;
        walkStartTime = engine::Time::realtimeSinceStartup();
    }
}

bool AvatarController::IsWalking() const
{
    return gameObject().activeInHierarchy();
}

void AvatarController::MoveToSpawn(const engine::Transform& spawn)
{
    Body().SetPosition(spawn.position());
    if (CameraPosition)
        CameraPosition->localRotation = {};
    Body().localRotation = spawn.localRotation;
    m_VerticalAngle = 0;
    m_HorizontalAngle = YawOf(spawn.localRotation);
    // YawOf gives -180 to 180 while Move keeps 0 to 360, so -90 becomes 270 here.
    if (m_HorizontalAngle < 0)
        m_HorizontalAngle += 360;
}

int AvatarController::GetWalkingSeconds() const
{
    return static_cast<int>(std::floor(engine::Time::realtimeSinceStartup() - walkStartTime));
}

void AvatarController::Update()
{
    const auto deltaTime = static_cast<float>(engine::Time::deltaTime());
    Move(input ? input(deltaTime) : desktop_.Read(deltaTime), deltaTime);
}

void AvatarController::Move(const AvatarInput& frameInput, float deltaTime)
{
    Speed = 0;
    engine::Transform& body = Body();
    Vector2 stick = frameInput.move;
    const float lengthSquared = stick.x * stick.x + stick.y * stick.y;
    // Shorter input is kept, so a half-tilted stick walks at half speed; (1, 1) becomes about
    // (0.71, 0.71).
    if (lengthSquared > 1)
    {
        const float length = std::sqrt(lengthSquared);
        stick = length < 0.00001f ? Vector2{} : stick * (1.0f / length);
    }
    const Vector3 step = body.TransformDirection({stick.x, 0, stick.y}) * (PlayerSpeed * deltaTime);
    const float stepLength = step.Magnitude();
    bool hit = false;
    if (stepLength > 0 && surface)
        if (auto sampled = surface->SamplePosition(body.position() + step, SampleDistance))
        {
            hit = true;
            WalkedDistance += stepLength;
            body.SetPosition(*sampled);
        }

    const float turn = frameInput.look.x * MouseSensitivity;
    m_HorizontalAngle += turn;
    if (m_HorizontalAngle > 360)
        m_HorizontalAngle -= 360;
    if (m_HorizontalAngle < 0)
        m_HorizontalAngle += 360;
    body.localRotation = engine::Quaternion::Euler(0, m_HorizontalAngle, 0);

    // Looking up lowers the pitch angle, hence the minus.
    m_VerticalAngle = std::clamp(m_VerticalAngle - frameInput.look.y * MouseSensitivity, -PitchLimit, PitchLimit);
    if (CameraPosition)
        CameraPosition->localRotation = engine::Quaternion::Euler(m_VerticalAngle, 0, 0);

    if (deltaTime > 0 && PlayerSpeed > 0)
        Speed = stepLength / (PlayerSpeed * deltaTime);
    // A blocked step does not count; a turn of more than one degree in the frame does, either way.
    walk = (stepLength > 0 && hit) || turn * turn > 1;
}

} // namespace Cretavale::Museum
