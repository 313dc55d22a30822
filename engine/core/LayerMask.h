#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine
{

// 32 layers by number, with names shared by the whole program (the device engine's project settings): cameras
// draw the layers of their culling mask, raycasts test the layers of their mask. Built in: 0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI". The game names its own layers (8 and up) at start.
struct LayerMask
{
    int32_t value = -1; // every layer

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t bits) : value(bits) {}
    constexpr operator int32_t() const { return value; }
    constexpr bool Contains(int layer) const
    {
        return layer >= 0 && layer < 32 && (static_cast<uint32_t>(value) >> layer & 1u) != 0;
    }

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for a layer without a name (or out of range).
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    // Names a layer (8..31 are the game's); an empty name clears it. False for a layer out of range or a name
    // another layer already has.
    static bool SetLayerName(int layer, std::string name);
};

// The mask with a layer added or removed (culling masks: "show the Visitor layer").
constexpr int32_t WithLayer(int32_t mask, int layer, bool on)
{
    if (layer < 0 || layer >= 32)
        return mask;
    uint32_t bit = 1u << layer;
    return static_cast<int32_t>(on ? (static_cast<uint32_t>(mask) | bit) : (static_cast<uint32_t>(mask) & ~bit));
}

} // namespace engine
