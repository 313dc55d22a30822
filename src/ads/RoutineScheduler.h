#pragma once

#include "engine/async/Routine.h"
#include "framework/Singleton.h"

#include <functional>

namespace QuillGames::MaxMediator
{

// The ad package's persistent object, kept across scene loads: it runs the delayed actions of the package (the
// load retries) as frame routines on game time.
class RoutineScheduler final : public Singleton<RoutineScheduler>
{
public:
    // Runs `action` once after `seconds` of game time; nothing when the object goes first.
    static void ExecuteWithDelay(std::function<void()> action, float seconds);

private:
    engine::Routine ExecuteAction(std::function<void()> action, float seconds);
};

} // namespace QuillGames::MaxMediator
