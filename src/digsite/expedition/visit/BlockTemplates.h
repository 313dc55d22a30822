#pragma once

#include "digsite/expedition/visit/ExpeditionData.h"

#include <span>
#include <string_view>

namespace Cretavale::Expedition
{

// The block kinds the game ships. Block ids reach us from remote balance values, so only these are ever
// turned into templates (and never into paths).
std::span<const std::string_view> KnownBlockTemplates();
bool IsKnownBlockTemplate(std::string_view id);

// The plain block that fills a digsite of each theme.
std::string_view DefaultBlockForTheme(ExpeditionTheme theme);

} // namespace Cretavale::Expedition
