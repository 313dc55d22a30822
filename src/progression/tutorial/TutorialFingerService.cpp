/*
 * Places one reusable finger on the screen: on an interface rectangle, on a world position or
 * gliding between two points. The three placing methods get the finger from Spawn, which builds
 * the canvas and the finger when they are missing, shows the finger and stops its earlier motion.
 * They therefore set position, rotation and motion after that call. From then on the
 * TutorialFinger component moves it, in Update for a swipe and in LateUpdate for a world position.
 * Hiding only deactivates the finger, so the next placement uses the same object again.
 */
#include "progression/tutorial/TutorialFingerService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/UiBuilder.h"

#include <cmath>

namespace Cretavale::Tutorial
{

using engine::ui::RectTransform;

namespace
{
constexpr const char* Channel = "tutorial";
constexpr double PulseSeconds = 0.8;

// The rectangle's origin is a corner, so half the size is added: x 100 with width 60 gives 130.
engine::Vector2 ScreenCentre(const RectTransform& rect)
{
    const engine::Rect r = rect.GetScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}
} // namespace

// Leaves world_ alone: a point still being followed would overrule the glide in LateUpdate. Spawn
// has cleared it by the time the service calls this.
void TutorialFinger::StartSwipe(engine::Vector2 from, engine::Vector2 to)
{
    from_ = from;
    to_ = to;
    elapsed_ = 0;
    swiping_ = true;
    pulsing_ = false;
}

void TutorialFinger::FollowWorldPosition(engine::Vector3 worldPosition)
{
    world_ = worldPosition;
}

// Goes back to the scale in baseScale but leaves the position as it is, so a finger stopped in the
// middle of a glide stays there.
void TutorialFinger::StopMotion()
{
    world_.reset();
    swiping_ = false;
    pulsing_ = false;
    gameObject().transform().localScale = baseScale;
}

void TutorialFinger::Update()
{
    elapsed_ += engine::Time::deltaTime();
    if (swiping_)
    {
        // The remainder restarts the glide after each full run. At 1.5 s, t is 0.25 / 1.25 = 0.2
        // and eased is about 0.31, so the finger has covered 31% of the way in 20% of the time. It
        // slows towards the end and then jumps back to the start.
        const double t = std::fmod(elapsed_, SwipeSeconds) / SwipeSeconds;
        const float eased = static_cast<float>(std::sin(t * 3.14159265358979 / 2)); // ease-out sine
        if (auto* rect = gameObject().GetComponent<RectTransform>())
            rect->SetPosition(from_ + (to_ - from_) * eased);
        return;
    }
    if (pulsing_)
    {
        const float press = 1.0f - 0.12f * static_cast<float>(std::sin(elapsed_ / PulseSeconds * 6.2831853) * 0.5 + 0.5);
        gameObject().transform().localScale = baseScale * press;
    }
}

void TutorialFinger::LateUpdate()
{
    // After the camera has moved this frame, as the opening under the finger does.
    if (!world_)
        return;
    auto* camera = engine::Camera::main();
    auto* rect = gameObject().GetComponent<RectTransform>();
    // Without a camera the finger keeps its last place. world_ stays set, so the next frame tries
    // again.
    if (!camera || !rect)
        return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(*world_);
    rect->SetPosition({screen.x, screen.y});
}

void TutorialFingerService::RegisterFingerTemplate()
{
    engine::Prefabs::Register(tutorialFingerAddress,
                              [](engine::GameObject* parent)
                              {
                                  auto* root = engine::GameObject::Create(tutorialFingerAddress, parent);
                                  auto* rect = root->AddComponent<RectTransform>();
                                  rect->sizeDelta = {130, 130};
                                  auto* ring = engine::ui::UiBuilder::CreateImage(*root, "Ring", {130, 130},
                                                                                 {1.0f, 0.78f, 0.2f, 0.55f});
                                  // Neither image may catch touches: the finger's canvas (30002)
                                  // lies above the tap zone (30001) and would otherwise take the
                                  // tap meant for the target below.
                                  ring->SetRaycastTarget(false);
                                  auto* hand = engine::ui::UiBuilder::CreateText(*root, "Hand", "\u261D", 110,
                                                                                {130, 130}, {0, -20});
                                  hand->SetRaycastTarget(false);
                                  // Spawn looks for this component on the root and hands it to the
                                  // placing methods, which give up without it.
                                  root->AddComponent<TutorialFinger>();
                                  return root;
                              });
}

void TutorialFingerService::LoadFingerAssets()
{
    // A template already held is kept. After a failure the pointer stays null, so the next Spawn
    // tries to load again.
    if (fingerFeedbackPrefab)
        return;
    fingerFeedbackPrefab = engine::Prefabs::BuildTemplate(tutorialFingerAddress);
    if (!fingerFeedbackPrefab)
        engine::Log::Error(std::string("Asset for ") + tutorialFingerAddress + " failed to load, no such template",
                           Channel);
}

void TutorialFingerService::ReleaseFingerAssets()
{
    // The shown finger is a copy of its own; the template goes.
    fingerFeedbackPrefab.reset();
}

// A despawned finger still exists but is inactive, so the handle alone does not tell whether one
// is shown.
engine::GameObject* TutorialFingerService::CurrentFinger() const
{
    engine::GameObject* finger = currentFingerInstance.Get();
    return finger && finger->activeSelf() ? finger : nullptr;
}

TutorialFinger* TutorialFingerService::Spawn()
{
    if (!canvas_)
    {
        auto* canvas = engine::ui::UiBuilder::CreateCanvas("TutorialFingerCanvas", SortingOrder);
        canvas_ = engine::Handle<engine::GameObject>(&canvas->gameObject());
        // The finger is a child of the canvas. With a new canvas the old handle is dropped, so
        // that a finger is made under the new one.
        currentFingerInstance = {};
    }
    if (!currentFingerInstance)
    {
        if (!fingerFeedbackPrefab)
            LoadFingerAssets();
        if (!fingerFeedbackPrefab)
            return nullptr;
        currentFingerInstance =
            engine::Handle<engine::GameObject>(engine::GameObject::Instantiate(*fingerFeedbackPrefab, canvas_.Get()));
    }
    engine::GameObject* finger = currentFingerInstance.Get();
    finger->SetActive(true);
    auto* motion = finger->GetComponent<TutorialFinger>();
    // The finger may still be gliding or following a point from its last use; without this the old
    // motion would go on and move it away from its new place.
    if (motion)
        motion->StopMotion();
    return motion;
}

void TutorialFingerService::SetFingerPosition(engine::GameObject* target, engine::Vector3 rotation,
                                              engine::Vector3 scale, engine::Vector3 offset)
{
    auto* targetRect = target ? target->GetComponent<RectTransform>() : nullptr;
    // Checked before Spawn, so a bad target leaves the finger as it was, shown or hidden.
    if (!targetRect)
    {
        engine::Log::Error("[Tutorial Flow] The finger has no interface rectangle to point at", Channel);
        return;
    }
    TutorialFinger* finger = Spawn();
    if (!finger)
        return;
    auto* rect = finger->gameObject().GetComponent<RectTransform>();
    // The centre is read once. If the target moves later, the finger does not follow it.
    rect->SetPosition(ScreenCentre(*targetRect));
    // Added to the anchored position and not to the screen point, which keeps the offset in design
    // units. Its z is not used.
    rect->anchoredPosition = rect->anchoredPosition.get() + engine::Vector2{offset.x, offset.y};
    finger->gameObject().transform().localRotation = engine::Quaternion::Euler(rotation.x, rotation.y, rotation.z);
    // Has to match the scale set below, because StopMotion returns to baseScale and would
    // otherwise change the finger's size.
    finger->baseScale = scale;
    finger->gameObject().transform().localScale = scale;
}

void TutorialFingerService::SetFingerWorldPos(engine::Vector3 worldPosition)
{
    auto* camera = engine::Camera::main();
    if (!camera)
    {
        engine::Log::Error("[Tutorial Flow] No main camera to place the finger with", Channel);
        return;
    }
    TutorialFinger* finger = Spawn();
    if (!finger)
        return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(worldPosition);
    finger->gameObject().GetComponent<RectTransform>()->SetPosition({screen.x, screen.y});
    // The finger is reused and may still be turned from an earlier SetFingerPosition.
    finger->gameObject().transform().localRotation = {};
    finger->baseScale = engine::Vector3::One();
    finger->gameObject().transform().localScale = engine::Vector3::One();
    // Must come after Spawn, whose StopMotion clears the followed point.
    finger->FollowWorldPosition(worldPosition);
}

void TutorialFingerService::SetFingerSwipeAnim(engine::Vector2 from, engine::Vector2 to)
{
    TutorialFinger* finger = Spawn();
    if (!finger)
        return;
    // Puts the finger at the start at once, so it is not seen at its former place before the first
    // Update.
    finger->gameObject().GetComponent<RectTransform>()->SetPosition(from);
    finger->gameObject().transform().localRotation = {};
    finger->baseScale = engine::Vector3::One();
    finger->StartSwipe(from, to);
}

// Ends the motion but leaves the finger visible; DespawnFinger also hides it.
void TutorialFingerService::DeactivateTween()
{
    if (engine::GameObject* finger = currentFingerInstance.Get())
        if (auto* motion = finger->GetComponent<TutorialFinger>())
            motion->StopMotion();
}

void TutorialFingerService::DespawnFinger()
{
    DeactivateTween();
    if (engine::GameObject* finger = currentFingerInstance.Get())
        finger->SetActive(false);
}

} // namespace Cretavale::Tutorial
