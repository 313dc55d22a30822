/*
 * Reports the life of the starter offer (activated, opened, purchased) as analytics events. Each
 * send looks up the analytics service afresh and does nothing without it or without a bundle. The
 * open and purchase events add the time left and the player's progress, and the purchase event
 * also reads the currency amounts from the bundle's rewards.
 */
#include "bundles/starter/StarterBundleAnalytics.h"

#include "balance/GameBalanceManager.h"
#include "bundles/IBundle.h"
#include "bundles/starter/BundleIds.h"
#include "bundles/starter/BundleRewards.h"
#include "economy/game-credits/CreditsNames.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "progression/levels/LevelInfosService.h"
#include "services/analytics/IAnalytics.h"

namespace Cretavale::Bundles
{

using QuillGames::AnalyticsParameter;
using QuillGames::OfferBundles::IBundle;
using QuillGames::OfferBundles::IBundleService;
using ServiceLocator::GameServices;

namespace
{
std::shared_ptr<QuillGames::IAnalytics> Analytics()
{
    return GameServices::GetService<QuillGames::IAnalytics>();
}

// Whole minutes, toward zero.
int MinutesRemaining(const std::shared_ptr<IBundle>& bundle)
{
    // 119 seconds give 1 and 59 give 0, so the last minute is reported as 0; a null bundle gives 0
    // too.
    return bundle ? static_cast<int>(bundle->GetRemainingSecondsToExpire() / 60) : 0;
}
} // namespace

void StarterBundleAnalytics::SendActivatedAnalytics(std::shared_ptr<IBundle> bundle)
{
    if (auto analytics = Analytics(); analytics && bundle)
        analytics->SendEvent(ActivatedEvent, {});
}

void StarterBundleAnalytics::SendOpenAnalytics(std::shared_ptr<IBundle> bundle)
{
    auto analytics = Analytics();
    if (!analytics || !bundle)
        return;
    analytics->SendEvent(OpenEvent, {AnalyticsParameter("time_remaining", MinutesRemaining(bundle)),
                                     AnalyticsParameter("last_expedition_unlocked", LastUnlockedDigsite())});
}

void StarterBundleAnalytics::SendPurchasedAnalytics(std::shared_ptr<IBundle> bundle)
{
    auto analytics = Analytics();
    if (!analytics || !bundle)
        return;
    analytics->SendEvent(PurchasedEvent,
                         {AnalyticsParameter("time_remaining", MinutesRemaining(bundle)),
                          AnalyticsParameter("last_expedition_unlocked", LastUnlockedDigsite()),
                          AnalyticsParameter("hc_source", GetCurrencyRewardedAmount(CreditsNames::HC, bundle)),
                          AnalyticsParameter("sc_source", GetCurrencyRewardedAmount(CreditsNames::SC, bundle))});
}

int StarterBundleAnalytics::GetCurrencyRewardedAmount(const std::string& currencyType, std::shared_ptr<IBundle> bundle)
{
    // The starter bundle as the service holds it; the given one when there is no service.
    if (auto service = GameServices::GetService<IBundleService>())
        if (auto starter = service->GetBundleById(BundleIds::STARTER()))
            bundle = std::move(starter);
    if (!bundle)
        return 0;
    // Rewards of other kinds fail the cast and are passed over. Hard currency given in place of
    // the no-ads reward is an ordinary currency reward by now, so it can be the match found here.
    for (const auto& reward : bundle->Rewards())
        if (auto* currency = dynamic_cast<const BundleRewardCurrency*>(reward.get()))
            if (currency->GetCreditReward().Name == currencyType)
                return currency->GetCreditReward().Amount;
    return 0;
}

int StarterBundleAnalytics::LastUnlockedDigsite()
{
    auto levels = GameServices::GetService<ProgressionTrack::LevelInfosService>();
    if (!levels)
        return 0;
    const int level = SaveManager::experienceSaveData.GetCurrentLevel();
    const int count = static_cast<int>(GameBalanceManager::Digsites().size());
    int last = 0;
    // Stops at the first digsite above the player's level, so unlock levels must not fall as the
    // index grows. With unlock levels 1, 5 and 9 and a player at level 6, digsites 0 and 1 pass, 2
    // breaks the loop, and the result is 1. A first digsite that is still locked also gives 0.
    for (int digsite = 0; digsite < count; ++digsite)
    {
        if (levels->GetDigsiteUnlockLevel(digsite) > level)
            break;
        last = digsite;
    }
    return last;
}

} // namespace Cretavale::Bundles
