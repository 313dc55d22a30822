#pragma once

#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/widgets/Selectable.h"
#include "engine/ui/widgets/UiEvent.h"

namespace engine::ui
{

// Runs onClick when a player taps it while it is interactable and active. Code may also run onClick itself
// (`onClick.Invoke()`), which skips those checks, as the device engine's buttons allow.
class Button : public Selectable, public IPointerClickHandler
{
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace engine::ui
