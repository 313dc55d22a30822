#pragma once

#include "engine/core/Math.h"
#include "engine/ui/core/UiBehaviour.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/events/IInitializePotentialDragHandler.h"
#include "engine/ui/events/IScrollHandler.h"
#include "engine/ui/widgets/UiEvent.h"

namespace engine::ui
{

class RectTransform;

// A content rectangle dragged inside a viewport (its own rectangle unless one is set; give the viewport a
// RectMask2D to clip). Elastic content springs back when dragged past its edges, Clamped stops there; with
// inertia it glides on after a drag and slows by decelerationRate per second. normalizedPosition runs 0..1:
// x from the left, y from the bottom (1 = top). onValueChanged gets it whenever the content moves.
class ScrollRect : public UiBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler
{
public:
    enum class MovementType
    {
        Unrestricted,
        Elastic,
        Clamped
    };

    UiEvent<Vector2> onValueChanged;

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void CollectParts(UiNodeParts&) override {}

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds
    {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };

    RectTransform* ViewRect() const;
    // Content and view bounds in the viewport's space; a content smaller than the view counts as view-sized.
    void GetBounds(Bounds& view, Bounds& contentBounds) const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalized(float value, int axis);
    float Normalized(int axis) const;
    void Settle(float deltaTime);
    void NotifyIfMoved();

    Vector2 velocity_{};
    bool dragging_ = false;
    Vector2 pointerStartLocal_{};
    Vector2 contentStartPosition_{};
    Vector2 previousPosition_{};
    Bounds previousView_{}, previousContent_{};
    bool hasPrevious_ = false;
};

} // namespace engine::ui
