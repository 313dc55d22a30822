#pragma once

#include "engine/async/Task.h"

namespace QuillGames
{

// Start row "timers": the persistent "QlTimerListener" object every timer runs on, and the timer factory under
// ITimerFactory.
engine::Task<void> StartTimers();

} // namespace QuillGames
