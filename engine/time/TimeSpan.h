#pragma once

#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine
{

// Thrown when a custom date or time-span format, or a text to parse, is not valid.
class FormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A .NET-compatible time span: a signed count of 100-nanosecond ticks.
class TimeSpan
{
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    constexpr TimeSpan(int32_t hours, int32_t minutes, int32_t seconds)
        : ticks_((int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds) * TicksPerSecond)
    {
    }
    constexpr TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds = 0)
        : ticks_(((int64_t{days} * 86400 + int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds) * 1000 +
                  milliseconds) *
                 TicksPerMillisecond)
    {
    }

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }

    // The double forms truncate toward zero at tick precision and clamp to the representable range.
    static TimeSpan FromDays(double value) { return FromUnits(value, TicksPerDay); }
    static TimeSpan FromHours(double value) { return FromUnits(value, TicksPerHour); }
    static TimeSpan FromMinutes(double value) { return FromUnits(value, TicksPerMinute); }
    static TimeSpan FromSeconds(double value) { return FromUnits(value, TicksPerSecond); }
    static TimeSpan FromMilliseconds(double value) { return FromUnits(value, TicksPerMillisecond); }
    // Whole seconds, clamped to the representable range.
    static TimeSpan FromWholeSeconds(int64_t seconds);
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr int32_t Days() const { return static_cast<int32_t>(ticks_ / TicksPerDay); }
    constexpr int32_t Hours() const { return static_cast<int32_t>(ticks_ / TicksPerHour % 24); }
    constexpr int32_t Minutes() const { return static_cast<int32_t>(ticks_ / TicksPerMinute % 60); }
    constexpr int32_t Seconds() const { return static_cast<int32_t>(ticks_ / TicksPerSecond % 60); }
    constexpr int32_t Milliseconds() const { return static_cast<int32_t>(ticks_ / TicksPerMillisecond % 1000); }

    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    constexpr TimeSpan Duration() const { return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(ticks_ + other.ticks_); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(ticks_ - other.ticks_); }
    constexpr TimeSpan& operator+=(TimeSpan other)
    {
        ticks_ += other.ticks_;
        return *this;
    }
    constexpr TimeSpan& operator-=(TimeSpan other)
    {
        ticks_ -= other.ticks_;
        return *this;
    }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // The constant form "[-][d.]hh:mm:ss[.fffffff]".
    std::string ToString() const;
    // A .NET custom time-span format: d..dddddddd, h, hh, m, mm, s, ss, f.. and F.. (up to 7), 'quoted' and
    // "quoted" literals, \ escapes and %. Every other character is an error, as it is in .NET. Throws FormatError.
    std::string ToString(std::string_view format) const;

private:
    static TimeSpan FromUnits(double value, int64_t scale);
    int64_t ticks_ = 0;
};

} // namespace engine
