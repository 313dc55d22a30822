/*
 * Translates between layer names, layer numbers and bit masks through one table of 32 names that
 * lasts as long as the process. SetLayerName refuses a name held by another layer, so NameToLayer
 * can stop at the first match.
 */
#include "engine/core/LayerMask.h"

#include <array>

namespace engine
{
namespace
{
std::array<std::string, 32>& Names()
{
    static std::array<std::string, 32> names = []
    {
        std::array<std::string, 32> built;
        built[0] = "Default";
        built[1] = "TransparentFX";
        built[2] = "Ignore Raycast";
        built[4] = "Water";
        built[5] = "UI";
        return built;
    }();
    return names;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name)
{
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them, at start layer 3.
    if (name.empty())
        return -1;
    auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer)
{
    return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : std::string();
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    // Built unsigned so that layer 31 can be shifted into the top bit. "Water" and "UI" give 16 |
    // 32 = 48.
    uint32_t mask = 0;
    for (auto name : names)
        if (int layer = NameToLayer(name); layer >= 0)
            mask |= 1u << layer;
    return static_cast<int32_t>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string name)
{
    if (layer < 0 || layer >= 32)
        return false;
    if (!name.empty())
    {
        // A layer may be given the name it already has; only a match on a different layer is
        // refused.
        int existing = NameToLayer(name);
        if (existing >= 0 && existing != layer)
            return false;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

} // namespace engine
