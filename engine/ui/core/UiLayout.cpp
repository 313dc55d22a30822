#include "engine/ui/core/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneChanges.h"
#include "engine/ui/core/Graphic.h"
#include "engine/ui/core/UiWalk.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::ui
{
namespace
{
// A layout that never settles (a fitter fed back by its own group) stops after this many passes.
constexpr int MaxPasses = 4;

HitBox BoxOf(const UiNode& node)
{
    HitBox box;
    Rect r = node.geometry.ScreenRect();
    if (node.clip)
        r = Intersect(r, *node.clip);
    if (r.width < 0 || r.height < 0)
        return box;
    // A little wider than the exact shape: the closer test decides at the edges.
    float slack =
        1e-3f + 1e-5f * std::max({std::abs(r.x), std::abs(r.y), std::abs(r.x + r.width), std::abs(r.y + r.height)});
    box.x0 = r.x - slack;
    box.y0 = r.y - slack;
    box.x1 = r.x + r.width + slack;
    box.y1 = r.y + r.height + slack;
    return box;
}
} // namespace

// Keeps what each object of the walk gives, in the walk's order.
struct UiLayoutRecorder
{
    UiLayout& layout;
    bool root = true;

    bool Enter(const UiNode& node)
    {
        // The root's rectangle follows the screen, not its transform.
        if (!root && node.parts.rect)
        {
            const Transform& transform = node.object->transform();
            layout.transforms_.push_back({&transform, transform.localRotation, transform.localScale});
        }
        root = false;
        // An empty clip is empty below too (clips only narrow): nothing there is drawn or touched.
        if (!node.parts.graphic || (node.clip && (node.clip->width <= 0 || node.clip->height <= 0)))
            return true;
        int32_t clip = -1;
        if (node.clip)
        {
            auto& clips = layout.clips_;
            if (clips.empty() || clips.back() != *node.clip)
                clips.push_back(*node.clip);
            clip = static_cast<int32_t>(clips.size() - 1);
        }
        layout.draws_.push_back({node.parts.graphic, node.geometry, node.effect.alpha, clip});
        if (node.effect.blocksRaycasts)
            layout.hits_.push_back({BoxOf(node), static_cast<uint32_t>(layout.draws_.size() - 1), node.object});
        return true;
    }
    bool Leave(const UiNode&) { return false; }
};

bool UiLayout::IsCurrent() const
{
    // The count first: it moves whenever an object goes, so the transforms below are all still there.
    if (changeCount_ == 0 || changeCount_ != SceneChangeCount())
        return false;
    for (const auto& key : transforms_)
    {
        if (std::memcmp(&key.transform->localRotation, &key.rotation, sizeof(Quaternion)) != 0 ||
            std::memcmp(&key.transform->localScale, &key.scale, sizeof(Vector3)) != 0)
            return false;
    }
    return true;
}

void UiLayout::Build(Canvas& canvas)
{
    // A fitter that resizes a child after its parent placed it settles in the next pass.
    for (int pass = 0; pass < MaxPasses; ++pass)
    {
        uint64_t before = SceneChangeCount();
        Record(canvas);
        if (SceneChangeCount() == before)
            break;
    }
    changeCount_ = SceneChangeCount();
}

void UiLayout::Record(Canvas& canvas)
{
    draws_.clear();
    clips_.clear();
    hits_.clear();
    transforms_.clear();
    canvas_ = &canvas;
    UiLayoutRecorder recorder{*this};
    WalkCanvas(canvas, recorder);
}

} // namespace engine::ui
