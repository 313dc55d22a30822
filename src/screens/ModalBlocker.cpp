/*
 * Shows or hides a touch blocker and keeps one zone in it open for input. The ways of opening with
 * a target all end in SetupBlocker, which remembers a reference rect and copies its geometry to
 * the zone; LateUpdate repeats the copy for as long as the reference lives. Raycasts are then
 * tested against the zone, and Close ends the cycle by running the stored callback.
 */
#include "screens/ModalBlocker.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/core/RectTransform.h"

namespace Cretavale
{

using engine::ui::RectTransform;

void ModalBlocker::Open(engine::GameObject* target, std::function<void()> newCallback)
{
    gameObject().SetActive(true);
    // Opening again before Close replaces the stored callback, and the earlier one is not run.
    callback = std::move(newCallback);
    if (!target)
    {
        referenceTransform = nullptr;
        referenceLife.reset();
        if (interactionZone)
        {
            // With the zone inactive, IsRaycastLocationValid accepts every point, so nothing
            // passes through.
            interactionZone->sizeDelta = {0, 0};
            interactionZone->gameObject().SetActive(false);
        }
        return;
    }
    if (auto* rect = target->GetComponent<RectTransform>())
        SetupBlocker(rect);
    else
        SetupAtWorldPos(target->transform().position());
}

void ModalBlocker::OpenAtWorldPos(engine::Vector3 worldPos, std::function<void()> newCallback)
{
    gameObject().SetActive(true);
    callback = std::move(newCallback);
    SetupAtWorldPos(worldPos);
}

void ModalBlocker::SetupBlocker(RectTransform* reference)
{
    referenceTransform = reference;
    // The pointer alone can't tell whether the target still exists, so its life token is kept
    // beside it for LateUpdate.
    referenceLife = reference ? reference->Life() : nullptr;
    if (!interactionZone)
        return;
    interactionZone->gameObject().SetActive(true);
    CopyReference();
}

void ModalBlocker::SetupAtWorldPos(engine::Vector3 worldPos)
{
    auto* camera = engine::Camera::main();
    if (!camera || !auxInteractionZone)
    {
        engine::Log::Warning("The screen blocker has no main camera to place its zone with; it blocks everything",
                             "ui");
        // Open takes the callback by value, so it is moved out before Open stores it again and
        // still runs at Close.
        Open(nullptr, std::move(callback));
        return;
    }
    engine::Vector3 screen = camera->WorldToScreenPoint(worldPos);
    auxInteractionZone->SetPosition({screen.x, screen.y});
    // The auxiliary rect becomes the reference, so the hole takes its size and stays at the screen
    // point computed here, even if the camera moves later.
    SetupBlocker(auxInteractionZone);
}

void ModalBlocker::CopyReference()
{
    if (!interactionZone || !referenceTransform)
        return;
    const engine::Rect size = referenceTransform->rect();
    interactionZone->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.width);
    interactionZone->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.height);
    interactionZone->anchorMin = referenceTransform->anchorMin;
    interactionZone->anchorMax = referenceTransform->anchorMax;
    interactionZone->anchoredPosition = referenceTransform->anchoredPosition;
    // The size is applied again because the new anchors change what the same sizeDelta means:
    // under a 1000 wide parent, a 200 wide rect with anchors together would become 1200 wide once
    // they stretch from 0 to 1.
    interactionZone->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.width);
    interactionZone->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.height);
    interactionZone->pivot = referenceTransform->pivot;
    interactionZone->SetLocalRotation(referenceTransform->localRotation());
    // World position comes last, so it has the final say over the anchored position and the pivot
    // change.
    interactionZone->SetPosition(referenceTransform->position());
}

void ModalBlocker::Close()
{
    gameObject().SetActive(false);
    // The callback is taken out before it runs, so one that reopens the blocker keeps the new
    // callback it stored and stays visible.
    auto pending = std::move(callback);
    callback = nullptr;
    if (pending)
        pending();
}

bool ModalBlocker::IsShowing() const
{
    return gameObject().activeInHierarchy();
}

bool ModalBlocker::IsRaycastLocationValid(engine::Vector2 screenPoint) const
{
    if (!interactionZone || !interactionZone->gameObject().activeInHierarchy())
        return true;
    // True means the blocker takes the touch; inside the zone the answer is false and the touch
    // goes on to what lies below.
    return !interactionZone->ContainsScreenPoint(screenPoint);
}

void ModalBlocker::LateUpdate()
{
    if (!referenceTransform)
        return;
    // Must come before CopyReference, which dereferences the raw pointer.
    if (!referenceLife || !referenceLife->alive)
    {
        // The target went away: nothing left to follow.
        referenceTransform = nullptr;
        referenceLife.reset();
        return;
    }
    CopyReference();
}

} // namespace Cretavale
