/*
 * Finds or makes the safe-area child and refits it when the screen changes. Content does the
 * lookup and the first fit, Awake calls it so that the child exists early, and Update compares the
 * screen with the values ApplySafeArea last stored.
 */
#include "screens/CanvasHelper.h"

#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/Screen.h"
#include "engine/ui/widgets/UiBuilder.h"

#include <algorithm>

namespace Cretavale
{

void CanvasHelper::Awake()
{
    Content();
}

// An existing child of that name is reused if it has a RectTransform; otherwise one is created.
engine::GameObject& CanvasHelper::Content()
{
    if (!safeArea_)
    {
        if (engine::GameObject* child = gameObject().Find(SafeAreaName))
            safeArea_ = child->GetComponent<engine::ui::RectTransform>();
        if (!safeArea_)
            safeArea_ = engine::ui::UiBuilder::CreateRect(gameObject(), SafeAreaName, {}, {});
        ApplySafeArea();
    }
    return safeArea_->gameObject();
}

void CanvasHelper::ApplySafeArea()
{
    if (!safeArea_)
        return;
    width_ = engine::ui::Screen::width();
    height_ = engine::ui::Screen::height();
    applied_ = engine::ui::Screen::safeArea();
    // An overlay canvas covers the screen, so the safe rectangle in screen pixels is a fraction of the canvas.
    const float width = static_cast<float>(std::max(1, width_));
    const float height = static_cast<float>(std::max(1, height_));
    // On a 2400x1200 screen with a safe area at x 120, 2160 wide, the anchors run from 0.05 to
    // 0.95 across.
    safeArea_->anchorMin = engine::Vector2{applied_.x / width, applied_.y / height};
    safeArea_->anchorMax =
        engine::Vector2{(applied_.x + applied_.width) / width, (applied_.y + applied_.height) / height};
    // Zero offsets make the rectangle match its anchors exactly; a leftover size or position would
    // shift it off the safe area.
    safeArea_->sizeDelta = {};
    safeArea_->anchoredPosition = {};
}

void CanvasHelper::Update()
{
    if (!(engine::ui::Screen::safeArea() == applied_) || engine::ui::Screen::width() != width_ ||
        engine::ui::Screen::height() != height_)
        ApplySafeArea();
}

} // namespace Cretavale
