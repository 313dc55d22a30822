#pragma once

#include <cstdint>

namespace Cretavale::Digsite
{

// A cell of the dig grid, or an offset between cells: x across, y up (0 the bottom layer), z along the rows.
struct Vector3Int
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    bool operator==(const Vector3Int&) const = default;
    Vector3Int operator+(Vector3Int other) const { return {x + other.x, y + other.y, z + other.z}; }
};

} // namespace Cretavale::Digsite
