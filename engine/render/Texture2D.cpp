/*
 * Builds and edits images in memory, each pixel a 32-bit word with red in the lowest byte. Checker
 * starts from Solid's buffer and paints over it through SetPixel. Writing a pixel leaves version
 * alone, so code that edits a texture calls MarkModified itself afterwards.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
uint32_t Byte(float v)
{
    // Clamped first, so no channel can spill into its neighbour's bits when packed. 0.5 becomes
    // 127.5 and rounds to 128.
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

uint32_t Texture2D::Pack(Color c)
{
    return Byte(c.r) | Byte(c.g) << 8 | Byte(c.b) << 16 | Byte(c.a) << 24;
}

Color Texture2D::Unpack(uint32_t p)
{
    return {static_cast<float>(p & 0xFF) / 255.0f, static_cast<float>(p >> 8 & 0xFF) / 255.0f,
            static_cast<float>(p >> 16 & 0xFF) / 255.0f, static_cast<float>(p >> 24 & 0xFF) / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color color)
{
    // The size test also covers a texture that has a size but no pixels in memory; such writes are
    // dropped.
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.size() != static_cast<size_t>(width * height))
        return;
    pixels[static_cast<size_t>(y * width + x)] = Pack(color);
}

Color Texture2D::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.size() != static_cast<size_t>(width * height))
        return Color::Clear();
    return Unpack(pixels[static_cast<size_t>(y * width + x)]);
}

std::shared_ptr<Texture2D> Texture2D::Solid(int width, int height, Color color)
{
    auto texture = std::make_shared<Texture2D>();
    texture->name = "Solid";
    texture->width = std::max(1, width);
    texture->height = std::max(1, height);
    texture->pixels.assign(static_cast<size_t>(texture->width * texture->height), Pack(color));
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::Checker(int size, int cells, Color a, Color b)
{
    auto texture = Solid(size, size, a);
    texture->name = "Checker";
    texture->filterMode = Filter::Point;
    // With more cells than pixels the squares are one pixel wide, which also keeps the divisions
    // below from dividing by zero.
    const int cell = std::max(1, texture->width / std::max(1, cells));
    for (int y = 0; y < texture->height; ++y)
        for (int x = 0; x < texture->width; ++x)
            if ((x / cell + y / cell) % 2 == 1)
                texture->SetPixel(x, y, b);
    return texture;
}

} // namespace engine
