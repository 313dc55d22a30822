#pragma once

#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IInitializePotentialDragHandler.h"
#include "engine/ui/widgets/Selectable.h"
#include "engine/ui/widgets/UiEvent.h"

namespace engine::ui
{

class RectTransform;

// A value between minValue and maxValue (whole numbers only when asked). The fill rectangle's anchors follow
// the value (a Filled image there gets the fill amount instead), and so does the handle. A touch or drag
// sets the value from the pointer's place along the fill's (or handle's) parent rectangle.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler
{
public:
    enum class Direction
    {
        LeftToRight,
        RightToLeft,
        BottomToTop,
        TopToBottom
    };

    UiEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);
    Direction direction() const { return direction_; }
    void SetDirection(Direction direction);

    float value() const { return value_; }
    // Clamped (and rounded with whole numbers); raises onValueChanged when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    RectTransform* fillRect() const { return fillRect_; }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return handleRect_; }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    float ClampValue(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);

    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    RectTransform* fillRect_ = nullptr;
    RectTransform* handleRect_ = nullptr;
};

} // namespace engine::ui
