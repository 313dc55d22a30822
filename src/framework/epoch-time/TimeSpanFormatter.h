#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace QuillGames::EpochTime
{

// A configuration asset that turns a span of seconds into display text.
class TimeSpanFormatter
{
public:
    virtual ~TimeSpanFormatter() = default;
    virtual std::string GetDisplayTime(int64_t epochSpan) const = 0;
};

// One custom time-span format. Only the hours component is shown by the default, so days are dropped.
class TimeSpanSimpleFormatter final : public TimeSpanFormatter
{
public:
    std::string timeDisplayFormat = "h'h 'm'm 's's'";

    std::string GetDisplayTime(int64_t epochSpan) const override;
};

struct ThresholdFormat
{
    int32_t minEpoch = 0;
    std::string format;
};

// Picks the first format whose minEpoch lies above the span (an exclusive upper bound); the last one otherwise.
class TimeSpanDynamicDurationFormatter final : public TimeSpanFormatter
{
public:
    std::vector<ThresholdFormat> formats;

    std::string GetDisplayTime(int64_t epochSpan) const override;
};

void from_json(const nlohmann::json& json, TimeSpanSimpleFormatter& value);
void from_json(const nlohmann::json& json, ThresholdFormat& value);
void from_json(const nlohmann::json& json, TimeSpanDynamicDurationFormatter& value);

} // namespace QuillGames::EpochTime
