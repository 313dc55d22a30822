/*
 * Keeps analytics user properties in step with the saved session record and the player's wallet.
 * Counter methods change the record first and then send the new value as text. Wallet values are
 * read from the credits service, once when the session starts and again on every change it
 * reports, until StopFollowingWallet ends the subscription.
 */
#include "session/UserInfoController.h"

#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "legacy-save/SaveManager.h"
#include "ql-manager/QLManager.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/IAnalytics.h"
#include "session/ICurrencyBalances.h"

namespace Cretavale
{

// The session is added before the properties are read, so the values sent include the current
// session. A missing credits service stops only the wallet part.
void UserInfoController::StartSession()
{
    UserInfoSaveData& record = SaveManager::userInfoSaveData;
    record.AddSession();
    SetUserProperty(CumulativeSessions, std::to_string(record.sessionsPlayed));
    SetUserProperty(CumulativeDaysPlayed, std::to_string(record.daysPlayed));

    // Drops an earlier subscription first; a second call would otherwise leave the old listener
    // registered next to the new one.
    StopFollowingWallet();
    credits_ = ServiceLocator::GameServices::GetService<ICurrencyBalances>();
    if (!credits_)
    {
        engine::Log::Error("[UserInfoController] No credits service: the wallet user properties are not set");
        return;
    }
    // The listener holds a plain pointer to this object, so it has to be removed before the object
    // goes away; OnDestroy does that.
    walletSubscription_ =
        credits_->ListenToCurrencyChange([this](const std::string& creditName) { ChangeCurrencyCustomProperty(creditName); });
    // The listener reports only changes, so the starting balances are sent here once.
    for (const char* currency : {"RESEARCH", "SOFT", "HARD"})
        ChangeCurrencyCustomProperty(currency);
}

void UserInfoController::SetFirstSession()
{
    SetUserProperty(CurrentXpLevel, "1");
    SetUserProperty(LastExpeditionUnlocked, "0");
    SetUserProperty(RewardedAdsWatched, "0");
    SetUserProperty(InterstitialAdsWatched, "0");
}

const char* UserInfoController::WalletProperty(const std::string& creditName)
{
    if (creditName == "RESEARCH")
        return "current_wallet_museum";
    if (creditName == "SOFT")
        return "current_wallet_gold";
    if (creditName == "HARD")
        return "current_wallet_gems";
    return nullptr;
}

// Runs for every currency the credits service reports. One without a wallet property is skipped,
// and so is any call made while no credits service is held.
void UserInfoController::ChangeCurrencyCustomProperty(const std::string& creditName)
{
    const char* property = WalletProperty(creditName);
    if (!property || !credits_)
        return;
    SetUserProperty(property, std::to_string(credits_->GetCreditAmount(creditName)));
}

int UserInfoController::GetCurrentSessionNumber() const
{
    return SaveManager::userInfoSaveData.GetSessionNumber();
}

// Counts first and then reads the total back from the record, so analytics gets the stored number
// and not a separate tally.
void UserInfoController::AddRewardedAdWatched()
{
    UserInfoSaveData& record = SaveManager::userInfoSaveData;
    record.AddRewardedAdWatched();
    SetUserProperty(RewardedAdsWatched, std::to_string(record.GetRewardedAdsWatched()));
}

void UserInfoController::AddInterstitialAdWatched()
{
    UserInfoSaveData& record = SaveManager::userInfoSaveData;
    record.AddInterstitialAdWatched();
    SetUserProperty(InterstitialAdsWatched, std::to_string(record.GetInterstitialAdsWatched()));
}

void UserInfoController::ResetInterstitialAdWatched()
{
    SaveManager::userInfoSaveData.ResetInterstitialAdWatched();
    // The property follows the counter, so analytics does not keep the count from before the reset.
    SetUserProperty(InterstitialAdsWatched, "0");
}

int UserInfoController::GetInterstitialAdWatched() const
{
    return SaveManager::userInfoSaveData.GetInterstitialAdsWatched();
}

// Returns the cached id without waiting; SettingsModal takes an empty result as the sign to await
// the id instead.
std::string UserInfoController::GetUserId() const
{
    return FirebaseManager::HasInstance() ? FirebaseManager::Instance()->CachedUserId() : std::string();
}

// With no analytics service the value is logged as lost and not queued. The counters in the record
// are unaffected.
void UserInfoController::SetUserProperty(const std::string& name, const std::string& value) const
{
    auto analytics = QLManager::analytics();
    if (!analytics)
    {
        engine::Log::Error("[UserInfoController] No analytics service for the user property " + name);
        return;
    }
    analytics->SetUserProperty(name, value);
}

// Can be called at any time, also twice: 0 stands for no subscription, and both fields are cleared
// after use. The subscription has to be given back before credits_ is released, as the service is
// reached through that pointer.
void UserInfoController::StopFollowingWallet()
{
    if (credits_ && walletSubscription_)
        credits_->StopListeningToCurrencyChange(walletSubscription_);
    walletSubscription_ = 0;
    credits_.reset();
}

void UserInfoController::OnDestroy()
{
    StopFollowingWallet();
}

} // namespace Cretavale
