/*
 * Turns a number of seconds into display text, using format strings read from JSON. Both
 * formatters go through FormatSpan, which logs a format error and falls back to the default text.
 */
#include "framework/epoch-time/TimeSpanFormatter.h"

#include "engine/log/Log.h"
#include "framework/epoch-time/Epoch.h"

#include <nlohmann/json.hpp>

namespace QuillGames::EpochTime
{
namespace
{
// A format from content that does not parse shows the plain span rather than failing the screen.
std::string FormatSpan(int64_t epochSpan, const std::string& format)
{
    engine::TimeSpan span = Epoch::ToSpan(epochSpan);
    try
    {
        return span.ToString(format);
    }
    catch (const engine::FormatError& error)
    {
        engine::Log::Error("Invalid time span format \"" + format + "\": " + error.what(), "EpochTime");
        return span.ToString();
    }
}
} // namespace

std::string TimeSpanSimpleFormatter::GetDisplayTime(int64_t epochSpan) const
{
    return FormatSpan(epochSpan, timeDisplayFormat);
}

std::string TimeSpanDynamicDurationFormatter::GetDisplayTime(int64_t epochSpan) const
{
    if (formats.empty())
    {
        engine::Log::Error("TimeSpanDynamicDurationFormatter has no formats", "EpochTime");
        return Epoch::ToSpan(epochSpan).ToString();
    }
    // Entries are tried in list order without sorting, so their thresholds must ascend. With
    // minEpoch 60 and 3600, a span of 59 takes the first format, 60 takes the second because the
    // comparison is strict, and 4000 passes both and takes the last.
    for (const auto& entry : formats)
    {
        if (entry.minEpoch > epochSpan)
            return FormatSpan(epochSpan, entry.format);
    }
    return FormatSpan(epochSpan, formats.back().format);
}

void from_json(const nlohmann::json& json, TimeSpanSimpleFormatter& value)
{
    // The current value serves as the default, so an absent key keeps the built-in format.
    value.timeDisplayFormat = json.value("timeDisplayFormat", value.timeDisplayFormat);
}

void from_json(const nlohmann::json& json, ThresholdFormat& value)
{
    // An absent minEpoch becomes 0, which only a negative span falls below; such an entry is
    // otherwise reached just by being last.
    value.minEpoch = json.value("minEpoch", 0);
    value.format = json.value("format", std::string());
}

void from_json(const nlohmann::json& json, TimeSpanDynamicDurationFormatter& value)
{
    value.formats = json.value("formats", std::vector<ThresholdFormat>{});
}

} // namespace QuillGames::EpochTime
