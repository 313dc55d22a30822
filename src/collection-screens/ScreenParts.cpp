/*
 * Puts together the widgets the collection screens share and fills them with text and sprites. The
 * Create functions build engine objects under a parent and return the one component the caller
 * goes on working with, so the caller reaches the other parts through it. Text goes through the
 * localization service, which is looked up again at each call, so a missing service gives an empty
 * string and not a crash. HeldSprite pairs each sprite load with a release and remembers the
 * address to tell a repeated request from a new one.
 */
#include "collection-screens/ScreenParts.h"

#include "engine/assets/Addressables.h"
#include "engine/core/GameObject.h"
#include "engine/ui/core/RectMask2D.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/TextAnchor.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "framework/addressable-load-helper/AddressableHelperSprite.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "localization/ILocalization.h"
#include "localization/LocalizedComponents.h"
#include "popups/PopupLook.h"

namespace Cretavale::CollectionScreens
{

using engine::Vector2;
using engine::ui::UiBuilder;

// Returns the content, not the viewport: cells are parented to it. It starts exactly as tall as
// the viewport, so nothing scrolls until SetContentHeight gives it the height of its rows.
engine::ui::RectTransform* CreateScrollGrid(engine::GameObject& parent, const std::string& name, Vector2 size,
                                            Vector2 position, Vector2 cell, Vector2 spacing, int columns)
{
    // The nearly transparent image gives the viewport a graphic that touches can hit, so a drag
    // that starts between two cells still scrolls.
    auto* viewport = UiBuilder::CreateImage(parent, name, size, {0, 0, 0, 0.001f}, nullptr, position);
    viewport->gameObject().AddComponent<engine::ui::RectMask2D>();
    auto* content = UiBuilder::CreateRect(viewport->gameObject(), "Content", {size.x, size.y});
    // Anchors and pivot sit at the top centre, so a taller content grows downwards and position 0
    // remains the top of the list.
    content->anchorMin = Vector2{0.5f, 1};
    content->anchorMax = Vector2{0.5f, 1};
    content->pivot = Vector2{0.5f, 1};
    content->anchoredPosition = Vector2{0, 0};
    auto* grid = content->gameObject().AddComponent<engine::ui::GridLayoutGroup>();
    grid->cellSize = cell;
    grid->spacing = spacing;
    grid->constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = columns;
    grid->childAlignment = engine::ui::TextAnchor::UpperCenter;
    auto* scroll = viewport->gameObject().AddComponent<engine::ui::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = engine::ui::ScrollRect::MovementType::Clamped;
    return content;
}

void SetContentHeight(engine::ui::RectTransform& content, float height)
{
    Vector2 size = content.sizeDelta;
    size.y = height;
    content.sizeDelta = size;
    // Rebuilding at once puts the cells in place within this call; otherwise they would keep their
    // old positions until the next layout pass.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
}

engine::ui::Image* CreateAlertDot(engine::GameObject& parent, Vector2 position)
{
    auto* dot = UiBuilder::CreateImage(parent, "AlertDot", {40, 40}, AlertRed, nullptr, position);
    dot->gameObject().SetActive(false);
    return dot;
}

engine::ui::Text* CreateKeyLabel(engine::GameObject& parent, const std::string& name, int fontSize, Vector2 size,
                                 Vector2 position, engine::Color color)
{
    auto* label = PopupLook::CreateLabel(parent, name, "", fontSize, size, position, color);
    PopupLook::Localize(*label, ""); // the key comes with what the label shows (SetLabelKey)
    return label;
}

void SetLabelKey(engine::ui::Text& label, const std::string& key)
{
    // Looked up first, so that repeated calls reuse one component, and a label made without a key
    // can still be given one here.
    auto* localize = label.gameObject().GetComponent<QuillGames::TolmarLocalization::UI::TextLocalize>();
    if (!localize)
        localize = label.gameObject().AddComponent<QuillGames::TolmarLocalization::UI::TextLocalize>();
    localize->SetKey(key);
}

std::string Localized(const std::string& key)
{
    auto localization = ServiceLocator::GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    if (!localization)
        return "";
    // A key without a translation shows as the key itself, which makes the gap visible on screen.
    return localization->Get(key).value_or(key);
}

std::string LocalizedFormat(const std::string& key, const std::vector<std::string>& args)
{
    auto localization = ServiceLocator::GameServices::GetService<QuillGames::TolmarLocalization::ILocalization>();
    return localization ? localization->GetAndFormat(key, args) : "";
}

void SetShown(engine::GameObject* object, bool shown)
{
    // Compares the object's own flag, not its visibility in the hierarchy, so an object under a
    // hidden parent is still set correctly. An unchanged state causes no further SetActive call.
    if (object && object->activeSelf() != shown)
        object->SetActive(shown);
}

engine::ui::Slider* CreateProgressSlider(engine::GameObject& parent, const std::string& name, Vector2 size,
                                         Vector2 position, engine::Color fill)
{
    auto* back = UiBuilder::CreateImage(parent, name, size, {0.3f, 0.26f, 0.22f, 1}, nullptr, position);
    auto* fillImage = UiBuilder::CreateImage(back->gameObject(), "Fill", size, fill);
    fillImage->SetRaycastTarget(false);
    auto* fillRect = fillImage->gameObject().GetComponent<engine::ui::RectTransform>();
    // Stretched over the background first; the slider then drives this rect, so a value of 0.25
    // fills a quarter of the bar.
    fillRect->Stretch();
    auto* slider = back->gameObject().AddComponent<engine::ui::Slider>();
    slider->SetFillRect(fillRect);
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    slider->SetInteractable(false);
    return slider;
}

void HeldSprite::Load(engine::ui::Image& image, const std::string& address, std::function<void()> onArrived)
{
    // An empty address leaves the present sprite held, and a repeated one loads nothing; in both
    // cases `onArrived` does not run.
    if (address.empty() || address == address_)
        return;
    // Must come before the new address is stored, because Release clears `address_`.
    Release();
    address_ = address;
    engine::AssetReference reference(address);
    reference_ = Utility::AddressableLoadHelper::AddressableHelperSprite::LoadAtlasedSpriteToImageCallback(
        reference, &image, nullptr,
        [onArrived = std::move(onArrived)](const auto&)
        {
            if (onArrived)
                onArrived();
        });
}

void HeldSprite::Release()
{
    if (reference_.IsValid())
        engine::Addressables::ReleaseAsset(reference_);
    // Forgetting the address lets a later Load of the same sprite fetch it again instead of
    // returning early.
    address_.clear();
}

} // namespace Cretavale::CollectionScreens
