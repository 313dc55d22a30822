#pragma once

#include "engine/core/Behaviour.h"

#include <functional>

namespace QuillGames
{

// The component every timer routine runs on. Created once at start and kept across scene loads; destroying it
// ends every routine without running its action.
class TimerListener : public engine::Behaviour
{
public:
    std::function<void()> OnShutdown;

    // Runs OnShutdown when one is set.
    void Dispose()
    {
        if (OnShutdown)
            OnShutdown();
    }
};

} // namespace QuillGames
