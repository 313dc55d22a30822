#pragma once

#include "engine/async/Task.h"

namespace Cretavale::Museum
{

// Game row 3: the decorations' configurations (the object cache's decorations), registered under
// MuseumDecorationConfigCache.
engine::Task<void> StartMuseumDecorationConfigCache();
// Game row 19, before the experience: the decoration catalogue joined with the balance and its construction rows
// (DecorationItemModel, IDecorationItemModel), then the decoration points with their filter
// (IDecorationPointsService, IMuseumDecorationPointsFilter). A construction table that does not load stops the start.
engine::Task<void> StartDecorations();

} // namespace Cretavale::Museum
