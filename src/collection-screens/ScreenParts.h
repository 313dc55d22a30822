#pragma once

#include "engine/assets/AssetReference.h"
#include "engine/core/Math.h"

#include <functional>

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}
namespace engine::ui
{
class Button;
class Image;
class RectTransform;
class Slider;
class Text;
} // namespace engine::ui

// The building blocks the collection's screens share.
namespace Cretavale::CollectionScreens
{

inline const engine::Color AlertRed{0.85f, 0.15f, 0.1f, 1};
inline const engine::Color ScreenBrown{0.22f, 0.17f, 0.12f, 1};
inline const engine::Color CardPaper{0.96f, 0.93f, 0.86f, 1};

// A vertical scroll view (viewport masked) whose content is a grid of `columns` cells, filled from the top.
engine::ui::RectTransform* CreateScrollGrid(engine::GameObject& parent, const std::string& name, engine::Vector2 size,
                                            engine::Vector2 position, engine::Vector2 cell, engine::Vector2 spacing,
                                            int columns);
// The content's height, laid out again.
void SetContentHeight(engine::ui::RectTransform& content, float height);
// A red dot at the corner of a widget; hidden until shown.
engine::ui::Image* CreateAlertDot(engine::GameObject& parent, engine::Vector2 position);
// A label showing the text of a key known only at run time (a dinosaur's name, a step's description), following a
// change of language.
engine::ui::Text* CreateKeyLabel(engine::GameObject& parent, const std::string& name, int fontSize,
                                 engine::Vector2 size, engine::Vector2 position, engine::Color color);
void SetLabelKey(engine::ui::Text& label, const std::string& key);
// The localized text of a key ("" without a localization store); formatted with the arguments.
std::string Localized(const std::string& key);
std::string LocalizedFormat(const std::string& key, const std::vector<std::string>& args);
// Shows or hides an object that may be missing.
void SetShown(engine::GameObject* object, bool shown);
// A bar that shows a value from 0 to 1 (the player does not drag it).
engine::ui::Slider* CreateProgressSlider(engine::GameObject& parent, const std::string& name, engine::Vector2 size,
                                         engine::Vector2 position, engine::Color fill);

// A sprite loaded by its address into an image (the loader's icon meanwhile) and held until Release, which its
// owner calls when it goes; loading another address gives the first back. An image gone before the sprite arrives
// gets nothing and the sprite goes back at once.
class HeldSprite
{
public:
    // `onArrived` runs once the sprite is in the image (an owner puts its tint back there).
    void Load(engine::ui::Image& image, const std::string& address, std::function<void()> onArrived = nullptr);
    void Release();

private:
    engine::AssetReference reference_;
    std::string address_;
};
} // namespace Cretavale::CollectionScreens
