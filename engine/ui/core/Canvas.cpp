/*
 * Maps the screen to canvas units and keeps root canvases laid out. Enabling a canvas adds a
 * handle to a shared registry and disabling removes it; ActiveRootCanvases filters and sorts that
 * registry on every call. Root status is found by walking up the parents each time. LateUpdate
 * refreshes root canvases only, through Layout, which rebuilds just when the stored layout is no
 * longer current.
 */
#include "engine/ui/core/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/core/CanvasScaler.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/Screen.h"
#include "engine/ui/core/UiLayout.h"
#include "engine/ui/core/UiWalk.h"

#include <algorithm>

namespace engine::ui
{
namespace
{
// The engine's canvases, in the order they were enabled.
struct Registry
{
    uint64_t lastOrder = 0;
    std::vector<Handle<Canvas>> canvases;
};

Registry& Canvases() { return Part<Registry>(); }
} // namespace

Canvas::Canvas() : layout_(std::make_unique<UiLayout>()) {}
Canvas::~Canvas() = default;

void Canvas::CollectParts(UiNodeParts& parts)
{
    // The first canvas collected wins; later ones leave it in place.
    if (!parts.canvas)
        parts.canvas = this;
}

CanvasScaler* Canvas::scaler() const
{
    auto* scaler = gameObject().GetComponent<CanvasScaler>();
    // A disabled scaler counts as none, which sends scaleFactor to the default.
    return scaler && scaler->enabled() ? scaler : nullptr;
}

float Canvas::scaleFactor() const
{
    float width = static_cast<float>(Screen::width());
    float height = static_cast<float>(Screen::height());
    if (auto* own = scaler())
        return own->ComputeScaleFactor(width, height);
    return CanvasScaler::DefaultScaleFactor(width, height);
}

bool Canvas::isRootCanvas() const
{
    for (const GameObject* at = gameObject().parent(); at; at = at->parent())
        if (PartsOf(*at).canvas)
            return false;
    return true;
}

Canvas* Canvas::rootCanvas()
{
    Canvas* root = this;
    // Does not stop at the first hit: each higher canvas replaces the last, leaving the topmost.
    for (const GameObject* at = gameObject().parent(); at; at = at->parent())
        if (auto* canvas = PartsOf(*at).canvas)
            root = canvas;
    return root;
}

Vector2 Canvas::size() const
{
    float scale = scaleFactor();
    return {static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale};
}

RectGeometry Canvas::RootGeometry() const
{
    float width = static_cast<float>(Screen::width());
    float height = static_cast<float>(Screen::height());
    float scale = scaleFactor();
    Vector2 units{width / scale, height / scale};
    // The right-hand map applies first, so points are scaled, then moved to the screen centre. At
    // 1920x1080 and scale 2 the rect is 960x540 from (-480, -270), and that corner lands on (0,
    // 0).
    return {Affine2D::Translate({width / 2, height / 2}) * Affine2D::Scale(scale, scale),
            Rect{-units.x / 2, -units.y / 2, units.x, units.y}};
}

void Canvas::ForceUpdateCanvas()
{
    Canvas* root = rootCanvas();
    // Builds without asking IsCurrent, unlike Layout, and from the root even when called on a
    // nested canvas.
    root->layout_->Build(*root);
}

const UiLayout& Canvas::Layout()
{
    if (!layout_->IsCurrent())
        layout_->Build(*this);
    return *layout_;
}

void Canvas::OnEnable()
{
    auto& registry = Canvases();
    // Enabling again takes a new, higher number, so the canvas then sorts after others of equal
    // sortingOrder.
    enableOrder_ = ++registry.lastOrder;
    registry.canvases.push_back(Handle<Canvas>(this));
}

void Canvas::OnDisable()
{
    auto& list = Canvases().canvases;
    // Also sweeps out handles whose canvas is gone.
    std::erase_if(list, [this](const Handle<Canvas>& handle) { return !handle || handle.Get() == this; });
}

void Canvas::LateUpdate()
{
    if (isRootCanvas())
        Layout();
}

std::vector<Canvas*> Canvas::ActiveRootCanvases()
{
    auto& list = Canvases().canvases;
    std::vector<Canvas*> found;
    found.reserve(list.size());
    for (auto& handle : list)
    {
        Canvas* canvas = handle.Get();
        if (canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas())
            found.push_back(canvas);
    }
    std::stable_sort(found.begin(), found.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder_ != b->sortingOrder_)
            return a->sortingOrder_ < b->sortingOrder_;
        return a->enableOrder_ < b->enableOrder_;
    });
    return found;
}

} // namespace engine::ui
