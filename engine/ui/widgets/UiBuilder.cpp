/*
 * Builds ready-made UI objects in code. CreateRect makes the child object with its RectTransform,
 * and the panel, image and text builders add their component on top; CreateButton in turn combines
 * an image and a text. Each call returns the main component, through which the caller can adjust
 * the result.
 */
#include "engine/ui/widgets/UiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/CanvasScaler.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"

namespace engine::ui
{
namespace
{
// Shared by both canvas builders, which differ only in how the object is created, so their
// canvases get the same components.
Canvas* Setup(GameObject& object, int sortingOrder)
{
    object.AddComponent<RectTransform>();
    auto* canvas = object.AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    object.AddComponent<CanvasScaler>();
    return canvas;
}
} // namespace

Canvas* UiBuilder::CreateCanvas(std::string name, int sortingOrder)
{
    return Setup(*GameObject::Create(std::move(name)), sortingOrder);
}

Canvas* UiBuilder::CreateCanvasIn(Scene& scene, std::string name, int sortingOrder)
{
    return Setup(*GameObject::CreateIn(scene, std::move(name)), sortingOrder);
}

RectTransform* UiBuilder::CreateRect(GameObject& parent, std::string name, Vector2 size, Vector2 position)
{
    GameObject* object = GameObject::Create(std::move(name), &parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->sizeDelta = size;
    rect->anchoredPosition = position;
    return rect;
}

Image* UiBuilder::CreatePanel(GameObject& parent, std::string name, Color color)
{
    // Size and position are left at zero because Stretch sets the layout.
    auto* rect = CreateRect(parent, std::move(name), {}, {});
    rect->Stretch();
    auto* image = rect->gameObject().AddComponent<Image>();
    image->SetColor(color);
    return image;
}

Image* UiBuilder::CreateImage(GameObject& parent, std::string name, Vector2 size, Color color,
                              std::shared_ptr<Sprite> sprite, Vector2 position)
{
    auto* rect = CreateRect(parent, std::move(name), size, position);
    auto* image = rect->gameObject().AddComponent<Image>();
    image->SetColor(color);
    image->SetSprite(std::move(sprite));
    return image;
}

Text* UiBuilder::CreateText(GameObject& parent, std::string name, std::string text, int fontSize, Vector2 size,
                            Vector2 position)
{
    auto* rect = CreateRect(parent, std::move(name), size, position);
    auto* label = rect->gameObject().AddComponent<Text>();
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    // Black by default, which reads well on the white background CreateButton uses; callers can
    // recolour the returned text.
    label->SetColor(Color::Black());
    return label;
}

Button* UiBuilder::CreateButton(GameObject& parent, std::string name, std::string label,
                                std::function<void()> onClick, Vector2 size, Vector2 position)
{
    // The background sits on the button's own object, so the image and the Button component share
    // one rectangle and the label becomes their child.
    auto* background = CreateImage(parent, std::move(name), size, Color::White(), nullptr, position);
    GameObject& object = background->gameObject();
    auto* button = object.AddComponent<Button>();
    button->SetTargetGraphic(background);
    auto* text = CreateText(object, "Text", std::move(label), 40, size);
    // Lays the label over the whole button, so that the centred alignment below centres it on the
    // button.
    text->rectTransform()->Stretch();
    text->SetAlignment(TextAnchor::MiddleCenter);
    // An empty std::function throws when called, so it is not registered; the button then starts
    // without a listener from here.
    if (onClick)
        button->onClick.AddPersistentListener(std::move(onClick));
    return button;
}

} // namespace engine::ui
