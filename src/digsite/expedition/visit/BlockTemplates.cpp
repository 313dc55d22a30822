#include "digsite/expedition/visit/BlockTemplates.h"

#include <algorithm>
#include <array>

namespace Cretavale::Expedition
{

namespace
{
// The four plain blocks first (one per theme), then the harder kinds the digsites' balance lists.
constexpr std::array<std::string_view, 10> kBlockTemplates = {
    "Soil", "Sand", "Snow", "Limestone", "Clay", "Shale", "Sandstone", "Ironstone", "Ice", "Coal",
};
} // namespace

std::span<const std::string_view> KnownBlockTemplates()
{
    return kBlockTemplates;
}

bool IsKnownBlockTemplate(std::string_view id)
{
    return std::ranges::find(kBlockTemplates, id) != kBlockTemplates.end();
}

std::string_view DefaultBlockForTheme(ExpeditionTheme theme)
{
    switch (theme)
    {
    case ExpeditionTheme::FOREST:
        return "Soil";
    case ExpeditionTheme::DESERT:
        return "Sand";
    case ExpeditionTheme::SNOW:
        return "Snow";
    case ExpeditionTheme::CAVE:
        return "Limestone";
    }
    return "Soil";
}

} // namespace Cretavale::Expedition
