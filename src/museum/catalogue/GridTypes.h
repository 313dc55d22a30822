#pragma once

#include <compare>
#include <cstdint>

namespace Cretavale::Museum
{

// A cell of the museum grid, or a size in cells: x along world X (columns), y along world Z (rows).
struct Vector2Int
{
    int32_t x = 0;
    int32_t y = 0;
    auto operator<=>(const Vector2Int&) const = default;
};

// A cell with its height (always 0 on the floor): x along world X, z along world Z.
struct Vector3Int
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    auto operator<=>(const Vector3Int&) const = default;
    Vector3Int operator+(const Vector3Int& other) const { return {x + other.x, y + other.y, z + other.z}; }
};

} // namespace Cretavale::Museum
