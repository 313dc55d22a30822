#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/core/ICanvasRaycastFilter.h"

#include <functional>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class RectTransform;
}

namespace Cretavale
{

// A full-screen touch blocker with an optional open zone over a target, which follows the target while it
// moves. Touches inside the zone pass through to what lies below.
class ModalBlocker final : public engine::Behaviour, public engine::ui::ICanvasRaycastFilter
{
public:
    engine::ui::RectTransform* interactionZone = nullptr;
    engine::ui::RectTransform* auxInteractionZone = nullptr;

    // No target: everything is blocked. A UI target: the zone sits over it. Any other object: over the point
    // where the main camera sees it.
    void Open(engine::GameObject* target, std::function<void()> callback);
    void OpenAtWorldPos(engine::Vector3 worldPos, std::function<void()> callback);
    void SetupBlocker(engine::ui::RectTransform* reference);
    void SetupAtWorldPos(engine::Vector3 worldPos);
    // Hides the blocker, then runs the callback given at opening, once.
    void Close();

    bool IsShowing() const;
    engine::ui::RectTransform* ReferenceTransform() const { return referenceTransform; }

    bool IsRaycastLocationValid(engine::Vector2 screenPoint) const override;

protected:
    void LateUpdate() override;

private:
    void CopyReference();

    engine::ui::RectTransform* referenceTransform = nullptr;
    engine::LifePtr referenceLife;
    std::function<void()> callback;
};

} // namespace Cretavale
