/*
 * Checks the conversions between dates, epoch seconds and spans, and the text made from spans. The
 * conversion and DynamicHMS tables run once per time zone, because local and unspecified dates
 * depend on the device offset. The formatter tests use plain second counts and need no zone, and
 * the last of them captures the log to see how bad formats are reported.
 */
#include "engine/log/Log.h"
#include "framework/epoch-time/Epoch.h"
#include "framework/epoch-time/TimeSpanFormatter.h"
#include "framework/utility/UIUtils.h"
#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Cretavale::Utility::UI::UIUtils;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using QuillGames::EpochTime::Epoch;

namespace
{
// Every table runs under a zone east and a zone west of UTC, both with daylight saving.
class EpochInZone : public ::testing::TestWithParam<const char*>
{
protected:
    // Built from the parameter when the fixture is constructed, so the zone is in place before a
    // test body converts its first date, and it lasts as long as the fixture.
    ScopedTimeZone zone{GetParam()};
};
} // namespace

TEST_P(EpochInZone, ConversionsTable)
{
    struct Case
    {
        DateTime date;
        int64_t epoch;
    };
    // Fractions of a second are cut toward zero, not floored: 1.999 s gives 1, and half a second
    // before the epoch gives 0 rather than -1.
    const Case cases[] = {
        {DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc), 0},
        {DateTime(1970, 1, 1, 0, 0, 1, 0, DateTimeKind::Utc), 1},
        {DateTime(2024, 3, 5, 10, 20, 30, 0, DateTimeKind::Utc), 1709634030},
        {DateTime(1969, 12, 31, 23, 59, 0, 0, DateTimeKind::Utc), -60},
        {DateTime(1970, 1, 1, 0, 0, 1, 999, DateTimeKind::Utc), 1},
        {DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc), 0},
        {DateTime(1, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc), -62135596800},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Epoch::ToEpoch(c.date), c.epoch) << c.date.ToString("o");
        // Local and unspecified forms of the same instant give the same second.
        if (c.date.Year() > 1)
        {
            // Year 1 is left out because shifting the smallest date to a zone west of UTC would
            // fall before the representable range.
            EXPECT_EQ(Epoch::ToEpoch(c.date.ToLocalTime()), c.epoch) << c.date.ToString("o");
        }
    }
    for (int64_t x : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{1709634030}, int64_t{4102444800}})
    {
        EXPECT_EQ(Epoch::ToEpoch(Epoch::ToDateTimeUtc(x)), x);
        EXPECT_EQ(Epoch::ToDateTimeUtc(x).Kind(), DateTimeKind::Utc);
    }
    EXPECT_EQ(Epoch::ToSpan(90), TimeSpan(0, 1, 30));
    // 3 << 32 is 12884901888 seconds, which fails if the count passes through a 32-bit integer on
    // the way.
    EXPECT_EQ(Epoch::ToSpan(int64_t{3} << 32).TotalSeconds(), double(int64_t{3} << 32));
    EXPECT_EQ(Epoch::Minute(), 60);
    EXPECT_EQ(Epoch::Hour(), 3600);
    EXPECT_EQ(Epoch::Day(), 86400);
    EXPECT_EQ(Epoch::Week(), 604800);
    EXPECT_EQ(Epoch::EpochStart().Kind(), DateTimeKind::Utc);
}

