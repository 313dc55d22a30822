/*
 * Hands out a bundle's contents by passing each reward to the game service that keeps it, looked
 * up at the moment of giving. When the credits service or the lab is missing, the reward is logged
 * and dropped, with no retry here. The no-ads grant goes to two places, so the restore function
 * can repair the second from the first.
 */
#include "bundles/starter/BundleRewards.h"

#include "economy/game-credits/CreditsPlacements.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "lab/LabService.h"
#include "lab/ScientistsAnalytics.h"
#include "legacy-save/SaveManager.h"
#include "persistent-data/IPersistentData.h"

namespace Cretavale::Bundles
{

using ServiceLocator::GameServices;

namespace
{
constexpr const char* Channel = "QLOfferBundles";
}

void BundleRewardCurrency::Give()
{
    auto credits = GameServices::GetService<CreditsService>();
    if (!credits)
    {
        engine::Log::Error("The bundle's " + reward_.Name + " was not given: there is no credits service", Channel);
        return;
    }
    credits->AddCredits(reward_.Name, reward_.Amount, CreditsPlacements::BUNDLE);
}

void BundleRewardMaxScientists::Give()
{
    auto lab = GameServices::GetService<Lab::LabService>();
    if (!lab)
    {
        engine::Log::Error("The bundle's scientists were not given: there is no lab", Channel);
        return;
    }
    lab->IncreasePurchasedScientists(increaseAmount_, CreditsPlacements::BUNDLE);
    // Reached only after the lab was found, so a run without one sends no event.
    Lab::ScientistsAnalytics::SendScientistsPurchasedEvent(CreditsPlacements::BUNDLE, increaseAmount_);
}

void BundleRewardNoAds::Give()
{
    // The key-value store first: it is written whatever the tutorial holds back.
    if (auto store = GameServices::GetService<QuillGames::Persistence::IPersistentData>())
        store->SetValue(GrantKey, true);
    else
        engine::Log::Warning("The no-ads grant is not kept in the key-value store: there is none", Channel);
    // Runs with or without the store, so the flag is set for this session either way.
    SaveManager::userInfoSaveData.SetHasNoAds();
}

bool RestoreNoAdsGrant()
{
    auto store = GameServices::GetService<QuillGames::Persistence::IPersistentData>();
    // Once the flag is set, a repeated call returns false. GrantKey stays in the store, so a flag
    // lost again is restored again.
    if (!store || !store->GetValue(BundleRewardNoAds::GrantKey, false) || SaveManager::userInfoSaveData.HasNoAds())
        return false;
    engine::Log::Warning("The starter bundle's no-ads reward had not reached the session record; set again", Channel);
    SaveManager::userInfoSaveData.SetHasNoAds();
    return true;
}

} // namespace Cretavale::Bundles
