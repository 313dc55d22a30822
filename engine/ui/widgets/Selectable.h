#pragma once

#include "engine/ui/core/UiBehaviour.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"

namespace engine::ui
{

class Graphic;

// Base of the widgets a player operates. It takes part only while interactable, active, enabled and not
// under a CanvasGroup that turns interaction off.
class Selectable : public UiBehaviour, public IPointerDownHandler, public IPointerUpHandler
{
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    // Interactable, and every CanvasGroup above allows it.
    bool IsInteractable() const;
    // Active in the hierarchy and enabled.
    bool IsActive() const { return isActiveAndEnabled(); }
    bool IsPressed() const { return pressed_; }

    // The graphic that shows the widget (its background); the builder sets it.
    Graphic* targetGraphic() const { return targetGraphic_; }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

    // How many times a player's touch made it act (a click, a toggle, a value change by touch).
    int actedCount() const { return actedCount_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void CollectParts(UiNodeParts&) override {}

protected:
    void OnDisable() override { pressed_ = false; }
    void CountAct() { ++actedCount_; }

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Graphic* targetGraphic_ = nullptr;
    int actedCount_ = 0;
};

} // namespace engine::ui
