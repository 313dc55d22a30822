/*
 * Decides when the two visitor offers may be shown and claimed, and pays them. CheckAvailability
 * puts the conditions together and SetAvailable passes a change on to the listeners. StartBoost
 * asks CanClaim again, raises OnBoostTrigger with the amount, pays through the context and then
 * records the time from which the next cooldown runs. Game state and clocks come through the
 * context's functions, which are called without a null test, and CheckAvailability runs inside
 * both constructors, so the context must be filled in beforehand.
 */
#include "museum/visitors/VisitorOffers.h"

#include "ads/policy/AdsManager.h"
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsPlacements.h"
#include "economy/game-credits/CreditsService.h"
#include "economy/trinkets/TrinketService.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "persistent-data/IPersistentData.h"
#include "progression/levels/ExperienceManager.h"
#include "services/analytics/SendAnalyticsEvent.h"
#include "tutorial-gate/ITutorialService.h"

#include <algorithm>

namespace Cretavale::Museum
{

using ServiceLocator::GameServices;

namespace
{
constexpr int64_t TicksPerSecond = 10'000'000;

int64_t EpochSeconds(const engine::DateTime& time)
{
    // Whole seconds, the fraction cut off: 15,999,999 ticks after the epoch give 1.
    return (time.Ticks() - engine::DateTime::UnixEpoch().Ticks()) / TicksPerSecond;
}
} // namespace

int32_t RewardForLevel(const std::vector<int32_t>& perLevel, int level)
{
    // Must come before the clamp, whose upper bound would be 0, below its lower bound of 1.
    if (perLevel.empty())
        return 0;
    // With {10, 20, 30}, level 0 is raised to 1 and gets 10, level 2 gets 20 and level 5 is
    // lowered to 3 and gets 30.
    const int index = std::clamp(level, 1, static_cast<int>(perLevel.size())) - 1;
    return perLevel[static_cast<size_t>(index)];
}

VisitorOfferContext VisitorOfferContext::Game()
{
    VisitorOfferContext context;
    context.onboardingFinished = []
    {
        auto tutorial = GameServices::GetService<ITutorialService>();
        // Without a tutorial service the onboarding counts as finished, so the offers are not held
        // back.
        return !tutorial || tutorial->HasFinishedInitialGuidedOnboarding();
    };
    context.rewardedReachable = []
    {
        // Asked first: an owner of the trinket has the offers even when no advertisement is loaded
        // or the ads manager does not exist.
        auto trinkets = GameServices::GetService<Trinkets::TrinketService>();
        if (trinkets && trinkets->GetHasPurchasedTrinket(Trinkets::TrinketType::CURRENCY))
            return true;
        return AdsManager::HasInstance() && AdsManager::Instance()->HasRewardedAvailable();
    };
    context.playerLevel = [] { return ProgressionTrack::ExperienceManager::Instance()->GetCurrentLevel(); };
    context.grant = [](const char* credit, int32_t amount, const char* placement)
    {
        if (auto credits = GameServices::GetService<CreditsService>())
            credits->AddCredits(credit, amount, placement);
        else
            engine::Log::Error("[VisitorOffers] No credits service: the reward is lost", "visitors");
    };
    context.analytics = [](const std::string& event) { QuillGames::SendAnalyticsEvent(event, {}); };
    context.utcNow = [] { return engine::DateTime::UtcNow(); };
    context.secondsSinceStartup = [] { return engine::Time::realtimeSinceStartup(); };
    return context;
}

// ---- Visitor boost ----

VisitorsBoostService::VisitorsBoostService(std::shared_ptr<QuillGames::Persistence::IPersistentData> data,
                                           VisitorsBoostConfig config, VisitorOfferContext ctx)
    : VisitorsBoostConfigValue(std::move(config)), persistentData(std::move(data)), context(std::move(ctx))
{
    // Read before the check below, which needs the stored start to know whether a cooldown from an
    // earlier run still goes on.
    if (persistentData)
        persistentData->TryGetValue(LastUseKey, lastBoostStart);
    // Nobody can have subscribed yet, so a listener that comes later must read IsAvailable once
    // for itself.
    CheckAvailability();
}

void VisitorsBoostService::SetAvailable(bool available)
{
    if (available == isAvailable)
        return;
    // Set before the event, because listeners read IsAvailable instead of relying on the argument.
    isAvailable = available;
    OnAvailabilityChange.Invoke(available);
}

double VisitorsBoostService::GetRemainingCoolDownTime() const
{
    // Started at 12:00 with an interval of 1800, this gives 1200 at 12:10 and -600 at 12:40. Zero
    // or less means that the cooldown is over.
    const engine::DateTime end = lastBoostStart.AddSeconds(VisitorsBoostConfigValue.IntervalBetweenBoosts);
    return static_cast<double>(end.Ticks() - context.utcNow().Ticks()) / TicksPerSecond;
}

void VisitorsBoostService::CheckAvailability()
{
    // Leaves the present state as it is: nothing is offered or withdrawn while the onboarding
    // runs.
    if (!context.onboardingFinished())
        return;
    // The cooldown is tested first, so the ads are not asked while it lasts.
    SetAvailable(!IsInBoostCooldown() && context.rewardedReachable());
}

int32_t VisitorsBoostService::GetCurrencyRewardForCurrentLevel() const
{
    return RewardForLevel(VisitorsBoostConfigValue.LevelRewardThresholds, context.playerLevel());
}

bool VisitorsBoostService::CanClaim() const
{
    return context.onboardingFinished() && !IsInBoostCooldown();
}

bool VisitorsBoostService::StartBoost()
{
    if (!CanClaim())
    {
        engine::Log::Warning("[VisitorOffers] The visitor boost is not ready: nothing paid", "visitors");
        return false;
    }
    // Raised even if the offer was already unavailable, as it can be after an advertisement was
    // used up. CanClaim still answers true until lastBoostStart is set below, so listeners of the
    // two events here must not start the boost or check availability.
    isAvailable = false;
    OnAvailabilityChange.Invoke(false);
    // Worked out once, so the listeners and the payment get the same amount.
    const int32_t reward = GetCurrencyRewardForCurrentLevel();
    OnBoostTrigger.Invoke(reward);
    context.grant(CreditsNames::SC, reward, CreditsPlacements::VISITOR_BOOST);
    lastBoostStart = context.utcNow();
    if (persistentData)
        persistentData->SetValue(LastUseKey, lastBoostStart);
    waitingForCooldown = true;
    return true;
}

void VisitorsBoostService::Tick()
{
    // After a boost the offer comes back when the cooldown is over, and only with an advertisement to show.
    if (waitingForCooldown && !IsInBoostCooldown())
    {
        // Cleared first, so one cooldown leads to one check from here. If no advertisement is
        // ready then, a later call of CheckAvailability has to bring the offer back.
        waitingForCooldown = false;
        CheckAvailability();
    }
}

// ---- Famous visitor ----

FamousVisitorService::FamousVisitorService(std::shared_ptr<QuillGames::Persistence::IPersistentData> data,
                                           FamousVisitorConfig famousConfig, VisitorOfferContext ctx)
    : persistentData(std::move(data)), config(std::move(famousConfig)), context(std::move(ctx))
{
    // Without a store lastAppearance stays 0, which lies far enough back for no cooldown to run.
    if (persistentData)
        persistentData->TryGetValue(LastUseKey, lastAppearance);
    CheckAvailability();
}

void FamousVisitorService::SetAvailable(bool available)
{
    if (available == isAvailable)
        return;
    isAvailable = available;
    OnAvailabilityChange.Invoke(available);
    // Sent on the change to available, not on repeated checks that find the same state.
    if (available)
        context.analytics("museum_visitor_vip_call");
}

bool FamousVisitorService::IsInCooldown() const
{
    // With a last appearance at second 1000 and an interval of 3600, the cooldown holds up to 4599
    // and is over at 4600.
    return lastAppearance + config.IntervalBetweenAppearances > EpochSeconds(context.utcNow());
}

bool FamousVisitorService::IsNewDay() const
{
    // Reads the stored time, not lastAppearance: ResetCooldown sets the field to 0, and that must
    // not look like a new day and lift the daily cap.
    int64_t stored = 0;
    if (!persistentData || !persistentData->TryGetValue(LastUseKey, stored))
        return true;
    const engine::DateTime now = context.utcNow(), last = engine::DateTime::FromUnixSeconds(stored);
    // The year is compared too, since the same day number comes back a year later.
    return now.Year() != last.Year() || now.DayOfYear() != last.DayOfYear();
}

bool FamousVisitorService::IsUnderMaxDailyAppearances() const
{
    const int32_t count = persistentData ? persistentData->GetValue<int32_t>(DailyAppearancesKey, 0) : 0;
    // The stored count is not cleared at midnight. With a cap of 3 and 3 appearances yesterday,
    // the first test fails but IsNewDay lets the visitor in; the next reward then writes 1.
    return count < config.MaxDailyAppearances || IsNewDay();
}

void FamousVisitorService::CheckAvailability()
{
    if (!context.onboardingFinished())
        return;
    // The delay and the cooldown run out without an event, so this has to be called repeatedly for
    // the offer to appear. With a delay of 180 the offer waits until more than 180 seconds have
    // passed.
    SetAvailable(context.rewardedReachable() && !IsInCooldown() && IsUnderMaxDailyAppearances() &&
                 context.secondsSinceStartup() > config.VisitorAppearDelayFromStartup);
}

int32_t FamousVisitorService::GetHCRewardForCurrentLevel() const
{
    return RewardForLevel(config.HcRewardAmountPerLevel, context.playerLevel());
}

bool FamousVisitorService::CanClaim() const
{
    return context.onboardingFinished() && !IsInCooldown() && IsUnderMaxDailyAppearances() &&
           context.secondsSinceStartup() > config.VisitorAppearDelayFromStartup;
}

bool FamousVisitorService::StartBoost()
{
    if (!CanClaim())
    {
        engine::Log::Warning("[VisitorOffers] The famous visitor is not ready: nothing paid", "visitors");
        return false;
    }
    // The event is raised only if the offer still stood: a check made during the advertisement may
    // already have withdrawn it.
    if (isAvailable)
    {
        isAvailable = false;
        OnAvailabilityChange.Invoke(false);
    }
    const int32_t reward = GetHCRewardForCurrentLevel();
    OnBoostTrigger.Invoke(reward);
    context.grant(CreditsNames::HC, reward, CreditsPlacements::FAMOUS_VISITOR);
    context.analytics("museum_visitor_vip_use");
    if (persistentData)
    {
        // Must run before LastUseKey is written below, or IsNewDay would answer false and
        // yesterday's count would go on. After 3 yesterday, today's first reward stores 1 and the
        // second stores 2.
        const int32_t count =
            IsNewDay() ? 1 : persistentData->GetValue<int32_t>(DailyAppearancesKey, 0) + 1;
        persistentData->SetValue(DailyAppearancesKey, count);
    }
    lastAppearance = EpochSeconds(context.utcNow());
    if (persistentData)
        persistentData->SetValue(LastUseKey, lastAppearance);
    return true;
}

VisitorOfferButtons ChooseVisitorOfferButtons(bool famousAvailable, bool boostAvailable)
{
    // The two are never shown together: with both available the result is {true, false}.
    return {famousAvailable, boostAvailable && !famousAvailable};
}

} // namespace Cretavale::Museum
