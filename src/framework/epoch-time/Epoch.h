#pragma once

#include "engine/time/DateTime.h"

#include <cstdint>

namespace QuillGames::EpochTime
{

// Persisted times are whole seconds since 1970-01-01 00:00:00 UTC.
class Epoch
{
public:
    static constexpr int64_t Minute() { return 60; }
    static constexpr int64_t Hour() { return 3600; }
    static constexpr int64_t Day() { return 86400; }
    static constexpr int64_t Week() { return 604800; }
    static engine::DateTime EpochStart() { return engine::DateTime::UnixEpoch(); }

    // The current UTC second, truncated toward zero.
    static int64_t Now();
    // A span of whole seconds; the full 64-bit range is kept (clamped at the span's own limits).
    static engine::TimeSpan ToSpan(int64_t epochSpan);
    static engine::DateTime ToDateTimeUtc(int64_t epoch);
    // UTC dates are used as they are; local and unspecified ones are converted from local time first.
    static int64_t ToEpoch(engine::DateTime dateTime);
};

} // namespace QuillGames::EpochTime
