/*
 * Draws UI rectangles, sprites, triangles and text as coloured, optionally textured triangles in
 * y-down logical units. The drawing methods append to vertices_, and Use sends the pending ones
 * out through Flush when the texture changes, so shapes keep their call order while neighbours
 * with one texture share a draw. Calls belong between BeginFrame, which sets the GL state they
 * count on, and EndFrame, which flushes the rest. Sprite images and rendered words are cached as
 * textures in files_ and texts_; Purge frees only the words.
 */
#include "engine/window/GlUiRenderer.h"

#include "engine/log/Log.h"
#include "engine/ui/drawing/Sprite.h"
#include "engine/window/SdlLibrary.h"
#include "engine/window/TextLayout.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace engine::window
{
namespace
{
constexpr const char* Channel = "window";

// Maps y-down screen units to clip space: on a 1080 x 1920 screen (0, 0) becomes (-1, 1) and (540,
// 480) becomes (0, 0.5).
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main()
{
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uUseTexture;
out vec4 fragColor;
void main()
{
    fragColor = uUseTexture == 1 ? vColor * texture(uTexture, vUv) : vColor;
}
)";
} // namespace

// The font is borrowed: the destructor does not close it. A null font is accepted and makes
// DrawText draw nothing.
GlUiRenderer::GlUiRenderer(TTF_Font* font, std::string assetsRoot) : font_(font), assetsRoot_(std::move(assetsRoot))
{
    program_ = LinkProgram(kVertex, kFragment, "ui");
    uScreen_ = glGetUniformLocation(program_, "uScreen");
    uUseTexture_ = glGetUniformLocation(program_, "uUseTexture");
    uTexture_ = glGetUniformLocation(program_, "uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(float) * 8);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(sizeof(float) * 2));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(sizeof(float) * 4));
    glBindVertexArray(0);
}

GlUiRenderer::~GlUiRenderer()
{
    for (auto* cache : {&files_, &texts_})
        for (auto& [key, entry] : *cache)
            if (entry.id)
                glDeleteTextures(1, &entry.id);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

// Vertices left from before are dropped and current_ restarts at 0, meaning no texture. A width or
// height of zero or less falls back to the logical size in area_.
void GlUiRenderer::BeginFrame(int width, int height)
{
    ++frame_;
    vertices_.clear();
    current_ = 0;
    glViewport(area_.x, area_.y, area_.width, area_.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uScreen_, static_cast<float>(width > 0 ? width : area_.logicalWidth),
                static_cast<float>(height > 0 ? height : area_.logicalHeight));
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
}

void GlUiRenderer::EndFrame()
{
    Flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    if (frame_ % 120 == 0)
        Purge();
}

void GlUiRenderer::Purge()
{
    // Texts not shown for a while go; a label whose number ticks would otherwise pile up textures.
    for (auto it = texts_.begin(); it != texts_.end();)
    {
        // Checked on every 120th frame: a word last drawn in frame 10 is 230 old at frame 240 and
        // goes at 360.
        if (frame_ - it->second.lastUsed > 240)
        {
            if (it->second.id)
                glDeleteTextures(1, &it->second.id);
            it = texts_.erase(it);
        }
        else
            ++it;
    }
}

// Draws everything pending with current_ in one call, under the clip in force at that moment; with
// nothing pending it returns early.
void GlUiRenderer::Flush()
{
    if (vertices_.empty())
        return;
    glUniform1i(uUseTexture_, current_ ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, current_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / 8));
    vertices_.clear();
}

// Pending vertices were made for the old texture, so they must go out before current_ changes.
void GlUiRenderer::Use(GLuint texture)
{
    if (texture != current_)
    {
        Flush();
        current_ = texture;
    }
}

void GlUiRenderer::Vertex(float x, float y, float u, float v, Color c)
{
    vertices_.insert(vertices_.end(), {x, y, u, v, c.r, c.g, c.b, c.a});
}

// Limits later drawing to rect, or lifts the limit when there is none. The flush first keeps the
// new scissor off shapes already queued.
void GlUiRenderer::SetClip(const std::optional<Rect>& rect)
{
    Flush();
    if (!rect)
    {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Raster rectangle (y down) to drawable pixels (y up), widened to whole pixels as the SDL renderer does.
    const float s = area_.scale;
    // Rounding outwards keeps partly covered units: x = 10.4 with width 5 becomes 10 to 16.
    const float left = std::floor(rect->x), top = std::floor(rect->y);
    const float right = std::ceil(rect->x + rect->width), bottom = std::ceil(rect->y + rect->height);
    const int x = area_.x + static_cast<int>(std::lround(left * s));
    // GL measures from the bottom: with a logical height of 1920, a bottom edge at 500 and a scale
    // of 0.5 the offset is (1920 - 500) * 0.5 = 710.
    const int y = area_.y + static_cast<int>(std::lround((static_cast<float>(area_.logicalHeight) - bottom) * s));
    glEnable(GL_SCISSOR_TEST);
    // glScissor rejects negative sizes, so an inverted rectangle is held at 0, which clips
    // everything.
    glScissor(x, y, std::max(0, static_cast<int>(std::lround((right - left) * s))),
              std::max(0, static_cast<int>(std::lround((bottom - top) * s))));
}

void GlUiRenderer::FillRect(const Rect& rect, Color color)
{
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0)
        return;
    Use(0);
    const float l = rect.x, t = rect.y, r = rect.x + rect.width, b = rect.y + rect.height;
    Vertex(l, t, 0, 0, color);
    Vertex(r, t, 0, 0, color);
    Vertex(r, b, 0, 0, color);
    Vertex(l, t, 0, 0, color);
    Vertex(r, b, 0, 0, color);
    Vertex(l, b, 0, 0, color);
}

// Takes over the surface and frees it on every path. Null or a failed conversion gives an entry
// with id 0, which callers treat as no texture.
GlUiRenderer::Texture GlUiRenderer::Upload(SDL_Surface* surface)
{
    Texture entry;
    if (!surface)
        return entry;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba)
        return entry;
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
    entry.width = rgba->w;
    entry.height = rgba->h;
    SDL_FreeSurface(rgba);
    Flush();
    glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, entry.width, entry.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, current_);
    return entry;
}

