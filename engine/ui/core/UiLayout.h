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

// A graphic to draw, in drawing order: what drawing reads, packed (the nodes hold more).
struct UiDrawItem
{
    Graphic* graphic = nullptr;
    RectGeometry geometry;
    float alpha = 1;
    int32_t clip = -1; // index into Clips(), -1 for none
};

// A graphic that can take a touch, in drawing order: its bounds within its clip, and its node.
struct UiHitItem
{
    HitBox box;
    uint32_t node = 0;
};

// A root canvas's tree laid out: its active objects in drawing order (parents before children, siblings in
// order) with their parts, geometry, group effects and clips. It stays current until the scene changes (objects,
// components, activity, hierarchy, the UI's layout values: SceneChangeCount) or a rectangle's Transform scale or
// rotation is written; drawing and hit-tests read it instead of walking and laying out the objects again.
class UiLayout
{
public:
    const std::vector<UiLayoutNode>& Nodes() const { return nodes_; }
    // The graphics to draw (none under a mask that hides everything), and the clips they name.
    const std::vector<UiDrawItem>& Draws() const { return draws_; }
    const std::vector<Rect>& Clips() const { return clips_; }
    // The graphics that can take a touch (not under a group that lets touches through), with their bounds.
    const std::vector<UiHitItem>& Hits() const { return hits_; }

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
    std::vector<UiDrawItem> draws_;
    std::vector<Rect> clips_;
    std::vector<UiHitItem> hits_;
    std::vector<TransformKey> transforms_;
    uint64_t changeCount_ = 0; // 0: never built
};

} // namespace engine::ui
