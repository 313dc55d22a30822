/*
 * Creates the object that hosts timer routines and registers a Timer on it; the listener comes
 * first because the Timer constructor needs it.
 */
#include "framework/timer/TimerStart.h"

#include "engine/core/GameObject.h"
#include "framework/GameServices.h"
#include "framework/timer/Timer.h"
#include "framework/timer/TimerListener.h"

namespace QuillGames
{

engine::Task<void> StartTimers()
{
    auto* holder = engine::GameObject::Create("QlTimerListener");
    auto* listener = holder->AddComponent<TimerListener>();
    engine::GameObject::DontDestroyOnLoad(holder);
    ServiceLocator::GameServices::RegisterService<ITimerFactory>(std::make_shared<Timer>(listener));
    // Nothing is awaited; this makes the function a coroutine.
    co_return;
}

} // namespace QuillGames
