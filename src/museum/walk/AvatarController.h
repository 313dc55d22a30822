#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <functional>
#include <optional>

namespace engine
{
class Transform;
}

namespace Cretavale::Museum
{

// Where the avatar may stand: the nearest walkable point within `maxDistance` of a point, or none.
class IWalkableSurface
{
public:
    virtual ~IWalkableSurface() = default;
    virtual std::optional<engine::Vector3> SamplePosition(engine::Vector3 point, float maxDistance) const = 0;
};

// One frame of the walk's controls: the movement stick's axes (x right, y forward, each in [-1, 1]) and the
// look pad's smoothed delta (x turns right, y tilts up).
struct AvatarInput
{
    engine::Vector2 move;
    engine::Vector2 look;
};

// The phone's stick and look pad on the desktop: W/A/S/D or the arrow keys move, a drag with the left mouse
// button looks around. The look delta is smoothed as the pad's is: each frame it moves toward the raw delta
// by min(1, 10 × frame time).
class DesktopAvatarInput
{
public:
    static constexpr float Smoothness = 10;
    // Pixels of mouse drag for one unit of look input (one unit is MouseSensitivity degrees).
    static constexpr float PixelsPerLookUnit = 500;

    AvatarInput Read(float deltaTime);

private:
    engine::Vector2 smoothed_;
    std::optional<engine::Vector2> lastMouse_;
};

// The walking body of the first-person mode: moves over the walkable surface by the stick at PlayerSpeed
// metres a second (a diagonal no faster than straight), turns by the look pad (yaw on the body, pitch on the
// camera holder, held within ±89 degrees), and counts the metres walked since walking was switched on.
// The component sits on the body; the camera holder is a child.
class AvatarController final : public engine::Behaviour
{
public:
    static constexpr float SampleDistance = 0.3f;
    static constexpr float PitchLimit = 89;

    engine::Transform* BodyTransform = nullptr; // its own transform unless set
    engine::Transform* CameraPosition = nullptr;
    float MouseSensitivity = 100; // degrees per unit of look input
    float PlayerSpeed = 5;        // metres a second at full stick
    float WalkedDistance = 0;
    float m_VerticalAngle = 0;   // pitch
    float m_HorizontalAngle = 0; // yaw
    float Speed = 0;             // the fraction of full speed moved in the last frame
    bool walk = false;           // the walk animation plays
    double walkStartTime = 0;    // engine real time when walking was switched on

    const IWalkableSurface* surface = nullptr;
    // The controls; the desktop's keys and mouse unless set.
    std::function<AvatarInput(float deltaTime)> input;

    void SetWalking(bool state);
    bool IsWalking() const;
    void MoveToSpawn(const engine::Transform& spawn);
    int GetWalkingSeconds() const;
    // One frame of walking and looking.
    void Move(const AvatarInput& frameInput, float deltaTime);

    // Degrees about y of a rotation's forward direction (0 along +z, positive toward +x).
    static float YawOf(engine::Quaternion rotation);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Transform& Body();

    DesktopAvatarInput desktop_;
};

} // namespace Cretavale::Museum
