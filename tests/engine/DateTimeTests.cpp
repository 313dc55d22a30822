/*
 * Pins the calendar, formatting, parsing and time-zone behaviour of DateTime and TimeSpan to exact
 * values. Both count ticks of 100 nanoseconds, and a DateTime counts them from 0001-01-01, so
 * fields, text and zone conversions can be judged against the same number. Tests that convert
 * between local time and UTC set a ScopedTimeZone first, because the result would otherwise depend
 * on the machine. Date arithmetic that leaves the range throws, while zone conversion and the
 * TimeSpan factories tested here clamp to the nearest end.
 */
#include "engine/time/DateTime.h"
#include "support/ScopedTimeZone.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

TEST(DateTime, TicksMatchDotNet)
{
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621355968000000000);
    EXPECT_EQ(DateTime(2024, 3, 5, 10, 20, 30).Ticks(), 638452308300000000);
    // The constructor stops at milliseconds, each 10,000 ticks long, so the last tick lies 9,999
    // after the start of the last millisecond.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9999, DateTime::MaxTicks);
    EXPECT_EQ(DateTime::MinValue().Ticks(), 0);
    EXPECT_EQ(DateTime(2000, 2, 29).DayOfWeek(), engine::DayOfWeek::Tuesday);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
}

TEST(DateTime, FieldsRoundTripThroughTicks)
{
    struct Case
    {
        int y, mo, d, h, mi, s, ms;
    };
    // 1600 has a leap day because it divides by 400; 2100 has none, so there 1 March directly
    // follows 28 February. The 1969 row lies before the Unix epoch, and the first and last rows
    // sit at the ends of the range.
    for (Case c : {Case{1, 1, 1, 0, 0, 0, 0}, Case{1600, 2, 29, 23, 59, 59, 999}, Case{1969, 12, 31, 12, 0, 1, 5},
                   Case{2100, 3, 1, 0, 0, 0, 0}, Case{9999, 12, 31, 23, 59, 59, 999}})
    {
        DateTime value(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        DateTime back(value.Ticks());
        EXPECT_EQ(back.Year(), c.y);
        EXPECT_EQ(back.Month(), c.mo);
        EXPECT_EQ(back.Day(), c.d);
        EXPECT_EQ(back.Hour(), c.h);
        EXPECT_EQ(back.Minute(), c.mi);
        EXPECT_EQ(back.Second(), c.s);
        EXPECT_EQ(back.Millisecond(), c.ms);
    }
}

TEST(DateTime, InvalidDatesAndOverflowThrow)
{
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
}

TEST(DateTime, AddMonthsClampsTheDay)
{
    // 31 January plus one month lands on 29 February, the last day that month has in 2024, and the
    // time of day is kept.
    EXPECT_EQ(DateTime(2024, 1, 31, 5, 0, 0).AddMonths(1), DateTime(2024, 2, 29, 5, 0, 0));
    EXPECT_EQ(DateTime(2024, 3, 15).AddMonths(-3), DateTime(2023, 12, 15));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
}

TEST(DateTime, CustomFormats)
{
    DateTime value(2024, 3, 5, 14, 7, 9, 120, DateTimeKind::Utc);
    EXPECT_EQ(value.ToString("yyyy-MM-dd HH:mm:ss"), "2024-03-05 14:07:09");
    EXPECT_EQ(value.ToString("o"), "2024-03-05T14:07:09.1200000Z");
    // F drops trailing zeros, so 120 ms prints as .12. When no digit is left, as in the next
    // check, the decimal point goes too.
    EXPECT_EQ(value.ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK"), "2024-03-05T14:07:09.12Z");
    EXPECT_EQ(value.AddMilliseconds(-120).ToString("HH:mm:ss.FFFFFFF"), "14:07:09");
    EXPECT_EQ(value.ToString("h:m:s tt"), "2:7:9 PM");
    EXPECT_EQ(value.ToString(), "03/05/2024 14:07:09");
    // K prints nothing for an unspecified kind, where UTC gave a Z above.
    EXPECT_EQ(DateTime::SpecifyKind(value, DateTimeKind::Unspecified).ToString("yyyyK"), "2024");
}

TEST(DateTime, ParseExactServerPattern)
{
    auto value = DateTime::TryParseExact("2024-03-05T10:20:30Z", "yyyy-MM-ddTHH:mm:ssZ");
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, DateTime(2024, 3, 5, 10, 20, 30));
    // Matching is strict: a missing Z, a one-digit month, a day the month lacks, hour 24 and stray
    // characters at either end are refused, not repaired.
    for (const char* bad :
         {"2024-03-05T10:20:30", "2024-03-05 10:20:30Z", "2024-3-05T10:20:30Z", "2024-02-30T10:20:30Z",
          "2024-03-05T24:00:00Z", " 2024-03-05T10:20:30Z", "2024-03-05T10:20:30Zx", ""})
        EXPECT_FALSE(DateTime::TryParseExact(bad, "yyyy-MM-ddTHH:mm:ssZ")) << bad;
    EXPECT_THROW(DateTime::ParseExact("x", "yyyy"), engine::FormatError);
}

TEST(DateTime, RoundTripTextKeepsKindAndTicks)
{
    // POSIX zone strings count westward, so CET-1 is one hour ahead of UTC. On 5 March summer time
    // has not begun, hence the +01:00 below.
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // These ticks are 10:20:30 plus 1,234,567, so all seven fraction digits must survive the trip.
    DateTime utc(638452308301234567, DateTimeKind::Utc);
    auto back = DateTime::TryParseRoundTrip(utc.ToString("o"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ticks(), utc.Ticks());
    EXPECT_EQ(back->Kind(), DateTimeKind::Utc);

    DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.ToString("o"), "2024-03-05T11:20:30.1234567+01:00");
    back = DateTime::TryParseRoundTrip(local.ToString("o"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Kind(), DateTimeKind::Local);
    EXPECT_EQ(back->Ticks(), local.Ticks());

    back = DateTime::TryParseRoundTrip("2024-03-05T10:20:30");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Kind(), DateTimeKind::Unspecified);
    EXPECT_FALSE(DateTime::TryParseRoundTrip("2024-03-05T10:20:30+25:00"));
}

TEST(DateTime, LocalConversionFollowsTheZoneAndDaylightSaving)
{
    struct Case
    {
        const char* zone;
        DateTime utc;
        int localHour;
    };
    // July gives 10 instead of 9 because M3.5.0 starts summer time on the last Sunday of March.
    // The last row is 13:30 local, of which the hour alone is compared.
    const Case cases[] = {
        {"UTC0", DateTime(2024, 1, 15, 8, 0, 0, 0, DateTimeKind::Utc), 8},
        {"CET-1CEST,M3.5.0,M10.5.0/3", DateTime(2024, 1, 15, 8, 0, 0, 0, DateTimeKind::Utc), 9},
        {"CET-1CEST,M3.5.0,M10.5.0/3", DateTime(2024, 7, 15, 8, 0, 0, 0, DateTimeKind::Utc), 10},
        {"EST5EDT,M3.2.0,M11.1.0", DateTime(2024, 1, 15, 8, 0, 0, 0, DateTimeKind::Utc), 3},
        {"<+0530>-5:30", DateTime(2024, 1, 15, 8, 0, 0, 0, DateTimeKind::Utc), 13},
    };
    for (const auto& c : cases)
    {
        ScopedTimeZone zone(c.zone);
        DateTime local = c.utc.ToLocalTime();
        EXPECT_EQ(local.Kind(), DateTimeKind::Local);
        EXPECT_EQ(local.Hour(), c.localHour) << c.zone;
        EXPECT_EQ(local.ToUniversalTime(), c.utc) << c.zone;
        EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
        // An unspecified value counts as local on the way to UTC.
        EXPECT_EQ(DateTime::SpecifyKind(local, DateTimeKind::Unspecified).ToUniversalTime(), c.utc) << c.zone;
    }
}

TEST(DateTime, ConversionClampsAtTheEnds)
{
    // With local time three hours ahead, the earliest local value would fall before tick 0 and the
    // latest UTC value past MaxTicks; both stay at the limit instead of throwing.
    ScopedTimeZone zone("<+03>-3");
    EXPECT_EQ(DateTime::SpecifyKind(DateTime::MinValue(), DateTimeKind::Local).ToUniversalTime().Ticks(), 0);
    EXPECT_EQ(DateTime(DateTime::MaxTicks, DateTimeKind::Utc).ToLocalTime().Ticks(), DateTime::MaxTicks);
}

TEST(TimeSpan, ComponentsAndTotals)
{
    TimeSpan span(1, 1, 1, 1, 500);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 1);
    EXPECT_EQ(span.Minutes(), 1);
    EXPECT_EQ(span.Seconds(), 1);
    EXPECT_EQ(span.Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 90061.5);
    EXPECT_EQ(TimeSpan::FromSeconds(-0.5).Ticks(), -5'000'000);
    EXPECT_EQ(TimeSpan::FromSeconds(1e300), TimeSpan::MaxValue());
    // At ten million ticks a second this product would overflow 64 bits, so it saturates.
    EXPECT_EQ(TimeSpan::FromWholeSeconds(INT64_MAX), TimeSpan::MaxValue());
    EXPECT_EQ((-span).Seconds(), -1);
}

