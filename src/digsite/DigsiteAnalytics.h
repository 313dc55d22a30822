#pragma once

namespace Cretavale::Digsite
{

// The digsite's generation events.
class DigsiteAnalytics
{
public:
    // "amber_available": "bones_qty", "amber_qty"; sent when a generated digsite holds amber.
    static void SendAmberAvailableAnalytics(int fossilAmount, int amberAmount);
};

} // namespace Cretavale::Digsite
