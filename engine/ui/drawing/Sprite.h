#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui
{

// An image asset: a colour, an image file (BMP, relative to the assets folder), or both (the colour then tints
// the file). An atlas is a sprite with named sub-sprites that share its file, each with its own pixel rectangle
// (origin at the file's top-left). Loaded through Addressables or Resources as type "Sprite":
//   {"name": "Icons", "file": "Sprites/icons.bmp", "sprites": [{"name": "soft", "rect": [0, 0, 64, 64]}]}
//   {"name": "Panel", "color": [0.2, 0.3, 0.4, 1]}   colours: [r, g, b, a], {"r":..}, or "#RRGGBB[AA]"
struct Sprite
{
    static constexpr std::string_view AssetTypeName = "Sprite";
    static constexpr std::string_view AssetTypeFullName = "engine.ui.Sprite";

    std::string name;
    std::optional<Color> color;
    std::string file;
    // Pixel rectangle inside the file; empty means the whole file.
    Rect rect;
    // Natural size in pixels, for SetNativeSize; 0 means the rectangle's size.
    Vector2 size;
    // The atlas this sprite belongs to (empty for a sprite on its own).
    std::string atlas;
    std::vector<std::shared_ptr<Sprite>> sprites;

    Color tint() const { return color.value_or(Color::White()); }
    Vector2 NativeSize() const;
    // A sub-sprite by name; it keeps its atlas alive. Null when there is none.
    std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;
    // A sub-sprite for an atlas held by `self`.
    static std::shared_ptr<Sprite> GetSprite(const std::shared_ptr<Sprite>& self, std::string_view spriteName);
};

void from_json(const nlohmann::json& json, Sprite& sprite);
Color ColorFromJson(const nlohmann::json& json);

} // namespace engine::ui
