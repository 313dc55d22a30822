/*
 * Builds the shared look of popups on top of UiBuilder: a dimmed root, a framed card, and labels
 * and buttons in one style. The localized variants make the plain widget with empty text first and
 * then attach the component that carries the key. Widgets come back as raw pointers or references
 * into the tree they were parented to. The root comes back inactive, and the caller switches it on
 * once everything below it is wired.
 */
#include "popups/PopupLook.h"

#include "audio/SoundComponents.h"
#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/TextAnchor.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "localization/LocalizedComponents.h"

namespace Cretavale::PopupLook
{

using engine::ui::UiBuilder;

engine::GameObject* CreateRoot(engine::GameObject* parent, const std::string& name)
{
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    // Switched off before the first component is added; nothing here switches it on again.
    root->SetActive(false);
    root->AddComponent<engine::ui::RectTransform>()->Stretch();
    UiBuilder::CreatePanel(*root, "Backdrop", {0, 0, 0, 0.6f});
    return root;
}

engine::GameObject& CreateCard(engine::GameObject& root, engine::Vector2 size)
{
    // The frame is 16 larger than the card both ways: a card of 800 by 600 gets a frame of 816 by
    // 616, which leaves an amber rim of 8 on each side of a centred card.
    auto* frame = UiBuilder::CreateImage(root, "Frame", {size.x + 16, size.y + 16}, Amber);
    auto* card = UiBuilder::CreateImage(frame->gameObject(), "Card", size, Paper);
    return card->gameObject();
}

engine::ui::Text* CreateLabel(engine::GameObject& parent, const std::string& name, const std::string& text,
                              int fontSize, engine::Vector2 size, engine::Vector2 position, engine::Color color)
{
    auto* label = UiBuilder::CreateText(parent, name, text, fontSize, size, position);
    label->SetColor(color);
    label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    return label;
}

engine::ui::Button* CreateButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                                 engine::Color color, std::function<void()> onClick, engine::Vector2 size,
                                 engine::Vector2 position)
{
    auto* button = UiBuilder::CreateButton(parent, name, label, std::move(onClick), size, position);
    // The builder call takes no colours, so image and label are tinted afterwards; a button
    // without one of them keeps what it has.
    if (auto* image = button->gameObject().GetComponent<engine::ui::Image>())
        image->SetColor(color);
    if (auto* text = ButtonLabel(*button))
        text->SetColor(Paper);
    button->gameObject().AddComponent<ButtonSFXController>()->buttonClickClip = AudioManager::LoadClip("Audio/ButtonClick");
    return button;
}

// Can return null, so callers test the result before using it.
engine::ui::Text* ButtonLabel(engine::ui::Button& button)
{
    return button.gameObject().GetComponentInChildren<engine::ui::Text>(true);
}

void Localize(engine::ui::Text& label, const char* key)
{
    // The key arrives after the component is added, so the label should still be under an inactive
    // root at this point.
    label.gameObject().AddComponent<QuillGames::TolmarLocalization::UI::TextLocalize>()->key = key;
}

engine::ui::Text* LocalizedLabel(engine::GameObject& parent, const std::string& name, const char* key, int fontSize,
                                 engine::Vector2 size, engine::Vector2 position, engine::Color color)
{
    auto* label = CreateLabel(parent, name, "", fontSize, size, position, color);
    Localize(*label, key);
    return label;
}

engine::ui::Button* LocalizedButton(engine::GameObject& parent, const std::string& name, const char* key,
                                    engine::Color color, std::function<void()> onClick, engine::Vector2 size,
                                    engine::Vector2 position)
{
    auto* button = CreateButton(parent, name, "", color, std::move(onClick), size, position);
    if (auto* label = ButtonLabel(*button))
        Localize(*label, key);
    return button;
}

} // namespace Cretavale::PopupLook
