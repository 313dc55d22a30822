#pragma once

namespace Cretavale::AmberSystem
{

// The dig's amber events. The lab box sends the analysed amber's event ("amber_analyzed", lab/AmberBoxAnalytics.h).
class AmberAnalytics
{
public:
    static void SendAmberAvailableAnalytics(int fossilAmount, int amberAmount);
    static void SendAmberFoundAnalytics(int fossilsRemaining, int energyRemaining, bool usedMoreEnergy);
};

} // namespace Cretavale::AmberSystem
