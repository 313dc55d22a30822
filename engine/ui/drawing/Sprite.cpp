/*
 * Builds sprites and colours from JSON and looks up an atlas's sub-sprites. from_json reads the
 * outer sprite first, because ReadSprite copies its file and name into the entries. Entries are
 * read one level deep: a "sprites" list inside an entry is ignored. Malformed colours and refused
 * file paths throw std::invalid_argument.
 */
#include "engine/ui/drawing/Sprite.h"

#include <stdexcept>
#include <nlohmann/json.hpp>

namespace engine::ui
{
namespace
{
// Needs two characters from `at` on; ColorFromJson checks the length first. "80" gives 128 / 255,
// about 0.502.
float Hex(std::string_view text, size_t at)
{
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        throw std::invalid_argument("not a hex colour");
    };
    return static_cast<float>(digit(text[at]) * 16 + digit(text[at + 1])) / 255.0f;
}

void ReadSprite(const nlohmann::json& json, Sprite& sprite, const Sprite* atlas)
{
    sprite.name = json.value("name", std::string());
    if (json.contains("color"))
        sprite.color = ColorFromJson(json.at("color"));
    // An entry may name its own file; otherwise it takes the atlas's. The colour isn't inherited
    // this way.
    sprite.file = json.value("file", atlas ? atlas->file : std::string());
    // Matches ".." anywhere in the path, so a name such as "a..b.bmp" is refused too.
    if (sprite.file.find("..") != std::string::npos || (!sprite.file.empty() && sprite.file.front() == '/'))
        throw std::invalid_argument("sprite file must stay inside the assets folder: " + sprite.file);
    if (json.contains("rect"))
    {
        auto& r = json.at("rect");
        sprite.rect = {r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(), r.at(3).get<float>()};
    }
    if (json.contains("size"))
        sprite.size = {json.at("size").at(0).get<float>(), json.at("size").at(1).get<float>()};
    if (atlas)
        sprite.atlas = atlas->name;
}
} // namespace

// Numbers in arrays and objects are taken as they are, without clamping. Missing object channels
// become 0, and a missing alpha is 1 in each form.
Color ColorFromJson(const nlohmann::json& json)
{
    if (json.is_array())
    {
        if (json.size() < 3 || json.size() > 4)
            throw std::invalid_argument("a colour needs 3 or 4 numbers");
        return {json.at(0).get<float>(), json.at(1).get<float>(), json.at(2).get<float>(),
                json.size() == 4 ? json.at(3).get<float>() : 1.0f};
    }
    if (json.is_object())
        return {json.value("r", 0.0f), json.value("g", 0.0f), json.value("b", 0.0f), json.value("a", 1.0f)};
    if (json.is_string())
    {
        std::string text = json.get<std::string>();
        std::string_view hex = text;
        // The '#' is optional here, unlike in RichText::ParseColor, and the 3 and 4 digit short
        // forms aren't accepted.
        if (!hex.empty() && hex.front() == '#')
            hex.remove_prefix(1);
        if (hex.size() != 6 && hex.size() != 8)
            throw std::invalid_argument("a colour text is #RRGGBB or #RRGGBBAA");
        return {Hex(hex, 0), Hex(hex, 2), Hex(hex, 4), hex.size() == 8 ? Hex(hex, 6) : 1.0f};
    }
    throw std::invalid_argument("not a colour");
}

void from_json(const nlohmann::json& json, Sprite& sprite)
{
    ReadSprite(json, sprite, nullptr);
    if (json.contains("sprites"))
    {
        for (auto& entry : json.at("sprites"))
        {
            auto sub = std::make_shared<Sprite>();
            ReadSprite(entry, *sub, &sprite);
            sprite.sprites.push_back(std::move(sub));
        }
    }
}

Vector2 Sprite::NativeSize() const
{
    // Both sides must be positive: a size of 64 by 0 falls back to the rectangle as a whole, not
    // just for the height.
    if (size.x > 0 && size.y > 0)
        return size;
    return {rect.width, rect.height};
}

std::shared_ptr<Sprite> Sprite::GetSprite(std::string_view spriteName) const
{
    // If names repeat, the first entry wins.
    for (auto& sub : sprites)
        if (sub->name == spriteName)
            return sub;
    return nullptr;
}

std::shared_ptr<Sprite> Sprite::GetSprite(const std::shared_ptr<Sprite>& self, std::string_view spriteName)
{
    if (!self)
        return nullptr;
    auto sub = self->GetSprite(spriteName);
    if (!sub)
        return nullptr;
    // Shares the atlas's ownership, so the atlas lives as long as the sub-sprite is in use.
    return std::shared_ptr<Sprite>(self, sub.get());
}

} // namespace engine::ui
