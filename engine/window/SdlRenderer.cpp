/*
 * Draws the UI's rectangles, sprites, triangles and text through an SDL renderer, keeping a
 * texture for each sprite file and each text at a pixel size. Draw calls belong between
 * BeginFrame, which advances the frame counter, and EndFrame, which lifts the clip and now and
 * then purges old texts. Each use of a cached texture stamps it with the current frame, and the
 * purge goes by that stamp; sprite textures stay until the destructor. Text goes through
 * LayOutText first, which also sets the font size that TextTexture then renders with.
 */
#include "engine/window/SdlRenderer.h"

#include "engine/log/Log.h"
#include "engine/ui/drawing/Sprite.h"
#include "engine/window/SdlLibrary.h"
#include "engine/window/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine::window
{
namespace
{
constexpr const char* Channel = "window";

// Clamps before rounding, so 0.5 gives 128 and 1.7 gives 255.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_FRect ToSdl(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, TTF_Font* font, std::string assetsRoot)
    : renderer_(renderer), font_(font), assetsRoot_(std::move(assetsRoot))
{
}

SdlRenderer::~SdlRenderer()
{
    // The textures belong to renderer_, so this has to run before the owner destroys it.
    for (auto& [key, entry] : files_)
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : texts_)
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
}

float SdlRenderer::OutputScale() const
{
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // DrawText divides by this, so it may not reach zero.
    return std::max(0.01f, std::min(sx, sy));
}

void SdlRenderer::BeginFrame(int, int)
{
    ++frame_;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::EndFrame()
{
    SetClip(std::nullopt);
    // The purge runs every 120 frames and drops texts unused for more than 240: one last drawn in
    // frame 100 survives frame 240 and goes in frame 360.
    if (frame_ % 120 == 0)
        Purge();
}

void SdlRenderer::Purge()
{
    // Texts not shown for a while go; a label whose number ticks would otherwise pile up textures.
    for (auto it = texts_.begin(); it != texts_.end();)
    {
        if (frame_ - it->second.lastUsed > 240)
        {
            if (it->second.texture)
                SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

void SdlRenderer::SetClip(const std::optional<Rect>& rect)
{
    if (!rect)
    {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Rounds outwards so no partly covered pixel is cut: x 10.4 with width 5.2 becomes 10 to 16, a
    // width of 6.
    SDL_Rect clip{static_cast<int>(std::floor(rect->x)), static_cast<int>(std::floor(rect->y)),
                  static_cast<int>(std::ceil(rect->x + rect->width) - std::floor(rect->x)),
                  static_cast<int>(std::ceil(rect->y + rect->height) - std::floor(rect->y))};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::FillRect(const Rect& rect, Color color)
{
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0)
        return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    SDL_FRect r = ToSdl(rect);
    SDL_RenderFillRectF(renderer_, &r);
}

SdlRenderer::Texture SdlRenderer::FromSurface(SDL_Surface* surface)
{
    Texture entry;
    if (!surface)
        return entry;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (entry.texture)
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return entry;
}

const SdlRenderer::Texture* SdlRenderer::SpriteTexture(const ui::Sprite& sprite)
{
    if (sprite.file.empty())
        return nullptr;
    auto found = files_.find(sprite.file);
    if (found == files_.end())
    {
        std::string path = (std::filesystem::path(assetsRoot_) / sprite.file).string();
        Texture entry = FromSurface(SDL_LoadBMP(path.c_str()));
        if (!entry.texture)
            Log::Warning("Sprite image " + path + " cannot be read (" + SDL_GetError() +
                             "); it shows as its colour",
                         Channel);
        // A failed load is stored too, with a null texture, so the file is not read again each
        // frame.
        found = files_.emplace(sprite.file, entry).first;
    }
    found->second.lastUsed = frame_;
    return found->second.texture ? &found->second : nullptr;
}

void SdlRenderer::DrawSprite(const ui::Sprite& sprite, const Rect& rect, const Rect& uv, Color tint)
{
    const Texture* texture = SpriteTexture(sprite);
    if (!texture)
    {
        FillRect(rect, tint);
        return;
    }
    Rect area = sprite.rect.width > 0 && sprite.rect.height > 0
                    ? sprite.rect
                    : Rect{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    // uv is a fraction of the sprite's area: area x 64, width 32 with uv x 0.5, width 0.5 gives
    // source x 80, width 16. The minimum of 1 keeps a very thin slice from having an empty source.
    SDL_Rect source{static_cast<int>(std::lround(area.x + uv.x * area.width)),
                    static_cast<int>(std::lround(area.y + uv.y * area.height)),
                    std::max(1, static_cast<int>(std::lround(uv.width * area.width))),
                    std::max(1, static_cast<int>(std::lround(uv.height * area.height)))};
    // The tint stays on the shared cached texture, so every draw sets it anew.
    SDL_SetTextureColorMod(texture->texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(texture->texture, Byte(tint.a));
    SDL_FRect target = ToSdl(rect);
    SDL_RenderCopyF(renderer_, texture->texture, &source, &target);
}

void SdlRenderer::DrawTriangles(const std::vector<ui::Vertex>& vertices, const ui::Sprite* sprite, Color tint)
{
    if (vertices.empty() || tint.a <= 0)
        return;
    const Texture* texture = sprite ? SpriteTexture(*sprite) : nullptr;
    Rect area;
    if (texture)
        area = sprite->rect.width > 0 && sprite->rect.height > 0
                   ? sprite->rect
                   : Rect{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    SDL_Color colour{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
    std::vector<SDL_Vertex> geometry;
    geometry.reserve(vertices.size());
    for (const auto& v : vertices)
    {
        SDL_FPoint uv{0, 0};
        // SDL wants coordinates as fractions of the whole texture: 0.5 of an area at x 64, width
        // 32, in a texture 128 wide gives 80 / 128 = 0.625.
        if (texture)
            uv = {(area.x + v.uv.x * area.width) / static_cast<float>(texture->width),
                  (area.y + v.uv.y * area.height) / static_cast<float>(texture->height)};
        geometry.push_back({{v.position.x, v.position.y}, colour, uv});
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture ? texture->texture : nullptr, geometry.data(),
                       static_cast<int>(geometry.size()), nullptr, 0);
}

const SdlRenderer::Texture* SdlRenderer::TextTexture(const std::string& text, int pixelSize)
{
    // The separator keeps size and text apart: without it, size 12 with "3a" and size 1 with "23a"
    // would share the key "123a".
    std::string key = std::to_string(pixelSize) + '\x1f' + text;
    auto found = texts_.find(key);
    if (found == texts_.end())
    {
        // Rendered in white so that the colour tint can turn one texture into any colour. The font
        // must already be at pixelSize; it is not set here.
        Texture entry = FromSurface(TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255}));
        found = texts_.emplace(std::move(key), entry).first;
    }
    found->second.lastUsed = frame_;
    return found->second.texture ? &found->second : nullptr;
}

void SdlRenderer::DrawText(const ui::TextDraw& text)
{
    if (!font_ || text.runs.empty())
        return;
    float scale = OutputScale();
    int pixelSize = 0;
    for (const PlacedWord& word : LayOutText(font_, text, scale, fontSize_, pixelSize))
    {
        const Texture* texture = TextTexture(word.text, pixelSize);
        if (!texture)
            continue;
        SDL_SetTextureColorMod(texture->texture, Byte(word.color.r), Byte(word.color.g), Byte(word.color.b));
        SDL_SetTextureAlphaMod(texture->texture, Byte(word.color.a));
        // Back to logical units, which SDL scales up again: at scale 2 a texture 80 pixels wide
        // gets 40 units and fills 80 output pixels.
        SDL_FRect target{word.x / scale, word.y / scale, static_cast<float>(texture->width) / scale,
                         static_cast<float>(texture->height) / scale};
        SDL_RenderCopyF(renderer_, texture->texture, nullptr, &target);
    }
}

} // namespace engine::window
