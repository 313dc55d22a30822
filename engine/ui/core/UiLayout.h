#pragma once

#include "engine/core/Math.h"
#include "engine/ui/core/UiWalk.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine
{
class Transform;
}

namespace engine::ui
{

// One active object of a canvas's tree as the last layout left it.
struct UiLayoutNode : UiNode
{
    uint32_t end = 0; // one past the last node of this object's subtree
};

// Screen bounds to test a point against before looking closer; a box that holds nothing never contains one.
struct HitBox
{
    float x0 = std::numeric_limits<float>::infinity();
    float y0 = std::numeric_limits<float>::infinity();
    float x1 = -std::numeric_limits<float>::infinity();
    float y1 = -std::numeric_limits<float>::infinity();

    bool Contains(Vector2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// A root canvas's tree laid out: its active objects in drawing order (parents before children, siblings in
// order) with their parts, geometry, group effects and clips. It stays current until the scene changes (objects,
// components, activity, hierarchy, the UI's layout values: SceneChangeCount) or a rectangle's Transform scale or
// rotation is written; drawing and hit-tests read it instead of walking and laying out the objects again.
class UiLayout
{
public:
    const std::vector<UiLayoutNode>& Nodes() const { return nodes_; }
    // Per node: where its graphic can take a touch (its bounds within its clip; nothing for nodes without a graphic
    // or under a group that lets touches through).
    const std::vector<HitBox>& HitBoxes() const { return hits_; }

    bool IsCurrent() const;
    // Lays the canvas out (groups and fitters applied on the way in) until a pass changes nothing, and keeps what
    // the last pass found.
    void Build(Canvas& canvas);

private:
    struct TransformKey
    {
        const Transform* transform;
        Quaternion rotation;
        Vector3 scale;
    };

    void Record(Canvas& canvas);
    void Stamp();

    std::vector<UiLayoutNode> nodes_;
    std::vector<HitBox> hits_;
    std::vector<TransformKey> transforms_;
    uint64_t changeCount_ = 0; // 0: never built
};

} // namespace engine::ui
