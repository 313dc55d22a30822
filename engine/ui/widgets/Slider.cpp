/*
 * Keeps a value in its range and mirrors it in the anchors of a fill and a handle. Every value
 * change ends in Set, which clamps, redraws and optionally raises onValueChanged. Touches take the
 * opposite way: UpdateDrag turns a pointer position into a fraction of the track and passes it to
 * SetNormalizedValue.
 */
#include "engine/ui/widgets/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{

void Slider::SetMinValue(float value)
{
    minValue_ = value;
    // Setting the present value again fits it to the new range, and redraws even if it stays the
    // same, because its fraction of the range has changed.
    Set(value_, true);
}

void Slider::SetMaxValue(float value)
{
    maxValue_ = value;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool value)
{
    wholeNumbers_ = value;
    Set(value_, true);
}

void Slider::SetDirection(Direction direction)
{
    direction_ = direction;
    UpdateVisuals();
}

float Slider::ClampValue(float value) const
{
    // std::clamp lets NaN through, as every comparison with it is false.
    if (std::isnan(value))
        value = minValue_;
    // The limits may be given in reverse order, but std::clamp needs low <= high.
    float low = std::min(minValue_, maxValue_), high = std::max(minValue_, maxValue_);
    value = std::clamp(value, low, high);
    if (wholeNumbers_)
        value = std::round(value);
    return value;
}

void Slider::Set(float value, bool notify)
{
    float clamped = ClampValue(value);
    if (clamped == value_)
    {
        UpdateVisuals();
        return;
    }
    value_ = clamped;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const
{
    // An empty range would divide by zero.
    if (maxValue_ == minValue_)
        return 0;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value)
{
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    // Also holds for a reversed range: from 10 to 0, a fraction of 0.25 gives 7.5.
    Set(minValue_ + (maxValue_ - minValue_) * value, true);
}

void Slider::SetFillRect(RectTransform* rect)
{
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect)
{
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
    bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    float n = normalizedValue();
    auto on = [axis](Vector2& v) -> float& { return axis == 0 ? v.x : v.y; };
    if (fillRect_)
    {
        auto* image = fillRect_->GetComponent<Image>();
        if (image && image->type() == Image::Type::Filled)
        {
            image->SetFillAmount(n);
        }
        else
        {
            Vector2 low{0, 0}, high{1, 1};
            // A reversed fill grows from the far end: at 0.3 it spans 0.7 to 1.
            if (reverse)
                on(low) = 1 - n;
            else
                on(high) = n;
            fillRect_->anchorMin = low;
            fillRect_->anchorMax = high;
        }
    }
    if (handleRect_)
    {
        Vector2 low{0, 0}, high{1, 1};
        // Equal anchors pin the handle to one point along the axis; across it the anchors stay at
        // 0 and 1.
        on(low) = on(high) = reverse ? 1 - n : n;
        handleRect_->anchorMin = low;
        handleRect_->anchorMax = high;
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData)
{
    // The track is the handle's parent, else the fill's parent, else the slider's own rectangle.
    // The handle and fill themselves move with the value, so they cannot serve as a fixed measure.
    RectTransform* area = nullptr;
    if (handleRect_ && handleRect_->gameObject().parent())
        area = handleRect_->gameObject().parent()->GetComponent<RectTransform>();
    if (!area && fillRect_ && fillRect_->gameObject().parent())
        area = fillRect_->gameObject().parent()->GetComponent<RectTransform>();
    if (!area)
        area = GetComponent<RectTransform>();
    if (!area)
        return;
    RectGeometry geometry = area->Geometry();
    int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
    bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    Vector2 local = geometry.ScreenToLocal(eventData.position);
    float offset = axis == 0 ? local.x - geometry.local.x : local.y - geometry.local.y;
    float length = axis == 0 ? geometry.local.width : geometry.local.height;
    if (length <= 0)
        return;
    // A pointer 50 into a track of 200 gives 0.25, or 0.75 when reversed; beyond the ends it
    // sticks to 0 or 1.
    float n = std::clamp(offset / length, 0.0f, 1.0f);
    float before = value_;
    SetNormalizedValue(reverse ? 1 - n : n);
    // A touch that leaves the value as it was, for example through rounding, is not counted as an
    // act.
    if (value_ != before)
        CountAct();
}

void Slider::OnPointerDown(PointerEventData& eventData)
{
    Selectable::OnPointerDown(eventData);
    if (IsActive() && IsInteractable())
        UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData)
{
    if (IsActive() && IsInteractable())
        UpdateDrag(eventData);
}

// Lets the slider follow the pointer from the smallest movement.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

} // namespace engine::ui
