#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <string>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Button;
class Text;
} // namespace engine::ui

namespace Cretavale::PopupLook
{

inline const engine::Color Ink{0.12f, 0.09f, 0.06f, 1};
inline const engine::Color Paper{0.96f, 0.93f, 0.86f, 1};
inline const engine::Color Amber{0.93f, 0.62f, 0.15f, 1};
inline const engine::Color Moss{0.33f, 0.52f, 0.30f, 1};
inline const engine::Color Clay{0.62f, 0.30f, 0.22f, 1};

// A popup's root: inactive until its builder is done (so every component wakes fully wired), stretched over
// its parent, with a dimmed backdrop that takes the touches meant for what lies under it.
engine::GameObject* CreateRoot(engine::GameObject* parent, const std::string& name);
// The card in the middle of the screen.
engine::GameObject& CreateCard(engine::GameObject& root, engine::Vector2 size);
engine::ui::Text* CreateLabel(engine::GameObject& parent, const std::string& name, const std::string& text,
                              int fontSize, engine::Vector2 size, engine::Vector2 position,
                              engine::Color color = Ink);
// A coloured button with a light label that clicks when pressed.
engine::ui::Button* CreateButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                                 engine::Color color, std::function<void()> onClick, engine::Vector2 size,
                                 engine::Vector2 position);
// The button's label.
engine::ui::Text* ButtonLabel(engine::ui::Button& button);

// Makes a label show a localization key's text in the current language, following a change of language.
void Localize(engine::ui::Text& label, const char* key);
// The same label and button showing a localization key's text in the current language, and following a change
// of language.
engine::ui::Text* LocalizedLabel(engine::GameObject& parent, const std::string& name, const char* key, int fontSize,
                                 engine::Vector2 size, engine::Vector2 position, engine::Color color = Ink);
engine::ui::Button* LocalizedButton(engine::GameObject& parent, const std::string& name, const char* key,
                                    engine::Color color, std::function<void()> onClick, engine::Vector2 size,
                                    engine::Vector2 position);

} // namespace Cretavale::PopupLook
