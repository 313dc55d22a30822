/*
 * Offers static helpers that create stop-watches and condition watchers on one shared listener,
 * plus Unix time conversion. Constructing a Timer sets the static instance and listener, and the
 * Run helpers check both through CheckFactory before starting anything. The returned objects
 * control the running work, but dropping them does not stop it, because the routines own their
 * state.
 */
#include "framework/timer/Timer.h"

#include "engine/log/Log.h"

#include <cmath>

namespace QuillGames
{

Timer::Timer(TimerListener* timerListener)
{
    instance = this;
    listener = engine::Handle<TimerListener>(timerListener);
}

Timer::~Timer()
{
    // When a newer Timer has already taken over, destroying the older one must leave the newer
    // registered.
    if (instance == this)
        instance = nullptr;
}

std::shared_ptr<ITimer> Timer::CreateTimer(float timeInSeconds, std::function<void()> callback)
{
    return std::make_shared<StopWatch>(timeInSeconds, std::move(callback));
}

bool Timer::CheckFactory(const char* operation)
{
    // The listener is checked as well as the factory, since it can be destroyed while the Timer
    // still exists.
    if (instance && listener.Get())
        return true;
    engine::Log::Error(std::string("Timer.") + operation +
                       " was called before the timer factory and its listener were created; nothing will run");
    return false;
}

std::shared_ptr<StopWatch> Timer::RunWithDelay(float time, std::function<void()> callback, int32_t repetitions)
{
    if (!CheckFactory("RunWithDelay"))
        return std::make_shared<StopWatch>(time, std::move(callback));
    return std::make_shared<StopWatch>(listener, time, std::move(callback), repetitions);
}

std::shared_ptr<ConditionWatcher> Timer::RunWhenCondition(ConditionCheckCallback condition,
                                                          std::function<void()> callback)
{
    if (!CheckFactory("RunWhenCondition"))
        return std::make_shared<ConditionWatcher>(engine::Handle<TimerListener>(), nullptr, nullptr);
    return std::make_shared<ConditionWatcher>(listener, std::move(condition), std::move(callback));
}

std::shared_ptr<ConditionWatcher> Timer::RunWhenConditionOrTimeout(ConditionCheckCallback condition,
                                                                   std::function<void()> callback, float timeout)
{
    if (!CheckFactory("RunWhenConditionOrTimeout"))
        return std::make_shared<ConditionWatcher>(engine::Handle<TimerListener>(), nullptr, nullptr);
    if (!condition)
    {
        // Without a condition only the timeout could release it; the watcher refuses it like a null condition.
        return std::make_shared<ConditionWatcher>(listener, nullptr, std::move(callback));
    }
    // The flag is shared because the delay and the combined condition each need it after this
    // function returns. With a timeout of 5, the delay sets it after 5 s and the watcher's next
    // check passes even if the condition is false.
    auto timeOver = std::make_shared<bool>(false);
    // This delay runs independently: pausing or stopping the returned watcher does not affect it,
    // and if the condition wins it later just sets an unused flag.
    RunWithDelay(timeout, [timeOver] { *timeOver = true; }, 1);
    auto combined = [condition = std::move(condition), timeOver] {
        // Evaluated before the flag is read, so the condition is called on every check, even after
        // the timeout.
        bool holds = condition();
        return holds | *timeOver;
    };
    return RunWhenCondition(std::move(combined), std::move(callback));
}

std::shared_ptr<StopWatch> Timer::RunAsync(std::function<void()> callback)
{
    // With a zero period the one repetition is already due at the first frame end.
    return RunWithDelay(0, std::move(callback), 1);
}

engine::DateTime Timer::FromUnixTime(double unixTime) { return engine::DateTime::UnixEpoch().AddMilliseconds(unixTime); }

double Timer::ToUnixTime(engine::DateTime date)
{
    // Converting to double before dividing keeps fractions of a millisecond; dates before the
    // epoch give negative results.
    return static_cast<double>(date.Ticks() - engine::DateTime::UnixEpochTicks) /
           static_cast<double>(engine::TimeSpan::TicksPerMillisecond);
}

} // namespace QuillGames
