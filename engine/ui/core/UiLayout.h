#pragma once

#include "engine/core/Math.h"
#include "engine/ui/core/RectGeometry.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine

namespace engine::ui
{

class Canvas;
class Graphic;

// Screen bounds to test a point against before looking closer; a box that holds nothing never contains one.
struct HitBox
{
    float x0 = std::numeric_limits<float>::infinity();
    float y0 = std::numeric_limits<float>::infinity();
    float x1 = -std::numeric_limits<float>::infinity();
    float y1 = -std::numeric_limits<float>::infinity();

    bool Contains(Vector2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// A graphic to draw, in drawing order.
struct UiDrawItem
{
    Graphic* graphic = nullptr;
    RectGeometry geometry;
    float alpha = 1;
    int32_t clip = -1; // index into Clips(), -1 for none
};

// A graphic that can take a touch (no group above it lets touches through), in drawing order: its bounds within
// its clip, its drawing item and its object.
struct UiHitItem
{
    HitBox box;
    uint32_t draw = 0;
    GameObject* object = nullptr;
};

// A canvas's tree laid out: what drawing and hit-tests need of its active objects, in drawing order (parents
// before children, siblings in order), packed. It stays current until the scene changes (objects, components,
// activity, hierarchy, the UI's layout values: SceneChangeCount) or a rectangle's Transform scale or rotation is
// written; drawing and hit-tests read it instead of walking and laying out the objects again.
class UiLayout
{
public:
    // The graphics to draw (none under a mask that hides everything), and the clips they name.
    const std::vector<UiDrawItem>& Draws() const { return draws_; }
    const std::vector<Rect>& Clips() const { return clips_; }
    const std::vector<UiHitItem>& Hits() const { return hits_; }
    // The root canvas of the tree (for hit results).
    Canvas* RootCanvas() const { return canvas_; }

    bool IsCurrent() const;
    // Lays the canvas out (groups and fitters applied on the way in) until a pass changes nothing, and keeps what
    // the last pass found.
    void Build(Canvas& canvas);

private:
    friend struct UiLayoutRecorder;
    struct TransformKey
    {
        const Transform* transform;
        Quaternion rotation;
        Vector3 scale;
    };

    void Record(Canvas& canvas);

    std::vector<UiDrawItem> draws_;
    std::vector<Rect> clips_;
    std::vector<UiHitItem> hits_;
    std::vector<TransformKey> transforms_;
    Canvas* canvas_ = nullptr;
    uint64_t changeCount_ = 0; // 0: never built
};

} // namespace engine::ui
