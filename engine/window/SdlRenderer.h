#pragma once

#include "engine/ui/core/IRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine::window
{

// Draws the UI with an SDL renderer in its logical coordinates. Sprite images are BMP files under the
// assets folder (one warning per file that cannot be read; the sprite then fills with its tint). Text is
// laid out here: words wrap at the rectangle's width and are drawn at the output's real pixel size, so text
// stays sharp in a large window.
class SdlRenderer final : public ui::IRenderer
{
public:
    SdlRenderer(SDL_Renderer* renderer, TTF_Font* font, std::string assetsRoot);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void BeginFrame(int width, int height) override;
    void EndFrame() override;
    void SetClip(const std::optional<Rect>& rect) override;
    void FillRect(const Rect& rect, Color color) override;
    void DrawSprite(const ui::Sprite& sprite, const Rect& rect, const Rect& uv, Color tint) override;
    void DrawTriangles(const std::vector<ui::Vertex>& vertices, const ui::Sprite* sprite, Color tint) override;
    void DrawText(const ui::TextDraw& text) override;

    size_t CachedTextCount() const { return texts_.size(); }

private:
    struct Texture
    {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int64_t lastUsed = 0;
    };

    // A blended texture of the surface, which it frees; empty for a null surface or a failed upload.
    Texture FromSurface(SDL_Surface* surface);
    const Texture* SpriteTexture(const ui::Sprite& sprite);
    const Texture* TextTexture(const std::string& text, int pixelSize);
    float OutputScale() const;
    void Purge();

    SDL_Renderer* renderer_;
    TTF_Font* font_;
    std::string assetsRoot_;
    std::unordered_map<std::string, Texture> files_;
    std::unordered_map<std::string, Texture> texts_;
    std::unordered_set<std::string> warned_;
    int64_t frame_ = 0;
    int fontSize_ = 0;
};

} // namespace engine::window
