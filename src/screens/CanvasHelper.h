#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine::ui
{
class RectTransform;
}

namespace Cretavale
{

// Keeps a canvas's content inside the screen's safe area (clear of notches and rounded corners): the canvas gets a
// stretched child "SafeArea" whose anchors span the safe rectangle over the screen, and what the canvas shows goes
// under it. A changed safe area or screen size is applied in the next frame.
class CanvasHelper final : public engine::Behaviour
{
public:
    static constexpr const char* SafeAreaName = "SafeArea";

    // The parent for the canvas's content, made on first use.
    engine::GameObject& Content();
    void ApplySafeArea();

protected:
    void Awake() override;
    void Update() override;

private:
    engine::ui::RectTransform* safeArea_ = nullptr;
    engine::Rect applied_{};
    int width_ = 0;
    int height_ = 0;
};

} // namespace Cretavale
