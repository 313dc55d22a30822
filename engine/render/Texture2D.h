#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

// An image for materials: pixels made in code (RGBA, rows from the top), or a BMP file under the assets
// folder that the window reads (headless nothing reads it). Code that changes the pixels calls MarkModified.
struct Texture2D
{
    enum class Filter
    {
        Point,
        Bilinear,
    };
    enum class Wrap
    {
        Repeat,
        Clamp,
    };

    std::string name;
    std::string file; // assets-relative; used when pixels is empty
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // each R | G << 8 | B << 16 | A << 24
    Filter filterMode = Filter::Bilinear;
    Wrap wrapMode = Wrap::Repeat;
    uint64_t version = 0;

    void MarkModified() { ++version; }
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;

    static uint32_t Pack(Color color);
    static Color Unpack(uint32_t rgba);
    // One colour over the whole image.
    static std::shared_ptr<Texture2D> Solid(int width, int height, Color color);
    // Squares of two colours, `cells` across and down.
    static std::shared_ptr<Texture2D> Checker(int size, int cells, Color a, Color b);
};

} // namespace engine
