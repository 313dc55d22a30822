/*
 * Reports an analysed amber box as a single analytics event. The box first reduces its list of
 * rewards to one set of values, then looks up its dinosaur's name, and passes both on to be sent
 * as named parameters. Rewards and box are only read, and nothing is kept between calls.
 */
#include "lab/AmberBoxAnalytics.h"

#include "collection/catalogue/DinossaurFossilManager.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "lab/AmberRewardSummary.h"
#include "lab/LabBoxes.h"
#include "services/analytics/SendAnalyticsEvent.h"

namespace Cretavale::Lab
{

using QuillGames::AnalyticsParameter;

// The skin and pose arguments have the same types, as do the two flags, so a swapped pair compiles
// and lands under the wrong parameter name.
void AmberBoxAnalytics::SendAmberAnalyzedAnalytics(const std::string& dinoName, int dnaRewardedAmount,
                                                   const std::string& rewardedSkinId, int rewardedSkinPartsAmount,
                                                   const std::string& rewardedPoseId, int rewardedPosePartsAmount,
                                                   bool convertedToDna, bool convertedToCurrency)
{
    QuillGames::SendAnalyticsEvent(
        AnalyzedEvent,
        {AnalyticsParameter("dino_name", dinoName), AnalyticsParameter("dna_qty", dnaRewardedAmount),
         AnalyticsParameter("skin_id", rewardedSkinId), AnalyticsParameter("skin_qty", rewardedSkinPartsAmount),
         AnalyticsParameter("pose_id", rewardedPoseId), AnalyticsParameter("pose_qty", rewardedPosePartsAmount),
         AnalyticsParameter("converted_to_dna", convertedToDna),
         AnalyticsParameter("converted_to_currency", convertedToCurrency)});
}

void LabBoxAmber::SendAnalyzedAnalyticsEvents(const std::vector<const IAmberRewardSummary*>& rewards) const
{
    // The last DNA reward and the last pose reward of the list are the ones reported; skins are never an amber's.
    int dnaRewardedAmount = 0;
    // Stays "N/A" with a quantity of 0 when the list holds no pose reward. An empty list still
    // sends the event, with these starting values.
    std::string rewardedPoseId = "N/A";
    int rewardedPosePartsAmount = 0;
    bool convertedToDna = false;
    bool convertedToCurrency = false;
    for (const IAmberRewardSummary* reward : rewards)
    {
        // Null entries are skipped, so the list may have gaps.
        if (!reward)
            continue;
        if (reward->Kind() == AmberRewardKind::DNA)
            dnaRewardedAmount = reward->Amount();
        else if (reward->Kind() == AmberRewardKind::COSMETIC_PARTS)
        {
            rewardedPoseId = reward->PoseId();
            rewardedPosePartsAmount = reward->Amount();
            // Kind tells what was drawn, RewardToApply what is given. For 5 pose parts given as 20
            // DNA, the event has pose_qty 5 and converted_to_dna true, and the 20 is not added to
            // dna_qty. Parts given as themselves set neither flag.
            const AmberRewardKind given = reward->RewardToApply().Kind();
            if (given == AmberRewardKind::DNA)
                convertedToDna = true;
            else if (given == AmberRewardKind::CURRENCY)
                convertedToCurrency = true;
        }
    }

    std::string dinoName;
    auto manager = ServiceLocator::GameServices::GetService<Catalogue::DinossaurFossilManager>();
    // A missing catalogue service and an unknown dinosaur end the same way: a warning is logged
    // and the event still goes out, with an empty name.
    if (auto config = manager ? manager->FindDino(DinoId()) : nullptr)
        dinoName = config->dinossaurName;
    else
        engine::Log::Warning("The amber box " + std::to_string(Id()) + " has no dinosaur in the catalogue (id " +
                                 std::to_string(DinoId()) + "); its analysed event names none",
                             "lab");
    AmberBoxAnalytics::SendAmberAnalyzedAnalytics(dinoName, dnaRewardedAmount, "N/A", 0, rewardedPoseId,
                                                  rewardedPosePartsAmount, convertedToDna, convertedToCurrency);
}

} // namespace Cretavale::Lab
