/*
 * Moves a content rectangle under a viewport by drag, wheel, glide, spring or a normalized
 * position. GetBounds puts both rectangles in the viewport's space, and CalculateOffset turns them
 * into the shift that would bring the content back inside its limits. Drag handlers only place the
 * content; LateUpdate then runs Settle, which springs, glides or measures drag speed, and
 * NotifyIfMoved, which reports changes. previousPosition_ ties the two together: Settle reads the
 * last recorded position, so the recording has to come after it.
 */
#include "engine/ui/widgets/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/core/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui
{
namespace
{
// Axis 0 is x and any other value is y. This overload returns a reference so that loops over both
// axes can write through it.
float& On(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float On(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Turns the distance dragged past an edge into the smaller distance shown, which keeps the sign
// and stays below viewSize. With a view of 200 and a stretch of 100, the ratio is 0.275 and the
// result about 43.
float RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0)
        return 0;
    return (1 - (1 / ((std::abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// The device engine's critically damped spring.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime)
{
    // The floor keeps the division below finite when the caller passes an elasticity of zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step went past the target. The output then lands exactly on it and the
    // velocity drops to zero, so the spring does not swing to the other side.
    if ((target - current > 0) == (output > target))
    {
        output = target;
        currentVelocity = deltaTime > 0 ? (output - target) / deltaTime : 0;
    }
    return output;
}
} // namespace

// An explicit viewport wins; otherwise the object's own rectangle serves, which may be null if it
// has none.
RectTransform* ScrollRect::ViewRect() const
{
    return viewport ? viewport : GetComponent<RectTransform>();
}

void ScrollRect::GetBounds(Bounds& view, Bounds& contentBounds) const
{
    RectTransform* viewRect = ViewRect();
    view = {};
    contentBounds = {};
    if (!viewRect)
        return;
    RectGeometry viewGeometry = viewRect->Geometry();
    view = {{viewGeometry.local.x, viewGeometry.local.y},
            {viewGeometry.local.x + viewGeometry.local.width, viewGeometry.local.y + viewGeometry.local.height}};
    if (!content)
    {
        // Without content both bounds are equal, so nothing is hidden and the normalized position
        // reads 0.
        contentBounds = view;
        return;
    }
    RectGeometry contentGeometry = content->Geometry();
    // Maps content space to the screen and from there into viewport space, so the two may have
    // different parents, scales or rotations.
    Affine2D toView = viewGeometry.toScreen.Inverse() * contentGeometry.toScreen;
    auto corners = RectGeometry{toView, contentGeometry.local}.Corners();
    Bounds b{corners[0], corners[0]};
    // Takes the extremes of all four corners, because a rotated content has no fixed lowest or
    // highest corner.
    for (auto& p : corners)
    {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // A content smaller than the view behaves as if it were view-sized, around its pivot.
    Vector2 size = b.size();
    Vector2 centre = (b.min + b.max) * 0.5f;
    Vector2 viewSize = view.size();
    for (int axis = 0; axis < 2; ++axis)
    {
        float excess = On(viewSize, axis) - On(size, axis);
        if (excess > 0)
        {
            // Moves the centre so that the edge at the pivot stays put. A content 60 high in a
            // view of 100 with pivot y 1 has an excess of 40: the centre drops by 20, the half
            // height grows from 30 to 50, and the top edge is unchanged.
            On(centre, axis) -= excess * (On(content->pivot, axis) - 0.5f);
            On(size, axis) = On(viewSize, axis);
        }
    }
    contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction needed after the content has moved by delta, or zero where it is within
// limits, the axis is off or movement is unrestricted. The tolerance of 0.001 keeps rounding noise
// from counting as an overshoot.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const
{
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted)
        return offset;
    Bounds view, bounds;
    GetBounds(view, bounds);
    Vector2 min = bounds.min, max = bounds.max;
    if (horizontal)
    {
        min.x += delta.x;
        max.x += delta.x;
        // For a view of 0..100 and a content of 10..310, minOffset is -10: a gap shows on the
        // left, so the content must go 10 back. GetBounds makes the content at least view-sized,
        // so real gaps cannot open on both sides at once.
        float maxOffset = view.max.x - max.x;
        float minOffset = view.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical)
    {
        min.y += delta.y;
        max.y += delta.y;
        float maxOffset = view.max.y - max.y;
        float minOffset = view.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// Drag, wheel and settling all write through here, so a disabled axis keeps its current coordinate
// whatever they computed.
void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    if (!content)
        return;
    if (!horizontal)
        position.x = content->anchoredPosition.x;
    if (!vertical)
        position.y = content->anchoredPosition.y;
    content->anchoredPosition = position;
}

float ScrollRect::Normalized(int axis) const
{
    Bounds view, bounds;
    GetBounds(view, bounds);
    float contentSize = On(bounds.size(), axis), viewSize = On(view.size(), axis);
    // Nothing is hidden to scroll through, and the division below would be by nearly zero, so the
    // answer is one end or the other.
    if (contentSize <= viewSize + 1e-4f)
        return On(view.min, axis) > On(bounds.min, axis) ? 1.0f : 0.0f;
    // With a content of 300 starting at -50 and a view of 100 starting at 0, this is 50 / 200 =
    // 0.25.
    return (On(view.min, axis) - On(bounds.min, axis)) / (contentSize - viewSize);
}

float ScrollRect::horizontalNormalizedPosition() const { return Normalized(0); }
float ScrollRect::verticalNormalizedPosition() const { return Normalized(1); }

// Places one axis directly, without clamping the value or looking at the horizontal and vertical
// flags. NaN is ignored, since it would otherwise spread into the position.
void ScrollRect::SetNormalized(float value, int axis)
{
    if (!content || std::isnan(value))
        return;
    Bounds view, bounds;
    GetBounds(view, bounds);
    float hidden = On(bounds.size(), axis) - On(view.size(), axis);
    // The inverse of Normalized: 0.25 with 200 hidden and the view starting at 0 wants the content
    // to start at -50.
    float minWanted = On(view.min, axis) - value * hidden;
    float shiftInView = minWanted - On(bounds.min, axis);
    // The shift is in the viewport's space; convert it to the content's parent space.
    Vector2 shift{};
    On(shift, axis) = shiftInView;
    RectGeometry viewGeometry = ViewRect()->Geometry();
    Vector2 screenShift = viewGeometry.toScreen.ApplyVector(shift);
    const GameObject* parent = content->gameObject().parent();
    Vector2 parentShift =
        parent ? RectTransform::GeometryOf(*parent).toScreen.Inverse().ApplyVector(screenShift) : screenShift;
    Vector2 position = content->anchoredPosition;
    float moved = On(parentShift, axis);
    // Skips tiny shifts, so setting the same position again does not make the content creep.
    if (std::abs(moved) > 0.01f)
        On(position, axis) += moved;
    content->anchoredPosition = position;
    On(velocity_, axis) = 0;
    NotifyIfMoved();
}

void ScrollRect::SetNormalizedPosition(Vector2 value)
{
    // The axes are applied one after the other, and each call notifies by itself, so listeners may
    // hear twice.
    SetNormalized(value.x, 0);
    SetNormalized(value.y, 1);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(value, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(value, 1); }

// Drops any remaining glide, so the speed measured during the coming drag starts from zero.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    if (!isActiveAndEnabled() || !content)
        return;
    RectTransform* viewRect = ViewRect();
    pointerStartLocal_ = viewRect->ScreenPointToLocalPoint(eventData.position);
    contentStartPosition_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    if (!dragging_ || !isActiveAndEnabled() || !content)
        return;
    RectTransform* viewRect = ViewRect();
    Vector2 local = viewRect->ScreenPointToLocalPoint(eventData.position);
    Vector2 pointerDelta = local - pointerStartLocal_;
    // Works from the drag's starting point and not from the last position, so the rubber
    // resistance is applied once to the whole distance and does not pile up event by event.
    Vector2 position = contentStartPosition_ + pointerDelta;
    Vector2 offset = CalculateOffset(position - content->anchoredPosition);
    // Now at the limit. Elastic movement then gives back part of the overshoot: an offset of -100
    // in a view of 200 leaves the content about 43 past the edge.
    position = position + offset;
    if (movementType == MovementType::Elastic)
    {
        Bounds view, bounds;
        GetBounds(view, bounds);
        if (offset.x != 0)
            position.x -= RubberDelta(offset.x, view.size().x);
        if (offset.y != 0)
            position.y -= RubberDelta(offset.y, view.size().y);
    }
    // No notification here: it would overwrite previousPosition_, and Settle would then measure no
    // drag speed. LateUpdate reports the move.
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& eventData)
{
    if (!isActiveAndEnabled() || !content)
        return;
    Vector2 delta = eventData.scrollDelta;
    // Wheel up moves the content down, so the list shows what is above.
    delta.y *= -1;
    // With a single axis enabled, the stronger wheel component drives it, so a plain vertical
    // wheel also scrolls a horizontal list.
    if (vertical && !horizontal && std::abs(delta.x) > std::abs(delta.y))
        delta.y = delta.x;
    if (horizontal && !vertical && std::abs(delta.y) > std::abs(delta.x))
        delta.x = delta.y;
    Vector2 position = content->anchoredPosition + delta * scrollSensitivity;
    // Only Clamped is cut off here; an Elastic content may pass the edge and is pulled back by
    // Settle.
    if (movementType == MovementType::Clamped)
        position = position + CalculateOffset(position - content->anchoredPosition);
    SetContentAnchoredPosition(position);
    NotifyIfMoved();
}

void ScrollRect::OnDisable()
{
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::Settle(float deltaTime)
{
    if (!content)
        return;
    // A zero delta asks how far the content is out of its limits right now.
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{}) && deltaTime > 0)
    {
        Vector2 position = content->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis)
        {
            if (movementType == MovementType::Elastic && On(offset, axis) != 0)
            {
                float speed = On(velocity_, axis);
                // Inertia makes the spring three times slower: an elasticity of 0.1 gives 0.3
                // seconds.
                float smoothTime = inertia ? elasticity * 3 : elasticity;
                On(position, axis) = SmoothDamp(On(content->anchoredPosition, axis),
                                                On(content->anchoredPosition, axis) + On(offset, axis), speed,
                                                smoothTime, deltaTime);
                // The spring and the glide both end below one unit per second; otherwise they
                // would keep creeping for many frames.
                if (std::abs(speed) < 1)
                    speed = 0;
                On(velocity_, axis) = speed;
            }
            else if (inertia)
            {
                // The power makes the decay independent of frame rate: at 0.135, a speed of 1000
                // is 135 after one second, however many frames that took.
                On(velocity_, axis) *= std::pow(decelerationRate, deltaTime);
                if (std::abs(On(velocity_, axis)) < 1)
                    On(velocity_, axis) = 0;
                On(position, axis) += On(velocity_, axis) * deltaTime;
            }
            else
            {
                On(velocity_, axis) = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position = position + CalculateOffset(position - content->anchoredPosition);
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && deltaTime > 0)
    {
        Vector2 newVelocity = (content->anchoredPosition - previousPosition_) * (1.0f / deltaTime);
        // Blends towards the newest speed to smooth out jitter: a frame of 0.02 s takes 20 percent
        // of it, one of 0.1 s or longer takes all.
        float t = std::min(1.0f, deltaTime * 10);
        velocity_ = velocity_ + (newVelocity - velocity_) * t;
    }
}

void ScrollRect::NotifyIfMoved()
{
    if (!content)
        return;
    Bounds view, bounds;
    GetBounds(view, bounds);
    // A resized view or content counts as a move too, since it changes the normalized position.
    if (!hasPrevious_ || view != previousView_ || bounds != previousContent_ ||
        content->anchoredPosition != previousPosition_)
    {
        // The first call only records a baseline and raises no event.
        bool first = !hasPrevious_;
        previousView_ = view;
        previousContent_ = bounds;
        previousPosition_ = content->anchoredPosition;
        // The state is stored before the event, so a listener that moves the content and re-enters
        // here is compared with the new state, not the old one.
        hasPrevious_ = true;
        if (!first)
            onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::LateUpdate()
{
    if (!content)
        return;
    // Without a recorded position, Settle would measure drag speed from the zero default and get a
    // false jump.
    if (!hasPrevious_)
        NotifyIfMoved();
    Settle(static_cast<float>(Time::unscaledDeltaTime()));
    NotifyIfMoved();
}

} // namespace engine::ui
