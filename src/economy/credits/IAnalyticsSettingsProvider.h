#pragma once

#include "engine/core/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace QuillGames
{
class IAnalytics;
}

namespace QuillGames::Analytics
{

// Lets a ledger add up the changes of chosen placements and report each total when the provider asks.
class IAnalyticsSettingsProvider
{
public:
    virtual ~IAnalyticsSettingsProvider() = default;
    virtual std::shared_ptr<IAnalytics> Analytics() = 0;
    virtual std::vector<std::string> CumulativeTransactionsPlacements() = 0;
    // Raised by the provider with (credit id, placement) when it wants that pair's total reported.
    virtual engine::Event<const std::string&, const std::string&>& OnLogCumulativeTransaction() = 0;
};

} // namespace QuillGames::Analytics