TEST_P(EpochInZone, LocalDateUsesTheDeviceOffset)
{
    DateTime utc(2024, 6, 10, 8, 0, 0, 0, DateTimeKind::Utc);
    DateTime local = utc.ToLocalTime();
    // In June the offsets are +2 and -7 hours, so the wall time becomes 10:00 or 01:00. Both stay
    // on 10 June, which is why adjusting only the hour is enough.
    int64_t offsetHours = (local - utc).Ticks() / TimeSpan::TicksPerHour;
    DateTime wall(2024, 6, 10, static_cast<int>(8 + offsetHours), 0, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(Epoch::ToEpoch(wall), Epoch::ToEpoch(utc));
    // A date of unspecified kind is read as local time, so it must give the same second as the
    // local one.
    EXPECT_EQ(Epoch::ToEpoch(DateTime::SpecifyKind(wall, DateTimeKind::Unspecified)), Epoch::ToEpoch(utc));
}

TEST_P(EpochInZone, DynamicHmsTable)
{
    struct Case
    {
        TimeSpan span;
        const char* plain;
        const char* initials;
    };
    // Hours appear only when they are not zero, and whole days are dropped: 25 hours prints as
    // 1:00:00.
    const Case cases[] = {
        {TimeSpan(1, 2, 5), "1:02:05", "1h02m05s"},
        {TimeSpan(0, 7, 9), "07:09", "07m09s"},
        {TimeSpan(0, 0, 0), "00:00", "00m00s"},
        {TimeSpan(25, 0, 0), "1:00:00", "1h00m00s"},
        {TimeSpan(0, 59, 59), "59:59", "59m59s"},
        {TimeSpan(1, 0, 0), "1:00:00", "1h00m00s"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(UIUtils::DynamicHMS(c.span, false), c.plain);
        EXPECT_EQ(UIUtils::DynamicHMS(c.span, true), c.initials);
        if (c.span < TimeSpan(24, 0, 0))
        {
            // Added to the smallest date, a span below one day becomes its time of day, so the
            // date overload must print the same text.
            DateTime fromZero = DateTime::MinValue() + c.span;
            EXPECT_EQ(UIUtils::DynamicHMS(fromZero, false), c.plain);
            EXPECT_EQ(UIUtils::DynamicHMS(fromZero, true), c.initials);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, EpochInZone,
                         ::testing::Values("CET-1CEST,M3.5.0,M10.5.0/3", "PST8PDT,M3.2.0,M11.1.0"));

TEST(TimeSpanFormatters, SimpleFormatterDropsDays)
{
    QuillGames::EpochTime::TimeSpanSimpleFormatter formatter;
    EXPECT_EQ(formatter.GetDisplayTime(3725), "1h 2m 5s");
    EXPECT_EQ(formatter.GetDisplayTime(86400 + 3661), "1h 1m 1s");
}

TEST(TimeSpanFormatters, DynamicFormatterThresholdsAreExclusiveUpperBounds)
{
    auto formatter = nlohmann::json::parse(R"({"formats": [
        {"minEpoch": 60, "format": "s's'"},
        {"minEpoch": 3600, "format": "m'm 's's'"},
        {"minEpoch": 86400, "format": "h'h 'm'm'"}]})")
                         .get<QuillGames::EpochTime::TimeSpanDynamicDurationFormatter>();
    // A value uses the first format whose minEpoch is greater than it, so 59 takes the seconds
    // format while 60 already moves on to minutes.
    EXPECT_EQ(formatter.GetDisplayTime(59), "59s");
    EXPECT_EQ(formatter.GetDisplayTime(60), "1m 0s");
    EXPECT_EQ(formatter.GetDisplayTime(3599), "59m 59s");
    // Past the last threshold the last format still applies, and the day is dropped: 7260 s
    // remain, which is 2h 1m.
    EXPECT_EQ(formatter.GetDisplayTime(86400 + 7260), "2h 1m");
}

TEST(TimeSpanFormatters, BadContentLogsAndFallsBack)
{
    engine::ScopedLogCapture log;
    QuillGames::EpochTime::TimeSpanSimpleFormatter simple;
    // The colon is not quoted, so this is no valid custom span format and the standard hh:mm:ss
    // text is returned instead.
    simple.timeDisplayFormat = "hh:mm";
    EXPECT_EQ(simple.GetDisplayTime(3725), "01:02:05");
    QuillGames::EpochTime::TimeSpanDynamicDurationFormatter empty;
    EXPECT_EQ(empty.GetDisplayTime(5), "00:00:05");
    EXPECT_EQ(log.Count("", engine::LogLevel::Error), 2u);
}
