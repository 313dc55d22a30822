#pragma once

#include "digsite/expedition/visit/ExpeditionData.h"

#include <optional>

namespace engine
{
class IRandom;
}

namespace Cretavale::Digsite
{

// A visit to a digsite made straight from its balance record and the shipped dinosaurs' bones, for tests, tools
// and the dig demo; the expedition map builds the game's own. Block amounts, empty cells and the number of bones
// are drawn within the record's ranges, the bones uniformly among the digsite's dinosaurs'. None (logged) for a
// digsite the balance does not have.
std::optional<Expedition::ExpeditionData> MakeVisitFromBalance(int32_t expeditionId, engine::IRandom& random);

} // namespace Cretavale::Digsite