TEST(TimeSpan, ConstantAndCustomFormats)
{
    struct Case
    {
        TimeSpan span;
        const char* format;
        const char* text;
    };
    // h prints the hours component, not total hours, so one day and one hour gives 1h. Custom
    // formats also drop the sign: minus 5:06 prints as 05:06.
    const Case cases[] = {
        {TimeSpan(1, 2, 5), "h'h 'm'm 's's'", "1h 2m 5s"},
        {TimeSpan(1, 1, 1, 1), "h'h 'm'm 's's'", "1h 1m 1s"},
        {TimeSpan(2, 3, 4, 5), "d\\.hh\\:mm\\:ss", "2.03:04:05"},
        {TimeSpan(0, 0, 0, 7, 250), "%s", "7"},
        {TimeSpan(0, 0, 0, 7, 250), "ss\\.fff", "07.250"},
        {TimeSpan(0, 0, 0, 7, 250), "ss\\.FFF", "07.25"},
        {TimeSpan(-TimeSpan(0, 5, 6).Ticks()), "mm\\:ss", "05:06"},
        {TimeSpan(0, 5, 6), "\"m:\"mm", "m:05"},
        {TimeSpan(3, 4, 5), "c", "03:04:05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.span.ToString(c.format), c.text) << c.format;
    EXPECT_EQ(TimeSpan(1, 2, 3, 4, 5).ToString(), "1.02:03:04.0050000");
    EXPECT_EQ((-TimeSpan(0, 0, 30)).ToString(), "-00:00:30");
    // Literals such as the colon need an escape or quotes, and a lone h is refused because a
    // single custom specifier needs a leading %, as in "%s" above.
    for (const char* bad : {"hh:mm", "hhh", "'open", "h", "x", "\\"})
        EXPECT_THROW(TimeSpan(1, 2, 3).ToString(bad), engine::FormatError) << bad;
}
