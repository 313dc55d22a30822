#include "ads/RoutineScheduler.h"

#include "engine/async/Awaitables.h"

namespace QuillGames::MaxMediator
{

void RoutineScheduler::ExecuteWithDelay(std::function<void()> action, float seconds)
{
    RoutineScheduler* scheduler = Instance();
    if (!scheduler)
        return;
    scheduler->StartRoutine(scheduler->ExecuteAction(std::move(action), seconds));
}

engine::Routine RoutineScheduler::ExecuteAction(std::function<void()> action, float seconds)
{
    co_await engine::Delay(seconds);
    action();
}

} // namespace QuillGames::MaxMediator
