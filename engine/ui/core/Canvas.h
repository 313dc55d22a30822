#pragma once

#include "engine/ui/core/RectGeometry.h"
#include "engine/ui/core/UiBehaviour.h"

#include <memory>
#include <vector>

namespace engine::ui
{

class CanvasScaler;
class UiLayout;

// The root of a UI tree, drawn over the screen. Canvases draw in ascending sortingOrder (equal orders in the
// order they were enabled), so the highest is on top for touches. A canvas under another canvas is part of
// that one's tree. The canvas's rectangle covers the screen in design units: the screen size divided by the
// scale factor of its CanvasScaler (or, without one, the default 1080x1920 portrait scaler).
class Canvas : public UiBehaviour
{
public:
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    float scaleFactor() const;
    CanvasScaler* scaler() const;
    // No enabled canvas above it.
    bool isRootCanvas() const;
    // The root canvas this one belongs to (itself when it is one).
    Canvas* rootCanvas();
    // Size in design units.
    Vector2 size() const;
    RectGeometry RootGeometry() const;

    // Applies layout groups and size fitters of the whole tree now. Otherwise the tree is laid out when it is
    // next used after a change (this canvas's LateUpdate, a hit-test, drawing), once per change.
    void ForceUpdateCanvas();
    // This canvas's tree (a root canvas's whole tree) as laid out for the scene as it is now, laid out again first
    // when anything it depends on changed. What drawing and hit-tests read.
    const UiLayout& Layout();

    // Root canvases that are active and enabled, bottom first.
    static std::vector<Canvas*> ActiveRootCanvases();

    void CollectParts(UiNodeParts& parts) override;

    Canvas();
    ~Canvas() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    int sortingOrder_ = 0;
    uint64_t enableOrder_ = 0;
    std::unique_ptr<UiLayout> layout_;
};

} // namespace engine::ui
