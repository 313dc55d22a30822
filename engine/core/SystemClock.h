#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace engine
{

// The wall clock, apart from frame time so tests can move real time without running frames.
class ISystemClock
{
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~ISystemClock() = default;
    virtual TimePoint UtcNow() const = 0;
    // Offset of local time from UTC at that instant, by the machine's time zone (TZ) unless overridden.
    virtual std::chrono::seconds UtcOffset(TimePoint at) const;
    TimePoint LocalNow() const
    {
        auto now = UtcNow();
        return now + UtcOffset(now);
    }
};

class RealSystemClock final : public ISystemClock
{
public:
    TimePoint UtcNow() const override { return std::chrono::system_clock::now(); }
};

// Set and advanced by hand; thread-safe.
class ManualSystemClock final : public ISystemClock
{
public:
    explicit ManualSystemClock(TimePoint start = TimePoint(std::chrono::seconds(1767225600))) : now_(start) {}
    TimePoint UtcNow() const override;
    std::chrono::seconds UtcOffset(TimePoint at) const override;
    void Set(TimePoint now);
    void Advance(std::chrono::system_clock::duration by);
    // A fixed offset instead of the machine's zone.
    void SetUtcOffset(std::optional<std::chrono::seconds> offset);

private:
    mutable std::mutex mutex_;
    TimePoint now_;
    std::optional<std::chrono::seconds> offset_;
};

// The wall clock of the running engine (a real clock when none runs).
class SystemClock
{
public:
    static const ISystemClock& Current();
    static ISystemClock::TimePoint UtcNow() { return Current().UtcNow(); }
    static ISystemClock::TimePoint LocalNow() { return Current().LocalNow(); }
    static int64_t EpochSeconds()
    {
        return std::chrono::duration_cast<std::chrono::seconds>(UtcNow().time_since_epoch()).count();
    }
};

} // namespace engine
