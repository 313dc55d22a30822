#pragma once

#include "engine/core/Math.h"
#include "engine/ui/core/LayoutValue.h"
#include "engine/ui/core/RectGeometry.h"
#include "engine/ui/core/UiBehaviour.h"

#include <array>

namespace engine::ui
{

// A UI rectangle inside its parent's rectangle, the device engine's way: anchors are fractions of the parent
// (0,0 lower-left, 1,1 upper-right), the pivot a fraction of this rectangle, anchoredPosition the pivot's
// offset from the anchor point, sizeDelta the size beyond the anchors' span. Units are the canvas's design
// units, y up. Scale and rotation (about z) come from the object's Transform, so code that resets a
// transform's scale or rotation affects the rectangle too; its localPosition is not used by the UI.
class RectTransform : public UiBehaviour
{
public:
    enum class Axis
    {
        Horizontal = 0,
        Vertical = 1
    };
    enum class Edge
    {
        Left,
        Right,
        Top,
        Bottom
    };

    // Public as on the device; a write that changes one lays the canvas out again at its next use.
    LayoutVector2 anchorMin{Vector2{0.5f, 0.5f}};
    LayoutVector2 anchorMax{Vector2{0.5f, 0.5f}};
    LayoutVector2 anchoredPosition{};
    LayoutVector2 sizeDelta{Vector2{100, 100}};
    LayoutVector2 pivot{Vector2{0.5f, 0.5f}};

    Vector3 localScale() const;
    void SetLocalScale(Vector3 scale);
    // Rotation about z in degrees, counter-clockwise.
    float localRotation() const;
    void SetLocalRotation(float degrees);

    // This rectangle in its own space, around the pivot (the device engine's `rect`).
    Rect rect() const;
    Vector2 offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }
    Vector2 offsetMax() const { return anchoredPosition + Mul(sizeDelta, Vector2{1 - pivot.x, 1 - pivot.y}); }
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // The pivot in screen pixels (an overlay canvas's world position).
    Vector2 position() const;
    void SetPosition(Vector2 screenPoint);
    // Bounds in screen pixels, through the parents up to the canvas.
    Rect GetScreenRect() const;
    // Lower-left, upper-left, upper-right, lower-right in screen pixels.
    std::array<Vector2, 4> GetWorldCorners() const;
    Vector2 ScreenCenter() const;
    RectGeometry Geometry() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // A screen point in this rectangle's space (relative to the pivot).
    Vector2 ScreenPointToLocalPoint(Vector2 screenPoint) const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors on the parent's corners with no offsets: fills the parent.
    void Stretch();

    // This rectangle placed in its parent's geometry.
    RectGeometry Place(const RectGeometry& parent) const;
    // The geometry a child of `object` is laid out in: the object's own, through its parents.
    static RectGeometry GeometryOf(const GameObject& object);

    static Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

    void CollectParts(UiNodeParts& parts) override;

private:
    Vector2 ParentSize() const;
};

} // namespace engine::ui
