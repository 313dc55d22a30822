#pragma once

#include "engine/time/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

enum class DateTimeKind
{
    Unspecified = 0,
    Utc = 1,
    Local = 2
};

enum class DayOfWeek
{
    Sunday,
    Monday,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday
};

// A .NET-compatible date and time: 100-nanosecond ticks since 0001-01-01 00:00:00 and a kind. Stored records
// keep these ticks, so the arithmetic follows .NET exactly: comparisons and differences ignore the kind, and
// local time is the machine's time zone (TZ).
class DateTime
{
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Throws std::out_of_range outside MinValue..MaxValue.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Throws std::out_of_range for a date or time that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }

    // The wall clock, from the engine's injectable system clock.
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today() { return Now().Date(); }

    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    // Seconds since 1970-01-01 UTC, as UTC (the tick fraction is kept when given ticks).
    static DateTime FromUnixSeconds(int64_t seconds);

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // Unspecified counts as local for ToUniversalTime and as UTC for ToLocalTime, as in .NET. Results are
    // clamped to MinValue..MaxValue.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // The Add forms throw std::out_of_range when the result leaves the range.
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const { return AddMilliseconds(value * 1000.0); }
    DateTime AddMinutes(double value) const { return AddMilliseconds(value * 60'000.0); }
    DateTime AddHours(double value) const { return AddMilliseconds(value * 3'600'000.0); }
    DateTime AddDays(double value) const { return AddMilliseconds(value * 86'400'000.0); }
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return AddTicks(-span.Ticks()); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    // Invariant "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    // A custom format (yyyy yy MM M dd d HH H hh h mm m ss s f.. F.. tt K zzz, quoted literals, \ escapes, %;
    // every other character is copied) or a standard one: "o" (round trip), "s" (sortable), "u".
    std::string ToString(std::string_view format) const;

    // Exact parse under a custom format of the tokens above (digits fixed as in .NET: "yyyy" four, "MM" two,
    // "M" one or two). Characters outside the tokens must match literally. A "K" token sets the kind from the
    // text ("Z": UTC; an offset: converted to local; none: unspecified).
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format,
                                                 DateTimeKind kind = DateTimeKind::Unspecified);
    // Throws FormatError.
    static DateTime ParseExact(std::string_view text, std::string_view format,
                               DateTimeKind kind = DateTimeKind::Unspecified);
    // ISO 8601 round-trip text: "yyyy-MM-ddTHH:mm:ss[.fffffff][Z|+hh:mm]".
    static std::optional<DateTime> TryParseRoundTrip(std::string_view text);

private:
    constexpr DateTime(int64_t ticks, DateTimeKind kind, int) : ticks_(ticks), kind_(kind) {}
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

namespace TimeZone
{
// The machine time zone's offset from UTC at a UTC instant (seconds since 1970).
int64_t UtcOffsetSecondsAt(int64_t utcUnixSeconds);
// The UTC instant of a local wall time given as seconds since 1970 of that wall time read as UTC.
int64_t LocalToUtcSeconds(int64_t localWallSeconds);
} // namespace TimeZone

} // namespace engine
