#pragma once

#include <string>

namespace Cretavale::AmberSystem
{

class AmberAnalytics
{
public:
    static void SendAmberAvailableAnalytics(int fossilAmount, int amberAmount);
    static void SendAmberFoundAnalytics(int fossilsRemaining, int energyRemaining, bool usedMoreEnergy);
    static void SendAmberAnalyzedAnalytics(const std::string& dinoName, int dnaRewardedAmount,
                                           const std::string& rewardedSkinId, int rewardedSkinPartsAmount,
                                           const std::string& rewardedPoseId, int rewardedPosePartsAmount,
                                           bool convertedToDna, bool convertedToCurrency);
};

} // namespace Cretavale::AmberSystem
