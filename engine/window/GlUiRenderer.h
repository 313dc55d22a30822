#pragma once

#include "engine/ui/core/IRenderer.h"
#include "engine/window/GlUtil.h"

#include <SDL_ttf.h>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine::window
{

// Draws the UI through OpenGL over the 3D view, in the logical screen's raster pixels mapped onto the
// game's area: the same pictures as the SDL renderer (BMP sprites, DejaVu texts laid out the same way at the
// output's pixel size), straight alpha blended. Draws are gathered and sent when the texture or the clip
// changes.
class GlUiRenderer final : public ui::IRenderer
{
public:
    GlUiRenderer(TTF_Font* font, std::string assetsRoot);
    ~GlUiRenderer() override;
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    // The area to draw into; call before BeginFrame.
    void SetViewport(const GlViewport& area) { area_ = area; }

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
        GLuint id = 0;
        int width = 0;
        int height = 0;
        int64_t lastUsed = 0;
    };

    Texture Upload(SDL_Surface* surface);
    const Texture* SpriteTexture(const ui::Sprite& sprite);
    const Texture* TextTexture(const std::string& text, int pixelSize);
    void Use(GLuint texture);
    void Vertex(float x, float y, float u, float v, Color color);
    void Flush();
    void Purge();

    TTF_Font* font_;
    std::string assetsRoot_;
    GlViewport area_;
    GLuint program_ = 0, vao_ = 0, vbo_ = 0;
    GLint uScreen_ = -1, uUseTexture_ = -1, uTexture_ = -1;
    GLuint current_ = 0;
    std::vector<float> vertices_;
    std::unordered_map<std::string, Texture> files_;
    std::unordered_map<std::string, Texture> texts_;
    std::unordered_set<std::string> warned_;
    int64_t frame_ = 0;
    int fontSize_ = 0;
};

} // namespace engine::window
