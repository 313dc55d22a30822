/*
 * Maps the screen's safe rectangle to anchor fractions on a canvas child, with one state shared by
 * the live helpers. Start adds a helper to the shared list and applies the recorded area; from
 * then on the helper at the front of the list polls the screen in Update and serves the rest.
 * OnDestroy takes a helper out, which hands the polling to the next in line.
 */
#include "qa-tools/panel/SafeAreaHelper.h"

#include "engine/core/EngineParts.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/Screen.h"

#include <algorithm>
#include <string>

namespace QuillGames::QATools
{
namespace
{
// What the helpers of this run share: the live helpers and the screen as last seen. Only phones turn, so the
// orientation stays landscape on the desktop.
struct Shared
{
    std::vector<SafeAreaHelper*> helpers;
    engine::Event<> changed;
    bool landscape = true;
    int width = 0;
    int height = 0;
    engine::Rect safeArea;
    bool initialized = false;
};

Shared& State() { return engine::Part<Shared>(); }

void Record(Shared& state)
{
    state.width = engine::ui::Screen::width();
    state.height = engine::ui::Screen::height();
    state.safeArea = engine::ui::Screen::safeArea();
}
} // namespace

engine::Event<>& SafeAreaHelper::OnResolutionOrOrientationChanged() { return State().changed; }

const std::vector<SafeAreaHelper*>& SafeAreaHelper::Helpers() { return State().helpers; }

void SafeAreaHelper::Start()
{
    auto& state = State();
    // The list holds raw pointers, so a helper is entered once here and removed in OnDestroy.
    if (std::find(state.helpers.begin(), state.helpers.end(), this) == state.helpers.end())
        state.helpers.push_back(this);
    if (!canvas)
        canvas = gameObject().GetComponent<engine::ui::Canvas>();
    if (!safeAreaTransform)
        if (auto* child = gameObject().Find(SafeAreaName))
            safeAreaTransform = child->GetComponent<engine::ui::RectTransform>();
    if (!safeAreaTransform)
        engine::Log::Error(std::string("[SafeAreaHelper] ") + gameObject().name() + " has no child named SafeArea", "ui");
    // Only the first helper records the screen. If a later one did, a change not yet seen by
    // Update would look old and the earlier helpers would keep their former anchors.
    if (!state.initialized)
    {
        Record(state);
        state.initialized = true;
    }
    ApplySafeArea();
}

void SafeAreaHelper::ApplySafeArea()
{
    if (!safeAreaTransform)
        return;
    // An overlay canvas covers the screen, so its pixel size is the screen's.
    const float width = static_cast<float>(std::max(1, engine::ui::Screen::width()));
    // The floor of 1 keeps a screen of zero height from dividing by zero.
    const float height = static_cast<float>(std::max(1, engine::ui::Screen::height()));
    const engine::Rect area = State().safeArea;
    // On a 2000x1000 screen with a safe area at x 100, 1800 wide, the anchors run from 100/2000 =
    // 0.05 to 1900/2000 = 0.95 across.
    safeAreaTransform->anchorMin = engine::Vector2{area.x / width, area.y / height};
    safeAreaTransform->anchorMax = engine::Vector2{(area.x + area.width) / width, (area.y + area.height) / height};
}

void SafeAreaHelper::Update()
{
    auto& state = State();
    if (state.helpers.empty() || state.helpers.front() != this)
        return;
    const engine::Rect area = engine::ui::Screen::safeArea();
    if (!(area == state.safeArea))
    {
        // Stored before the loop, because ApplySafeArea reads the area from the shared state.
        state.safeArea = area;
        for (auto* helper : state.helpers)
            helper->ApplySafeArea();
    }
    const int width = engine::ui::Screen::width();
    const int height = engine::ui::Screen::height();
    if (width != state.width || height != state.height)
    {
        state.width = width;
        state.height = height;
        state.changed.Invoke();
    }
}

void SafeAreaHelper::OnDestroy()
{
    auto& helpers = State().helpers;
    helpers.erase(std::remove(helpers.begin(), helpers.end(), this), helpers.end());
}

} // namespace QuillGames::QATools
