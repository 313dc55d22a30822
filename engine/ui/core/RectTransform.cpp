/*
 * Turns anchors, pivot, sizeDelta and anchoredPosition into a rectangle on screen, and turns
 * wanted edges, sizes and positions back into those fields. GeometryOf climbs to the root canvas,
 * or to the screen when there is none, and Place then applies one rectangle at a time on the way
 * down. The queries all go through it and store nothing, so each call reads the fields as they are
 * now and costs a walk up the parents.
 */
#include "engine/ui/core/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/Screen.h"

#include <cmath>

namespace engine::ui
{
namespace
{
LayoutValue<float>& Component(LayoutVector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
float Component(Vector2 v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

RectGeometry ScreenGeometry()
{
    return {Affine2D{}, Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
}
} // namespace

void RectTransform::CollectParts(UiNodeParts& parts)
{
    if (!parts.rect)
        parts.rect = this;
}

Vector3 RectTransform::localScale() const { return gameObject().transform().localScale; }
void RectTransform::SetLocalScale(Vector3 scale) { gameObject().transform().localScale = scale; }

float RectTransform::localRotation() const
{
    const Quaternion& q = gameObject().transform().localRotation;
    // Returning an exact 0 for an unrotated object lets Place leave out the rotation, so no
    // rounding creeps into the map.
    if (q.x == 0 && q.y == 0 && q.z == 0)
        return 0;
    Vector3 right = q * Vector3::Right();
    return std::atan2(right.y, right.x) * 180.0f / 3.14159265358979f;
}

void RectTransform::SetLocalRotation(float degrees)
{
    gameObject().transform().localRotation = Quaternion::AngleAxis(degrees, Vector3::Forward());
}

RectGeometry RectTransform::Place(const RectGeometry& parent) const
{
    Vector2 parentMin{parent.local.x, parent.local.y};
    Vector2 parentSize{parent.local.width, parent.local.height};
    Vector2 lower = parentMin + Mul(parentSize, anchorMin);
    Vector2 upper = parentMin + Mul(parentSize, anchorMax);
    Vector2 span = upper - lower;
    // With a parent spanning -150..150, anchors 0 and 1, pivot 0.5 and sizeDelta -20, the span is
    // 300, the size 280 and the pivot lands at 0, so the local rectangle starts at -140.
    Vector2 size = span + sizeDelta;
    Vector2 pivotAt = lower + Mul(span, pivot) + anchoredPosition;
    Vector3 scale = localScale();
    // The order matters: translating to the pivot first and scaling last makes the rectangle turn
    // and scale about its pivot, with the scale along its own axes.
    Affine2D toScreen = parent.toScreen * Affine2D::Translate(pivotAt);
    float rotation = localRotation();
    if (rotation != 0)
        toScreen = toScreen * Affine2D::Rotate(rotation);
    if (scale.x != 1 || scale.y != 1)
        toScreen = toScreen * Affine2D::Scale(scale.x, scale.y);
    return {toScreen, Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}};
}

RectGeometry RectTransform::GeometryOf(const GameObject& object)
{
    UiNodeParts parts = PartsOf(object);
    // A root canvas takes its rectangle from the canvas, not from its own anchors, and ends the
    // climb.
    if (parts.canvas && parts.canvas->isRootCanvas())
        return parts.canvas->RootGeometry();
    RectGeometry parent = object.parent() ? GeometryOf(*object.parent()) : ScreenGeometry();
    return parts.rect ? parts.rect->Place(parent) : parent;
}

RectGeometry RectTransform::Geometry() const { return GeometryOf(gameObject()); }

Rect RectTransform::rect() const { return Geometry().local; }

Vector2 RectTransform::ParentSize() const
{
    const GameObject* parent = gameObject().parent();
    RectGeometry geometry = parent ? GeometryOf(*parent) : ScreenGeometry();
    return {geometry.local.width, geometry.local.height};
}

void RectTransform::SetOffsetMin(Vector2 value)
{
    // Moves the lower-left corner and keeps the upper-right one still. With width 100 and pivot
    // 0.5, an offset of 10 gives width 90 and moves the pivot by 5, so the right edge stays at 5 +
    // 45 = 50.
    Vector2 offset = value - offsetMin();
    sizeDelta = sizeDelta - offset;
    anchoredPosition = anchoredPosition + Mul(offset, Vector2{1 - pivot.x, 1 - pivot.y});
}

void RectTransform::SetOffsetMax(Vector2 value)
{
    // The mirror case: the size grows by the offset and the pivot follows by its own fraction,
    // which holds the lower-left corner still.
    Vector2 offset = value - offsetMax();
    sizeDelta = sizeDelta + offset;
    anchoredPosition = anchoredPosition + Mul(offset, pivot);
}

Vector2 RectTransform::position() const { return Geometry().toScreen.Apply({0, 0}); }

void RectTransform::SetPosition(Vector2 screenPoint)
{
    const GameObject* parent = gameObject().parent();
    RectGeometry parentGeometry = parent ? GeometryOf(*parent) : ScreenGeometry();
    Vector2 now = position();
    // anchoredPosition is in the parent's units, so the screen distance goes back through the
    // parent's map, as a vector because a difference of points must not pick up the translation.
    Vector2 delta = parentGeometry.toScreen.Inverse().ApplyVector(screenPoint - now);
    anchoredPosition = anchoredPosition + delta;
}

Rect RectTransform::GetScreenRect() const { return Geometry().ScreenRect(); }

std::array<Vector2, 4> RectTransform::GetWorldCorners() const { return Geometry().Corners(); }

Vector2 RectTransform::ScreenCenter() const
{
    RectGeometry geometry = Geometry();
    return geometry.toScreen.Apply(
        {geometry.local.x + geometry.local.width / 2, geometry.local.y + geometry.local.height / 2});
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const { return Geometry().Contains(screenPoint); }

Vector2 RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint) const
{
    return Geometry().ScreenToLocal(screenPoint);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    int a = static_cast<int>(axis);
    Vector2 parentSize = ParentSize();
    // Place adds the anchors' span to sizeDelta, so it is taken off here: size 280 in a parent of
    // 300 with anchors 0 and 1 stores -20.
    Component(sizeDelta, a) =
        size - Component(parentSize, a) * (Component(anchorMax, a) - Component(anchorMin, a));
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Component(anchorMin, axis) = anchor;
    Component(anchorMax, axis) = anchor;
    Component(sizeDelta, axis) = size;
    float p = Component(pivot, axis);
    // The position runs from the edge to the pivot, and is negative from the top or right because
    // y points up and x right. Inset 10, size 40 and pivot 0.5 give 30 from the left and -30 from
    // the top.
    Component(anchoredPosition, axis) = end ? -inset - size * (1 - p) : inset + size * p;
}

void RectTransform::Stretch()
{
    // With the anchors on the parent's corners and both offsets zero, the rectangle matches the
    // parent's and follows its size, whatever the pivot.
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

} // namespace engine::ui
