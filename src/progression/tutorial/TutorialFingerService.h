#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <memory>
#include <optional>
#include <string>

namespace engine
{
class GameObject;
}

namespace Cretavale::Tutorial
{

// The pointing finger's own motion: a gentle press (a pulse of its scale) or, for a swipe, a glide from one point
// to another in 1.25 s with an ease-out sine, repeated from the start.
class TutorialFinger final : public engine::Behaviour
{
public:
    static constexpr double SwipeSeconds = 1.25;

    void StartSwipe(engine::Vector2 from, engine::Vector2 to);
    // Keeps the finger over a world position's screen point while the camera moves (the opening under it
    // follows the same point).
    void FollowWorldPosition(engine::Vector3 worldPosition);
    void StopMotion();
    bool IsSwiping() const { return swiping_; }
    engine::Vector3 baseScale = engine::Vector3::One();

protected:
    void Update() override;
    void LateUpdate() override;

private:
    bool swiping_ = false;
    bool pulsing_ = true;
    engine::Vector2 from_{}, to_{};
    std::optional<engine::Vector3> world_;
    double elapsed_ = 0;
};

// Shows the tutorial's pointing finger over what the player must touch. One finger at a time, on a canvas of its
// own above the screen blocker, so the opening it points at is never dimmed over it. The finger's template is the
// asset "TutorialFingerAsset". Registered as a service by the start.
class TutorialFingerService
{
public:
    static constexpr const char* tutorialFingerAddress = "TutorialFingerAsset";
    static constexpr int SortingOrder = 30002;

    // Loads the finger's template; a failure is logged and leaves no finger to show.
    void LoadFingerAssets();
    void ReleaseFingerAssets();
    bool HasFingerAssets() const { return static_cast<bool>(fingerFeedbackPrefab); }

    // The finger on an interface rectangle, at `offset` from its centre (design units), turned by the Euler
    // angles `rotation` and scaled by `scale`.
    void SetFingerPosition(engine::GameObject* target, engine::Vector3 rotation = {},
                           engine::Vector3 scale = engine::Vector3::One(), engine::Vector3 offset = {});
    // The finger at a world position's point on the screen (the main camera's).
    void SetFingerWorldPos(engine::Vector3 worldPosition);
    // The finger gliding between two screen points.
    void SetFingerSwipeAnim(engine::Vector2 from, engine::Vector2 to);
    void DeactivateTween();
    void DespawnFinger();

    // The finger shown now, or null.
    engine::GameObject* CurrentFinger() const;

    // Registers the finger's template (a hand over a ring); the start calls it once.
    static void RegisterFingerTemplate();

private:
    TutorialFinger* Spawn();

    std::shared_ptr<engine::GameObject> fingerFeedbackPrefab;
    engine::Handle<engine::GameObject> canvas_;
    engine::Handle<engine::GameObject> currentFingerInstance;
};

} // namespace Cretavale::Tutorial
