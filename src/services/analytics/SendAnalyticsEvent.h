#pragma once

#include "services/analytics/AnalyticsParameter.h"

#include <string>
#include <vector>

namespace QuillGames
{

// Sends an event through the run's registered analytics; nothing where none is registered (tools, tests).
// Main thread only.
void SendAnalyticsEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

} // namespace QuillGames
