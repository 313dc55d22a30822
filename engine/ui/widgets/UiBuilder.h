#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace engine::ui
{

class Button;
class Canvas;
class Image;
class RectTransform;
struct Sprite;
class Text;

// Small builders for screens made in code. Sizes and positions are design units; a rectangle is centred on
// its parent (anchors and pivot 0.5) unless said otherwise.
class UiBuilder
{
public:
    // A root canvas in the active scene with the portrait 1080x1920 scaler.
    static Canvas* CreateCanvas(std::string name, int sortingOrder = 0);
    static Canvas* CreateCanvasIn(Scene& scene, std::string name, int sortingOrder = 0);
    // An object with a RectTransform under `parent`.
    static RectTransform* CreateRect(GameObject& parent, std::string name, Vector2 size, Vector2 position = {});
    // A rectangle filling its parent, in a colour.
    static Image* CreatePanel(GameObject& parent, std::string name, Color color = {0, 0, 0, 0.5f});
    static Image* CreateImage(GameObject& parent, std::string name, Vector2 size, Color color = Color::White(),
                              std::shared_ptr<Sprite> sprite = nullptr, Vector2 position = {});
    static Text* CreateText(GameObject& parent, std::string name, std::string text, int fontSize = 40,
                            Vector2 size = {600, 100}, Vector2 position = {});
    // A button: a background image and a centred label child named "Text". `onClick` is wired as the
    // button's own (persistent) listener, which RemoveAllListeners keeps.
    static Button* CreateButton(GameObject& parent, std::string name, std::string label,
                                std::function<void()> onClick = nullptr, Vector2 size = {400, 120},
                                Vector2 position = {});
};

} // namespace engine::ui
