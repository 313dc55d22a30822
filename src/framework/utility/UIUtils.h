#pragma once

#include "engine/time/DateTime.h"

#include <string>

namespace Cretavale::Utility::UI
{

class UIUtils
{
public:
    // "1:02:05" or "1h02m05s"; the hours part only when above 0. Days are not shown.
    static std::string DynamicHMS(engine::TimeSpan timeSpan, bool initials);
    // The time-of-day components of a date counted from the zero date.
    static std::string DynamicHMS(engine::DateTime dateTime, bool initials);
};

} // namespace Cretavale::Utility::UI
