#pragma once

#include "engine/time/DateTime.h"
#include "framework/timer/ConditionWatcher.h"
#include "framework/timer/StopWatch.h"

#include <functional>
#include <memory>

namespace QuillGames
{

// The timer factory. Constructing one makes it, and its listener, the ones the static helpers use.
class Timer final : public ITimerFactory
{
public:
    explicit Timer(TimerListener* listener);
    ~Timer() override;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    static ITimerFactory* Instance() { return instance; }
    static TimerListener* Listener() { return listener.Get(); }

    std::shared_ptr<ITimer> CreateTimer(float timeInSeconds, std::function<void()> callback) override;

    // Before a factory exists these log an error and return a stopped watch.
    static std::shared_ptr<StopWatch> RunWithDelay(float time, std::function<void()> callback, int32_t repetitions);
    static std::shared_ptr<ConditionWatcher> RunWhenCondition(ConditionCheckCallback condition,
                                                              std::function<void()> callback);
    // The callback runs once, at the watcher's first check after the condition holds or `timeout` seconds of
    // game time have passed.
    static std::shared_ptr<ConditionWatcher> RunWhenConditionOrTimeout(ConditionCheckCallback condition,
                                                                       std::function<void()> callback, float timeout);
    // Once, at the end of the current frame.
    static std::shared_ptr<StopWatch> RunAsync(std::function<void()> callback);

    // Milliseconds since 1970-01-01 UTC, both ways; the date's ticks are taken as they stand.
    static engine::DateTime FromUnixTime(double unixTime);
    static double ToUnixTime(engine::DateTime date);

    // The time server's answer, delivered on the main thread: the UTC time and true, or MinValue and false.
    static void GetDateTimeOnUTC(std::function<void(engine::DateTime, bool)> callback);

private:
    static bool CheckFactory(const char* operation);
    static inline ITimerFactory* instance = nullptr;
    static inline engine::Handle<TimerListener> listener;
};

} // namespace QuillGames
