#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/CanvasGroup.h"
#include "engine/ui/core/RectGeometry.h"
#include "engine/ui/core/UiNodeParts.h"

#include <optional>

namespace engine::ui
{

// One object as the walk reaches it: its parts, where it is, and what the groups and masks above it give.
struct UiNode
{
    GameObject* object = nullptr;
    UiNodeParts parts;
    RectGeometry geometry;
    CanvasGroup::Effect effect;
    std::optional<Rect> clip; // screen pixels; from RectMask2D on this object or above
    Canvas* canvas = nullptr;  // the root canvas
};

namespace detail
{
// Layout of the object itself (size fitter) and of its children (layout group), then its geometry.
void PrepareNode(UiNode& node, const UiNode* parent, bool isRoot);
} // namespace detail

// Walks one canvas's tree: active objects only, parents before children, siblings in order (reverse: last
// sibling first and children before their parent, i.e. topmost first). Layout is applied on the way in.
// The visitor has `bool Enter(const UiNode&)` (false skips the subtree) and `bool Leave(const UiNode&)`
// (true stops the walk). Returns true when the visitor stopped it.
template <class Visitor> class UiWalk
{
public:
    static bool Run(Canvas& canvas, Visitor& visitor, bool reverse)
    {
        GameObject& root = canvas.gameObject();
        if (!root.activeInHierarchy() || root.IsDestroyed())
            return false;
        UiNode node;
        node.object = &root;
        node.canvas = &canvas;
        if (root.parent())
            node.effect = CanvasGroup::EffectOn(*root.parent());
        return Visit(node, nullptr, visitor, reverse, true);
    }

private:
    static bool Visit(UiNode& node, const UiNode* parent, Visitor& visitor, bool reverse, bool isRoot)
    {
        node.parts = PartsOf(*node.object);
        detail::PrepareNode(node, parent, isRoot);
        if (!visitor.Enter(node))
            return false;
        size_t count = node.object->childCount();
        for (size_t k = 0; k < count; ++k)
        {
            size_t i = reverse ? count - 1 - k : k;
            GameObject* child = node.object->GetChild(i);
            if (!child->activeSelf() || child->IsDestroyed())
                continue;
            UiNode next;
            next.object = child;
            next.canvas = node.canvas;
            next.effect = node.effect;
            next.clip = node.clip;
            if (Visit(next, &node, visitor, reverse, false))
                return true;
        }
        return visitor.Leave(node);
    }
};

template <class Visitor> bool WalkCanvas(Canvas& canvas, Visitor& visitor, bool reverse = false)
{
    return UiWalk<Visitor>::Run(canvas, visitor, reverse);
}

} // namespace engine::ui
