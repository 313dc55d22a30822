#pragma once

#include "engine/async/Task.h"

namespace QuillGames
{

// Start row "logger": loads the logger configuration and registers the tagged logger under ILogger.
engine::Task<void> StartLogger();

} // namespace QuillGames
