#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include <vector>

namespace engine::ui
{
class Canvas;
class RectTransform;
} // namespace engine::ui

namespace QuillGames::QATools
{

// Keeps a canvas's child "SafeArea" inside the screen's safe area: its anchors span the safe rectangle over
// the canvas's pixel size. The first live helper watches the screen each frame for all of them: a changed safe
// area is applied to every helper, a changed resolution raises OnResolutionOrOrientationChanged.
class SafeAreaHelper final : public engine::Behaviour
{
public:
    static constexpr const char* SafeAreaName = "SafeArea";

    engine::ui::Canvas* canvas = nullptr;
    engine::ui::RectTransform* safeAreaTransform = nullptr;

    static engine::Event<>& OnResolutionOrOrientationChanged();
    static const std::vector<SafeAreaHelper*>& Helpers();

    void ApplySafeArea();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

} // namespace QuillGames::QATools
