/*
 * Tracks the pressed state: a press counts only while the widget can take input, while a release
 * clears it regardless.
 */
#include "engine/ui/widgets/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/core/CanvasGroup.h"

namespace engine::ui
{

bool Selectable::IsInteractable() const
{
    return interactable_ && CanvasGroup::EffectOn(gameObject()).interactable;
}

void Selectable::OnPointerDown(PointerEventData&)
{
    if (IsActive() && IsInteractable())
        pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

} // namespace engine::ui