// A failed load is cached too, with id 0, so the file is tried and warned about once; Purge leaves
// files_ alone, so the result lasts as long as the renderer.
const GlUiRenderer::Texture* GlUiRenderer::SpriteTexture(const ui::Sprite& sprite)
{
    if (sprite.file.empty())
        return nullptr;
    auto found = files_.find(sprite.file);
    if (found == files_.end())
    {
        std::string path = (std::filesystem::path(assetsRoot_) / sprite.file).string();
        Texture entry = Upload(SDL_LoadBMP(path.c_str()));
        if (!entry.id)
            Log::Warning("Sprite image " + path + " cannot be read (" + SDL_GetError() + "); it shows as its colour",
                         Channel);
        found = files_.emplace(sprite.file, entry).first;
    }
    found->second.lastUsed = frame_;
    return found->second.id ? &found->second : nullptr;
}

void GlUiRenderer::DrawSprite(const ui::Sprite& sprite, const Rect& rect, const Rect& uv, Color tint)
{
    const Texture* texture = SpriteTexture(sprite);
    if (!texture)
    {
        FillRect(rect, tint);
        return;
    }
    if (tint.a <= 0)
        return;
    const Rect area = sprite.rect.width > 0 && sprite.rect.height > 0
                          ? sprite.rect
                          : Rect{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    const float tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
    // uv is a fraction of the sprite's area. In a 256 wide image with area.x 64 and area.width
    // 128, uv.x 0.5 and uv.width 0.5 give u0 = (64 + 64) / 256 = 0.5 and u1 = (64 + 128) / 256 =
    // 0.75.
    const float u0 = (area.x + uv.x * area.width) / tw, v0 = (area.y + uv.y * area.height) / th;
    const float u1 = (area.x + (uv.x + uv.width) * area.width) / tw,
                v1 = (area.y + (uv.y + uv.height) * area.height) / th;
    Use(texture->id);
    const float l = rect.x, t = rect.y, r = rect.x + rect.width, b = rect.y + rect.height;
    Vertex(l, t, u0, v0, tint);
    Vertex(r, t, u1, v0, tint);
    Vertex(r, b, u1, v1, tint);
    Vertex(l, t, u0, v0, tint);
    Vertex(r, b, u1, v1, tint);
    Vertex(l, b, u0, v1, tint);
}

// Vertices are taken in threes as separate triangles; a count that is not a multiple of three
// would shift the grouping of shapes queued after it in the same draw.
void GlUiRenderer::DrawTriangles(const std::vector<ui::Vertex>& vertices, const ui::Sprite* sprite, Color tint)
{
    if (vertices.empty() || tint.a <= 0)
        return;
    const Texture* texture = sprite ? SpriteTexture(*sprite) : nullptr;
    Rect area;
    if (texture)
        area = sprite->rect.width > 0 && sprite->rect.height > 0
                   ? sprite->rect
                   : Rect{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    Use(texture ? texture->id : 0);
    for (const auto& v : vertices)
    {
        float u = 0, w = 0;
        if (texture)
        {
            u = (area.x + v.uv.x * area.width) / static_cast<float>(texture->width);
            w = (area.y + v.uv.y * area.height) / static_cast<float>(texture->height);
        }
        Vertex(v.position.x, v.position.y, u, w, tint);
    }
}

// The image is rendered with font_ at its present size; pixelSize only goes into the key, so the
// font must already be set to it.
const GlUiRenderer::Texture* GlUiRenderer::TextTexture(const std::string& text, int pixelSize)
{
    // The separator keeps size and text apart: without it, size 2 with "4a" and size 24 with "a"
    // would both be "24a".
    std::string key = std::to_string(pixelSize) + '\x1f' + text;
    auto found = texts_.find(key);
    if (found == texts_.end())
    {
        // Rendered in white so the vertex colour sets the tint and one texture serves every colour
        // of the word.
        Texture entry = Upload(TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255}));
        found = texts_.emplace(std::move(key), entry).first;
    }
    found->second.lastUsed = frame_;
    return found->second.id ? &found->second : nullptr;
}

void GlUiRenderer::DrawText(const ui::TextDraw& text)
{
    if (!font_ || text.runs.empty())
        return;
    const float scale = std::max(0.01f, area_.scale);
    int pixelSize = 0;
    for (const PlacedWord& word : LayOutText(font_, text, scale, fontSize_, pixelSize))
    {
        const Texture* texture = TextTexture(word.text, pixelSize);
        if (!texture)
            continue;
        Use(texture->id);
        // Words are laid out in drawable pixels and divided back to logical units: at scale 2, x =
        // 100 and an 80 pixel wide texture give l = 50 and a width of 40.
        const float l = word.x / scale, t = word.y / scale;
        const float r = l + static_cast<float>(texture->width) / scale,
                    b = t + static_cast<float>(texture->height) / scale;
        Vertex(l, t, 0, 0, word.color);
        Vertex(r, t, 1, 0, word.color);
        Vertex(r, b, 1, 1, word.color);
        Vertex(l, t, 0, 0, word.color);
        Vertex(r, b, 1, 1, word.color);
        Vertex(l, b, 0, 1, word.color);
    }
}

} // namespace engine::window
