/*
 * Converts date-and-time values to the text kept in the database and back.
 */
#include "database/SQLValue.h"

namespace QuillGames::Database
{

std::string FormatDateTime(engine::DateTime time)
{
    // Only Local times are shifted; an Unspecified one is written unchanged, as if it were UTC
    // already.
    if (time.Kind() == engine::DateTimeKind::Local)
        time = time.ToUniversalTime();
    return time.ToString("yyyy'-'MM'-'dd' 'HH':'mm':'ss");
}

engine::DateTime ParseDateTime(std::string_view text)
{
    for (const char* format : {"yyyy'-'MM'-'dd' 'HH':'mm':'ss", "yyyy'-'MM'-'dd' 'HH':'mm':'ss.FFFFFFF",
                               "yyyy'-'MM'-'dd'T'HH':'mm':'ss", "yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFF"})
    {
        // The first layout that matches wins, so "2024-05-01T10:00:00" is taken at the third.
        if (auto value = engine::DateTime::TryParseExact(text, format, engine::DateTimeKind::Utc))
            return engine::DateTime::SpecifyKind(*value, engine::DateTimeKind::Utc);
    }
    return engine::DateTime();
}

} // namespace QuillGames::Database
