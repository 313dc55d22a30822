#pragma once

#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/widgets/Selectable.h"
#include "engine/ui/widgets/UiEvent.h"

namespace engine::ui
{

class Graphic;

// An on/off switch. A tap flips it while it is interactable; its `graphic` (the check mark) shows only while on.
class Toggle : public Selectable, public IPointerClickHandler
{
public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    Graphic* graphic() const { return graphic_; }
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void Show();

    bool isOn_ = false;
    Graphic* graphic_ = nullptr;
};

} // namespace engine::ui
