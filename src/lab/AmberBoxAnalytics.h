#pragma once

#include <string>

namespace Cretavale::Lab
{

// The event of an analysed amber box, "amber_analyzed": the box's dinosaur, the DNA it gave, the pose parts it gave
// and whether those parts were turned into DNA or currency. Sent by LabBoxAmber::SendAnalyzedAnalyticsEvents.
class AmberBoxAnalytics
{
public:
    static constexpr const char* AnalyzedEvent = "amber_analyzed";
    // Numbers as numbers, the two flags as booleans, the rest as texts.
    static void SendAmberAnalyzedAnalytics(const std::string& dinoName, int dnaRewardedAmount,
                                           const std::string& rewardedSkinId, int rewardedSkinPartsAmount,
                                           const std::string& rewardedPoseId, int rewardedPosePartsAmount,
                                           bool convertedToDna, bool convertedToCurrency);
};

} // namespace Cretavale::Lab
