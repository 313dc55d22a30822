#include "engine/ui/core/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneChanges.h"
#include "engine/ui/core/Graphic.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::ui
{
namespace
{
// A layout that never settles (a fitter fed back by its own group) stops after this many passes.
constexpr int MaxPasses = 4;

struct Recorder
{
    std::vector<UiLayoutNode>& nodes;
    std::vector<uint32_t> open;

    bool Enter(const UiNode& node)
    {
        open.push_back(static_cast<uint32_t>(nodes.size()));
        nodes.push_back(UiLayoutNode{node, 0});
        return true;
    }
    bool Leave(const UiNode&)
    {
        nodes[open.back()].end = static_cast<uint32_t>(nodes.size());
        open.pop_back();
        return false;
    }
};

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
    Stamp();
}

void UiLayout::Record(Canvas& canvas)
{
    nodes_.clear();
    Recorder recorder{nodes_, {}};
    WalkCanvas(canvas, recorder);
}

void UiLayout::Stamp()
{
    draws_.clear();
    clips_.clear();
    hits_.clear();
    transforms_.clear();
    size_t hiddenUntil = 0; // nodes before this index lie under a mask that hides everything
    for (size_t i = 0; i < nodes_.size(); ++i)
    {
        const UiLayoutNode& node = nodes_[i];
        // The root's rectangle follows the screen, not its transform.
        if (i > 0 && node.parts.rect)
        {
            const Transform& transform = node.object->transform();
            transforms_.push_back({&transform, transform.localRotation, transform.localScale});
        }
        if (i < hiddenUntil)
            continue;
        if (node.clip && (node.clip->width <= 0 || node.clip->height <= 0))
        {
            hiddenUntil = node.end;
            continue;
        }
        if (!node.parts.graphic)
            continue;
        int32_t clip = -1;
        if (node.clip)
        {
            if (clips_.empty() || clips_.back() != *node.clip)
                clips_.push_back(*node.clip);
            clip = static_cast<int32_t>(clips_.size() - 1);
        }
        draws_.push_back({node.parts.graphic, node.geometry, node.effect.alpha, clip});
        if (node.effect.blocksRaycasts)
            hits_.push_back({BoxOf(node), static_cast<uint32_t>(i)});
    }
    changeCount_ = SceneChangeCount();
}

} // namespace engine::ui
