/*
 * Turns a click into onClick, ignoring it while inactive or not interactable.
 */
#include "engine/ui/widgets/Button.h"

namespace engine::ui
{

void Button::OnPointerClick(PointerEventData&)
{
    if (!IsActive() || !IsInteractable())
        return;
    CountAct();
    onClick.Invoke();
}

} // namespace engine::ui
