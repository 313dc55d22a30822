/*
 * Holds an on/off state and shows it through the graphic's canvas alpha, so the graphic's object
 * stays active while off.
 */
#include "engine/ui/widgets/Toggle.h"

#include "engine/ui/core/Graphic.h"

namespace engine::ui
{

void Toggle::SetIsOn(bool value)
{
    if (isOn_ == value)
        return;
    isOn_ = value;
    Show();
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value)
{
    isOn_ = value;
    Show();
}

void Toggle::SetGraphic(Graphic* graphic)
{
    graphic_ = graphic;
    Show();
}

void Toggle::Show()
{
    if (graphic_)
        graphic_->SetCanvasAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&)
{
    if (!IsActive() || !IsInteractable())
        return;
    // Counted before the flip, so listeners of onValueChanged already see the new count.
    CountAct();
    SetIsOn(!isOn_);
}

} // namespace engine::ui
