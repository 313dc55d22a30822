/*
 * Implements the time zone look-up and the hand-driven clock, and picks the current clock: the
 * running engine's, or else one shared real clock.
 */
#include "engine/core/SystemClock.h"

#include "engine/core/Engine.h"

#include <ctime>

namespace engine
{

std::chrono::seconds ISystemClock::UtcOffset(TimePoint at) const
{
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    // Seconds east of UTC, daylight saving included: two hours ahead gives 7200.
    return std::chrono::seconds(local.tm_gmtoff);
}

ISystemClock::TimePoint ManualSystemClock::UtcNow() const
{
    std::lock_guard lock(mutex_);
    return now_;
}

std::chrono::seconds ManualSystemClock::UtcOffset(TimePoint at) const
{
    {
        // The lock covers only the override; the zone look-up below runs after it is released.
        std::lock_guard lock(mutex_);
        if (offset_)
            return *offset_;
    }
    return ISystemClock::UtcOffset(at);
}

void ManualSystemClock::Set(TimePoint now)
{
    std::lock_guard lock(mutex_);
    now_ = now;
}

void ManualSystemClock::Advance(std::chrono::system_clock::duration by)
{
    std::lock_guard lock(mutex_);
    // A negative duration moves the clock back.
    now_ += by;
}

void ManualSystemClock::SetUtcOffset(std::optional<std::chrono::seconds> offset)
{
    std::lock_guard lock(mutex_);
    offset_ = offset;
}

const ISystemClock& SystemClock::Current()
{
    if (auto* engine = Engine::TryCurrent())
        return engine->Clock();
    static RealSystemClock real;
    return real;
}

} // namespace engine
