#pragma once

#include "engine/core/Event.h"
#include "framework/Singleton.h"

#include <memory>
#include <string>

namespace Cretavale
{

class ICurrencyBalances;

// The player's sessions and ad counters, mirrored into analytics user properties. The counters live in the
// session record (SaveManager::userInfoSaveData); this adds the analytics side.
class UserInfoController final : public QuillGames::Singleton<UserInfoController>
{
public:
    static constexpr const char* CumulativeSessions = "cumulative_sessions";
    static constexpr const char* CumulativeDaysPlayed = "cumulative_days_played";
    static constexpr const char* CurrentXpLevel = "current_XPLevel";
    static constexpr const char* LastExpeditionUnlocked = "last_expedition_unlocked";
    static constexpr const char* RewardedAdsWatched = "rewardedAds_watched";
    static constexpr const char* InterstitialAdsWatched = "interstitialAds_watched";

    // Once per process, from the start: counts the session and the day, sets the session properties and follows
    // the wallet (RESEARCH, SOFT, HARD) when the credits service is there.
    void StartSession();
    // Once per installation: the first-session properties.
    void SetFirstSession();
    // The wallet property of one currency; other currencies are ignored.
    void ChangeCurrencyCustomProperty(const std::string& creditName);

    int GetCurrentSessionNumber() const;
    void AddRewardedAdWatched();
    void AddInterstitialAdWatched();
    void ResetInterstitialAdWatched();
    int GetInterstitialAdWatched() const;
    // The analytics user id; empty until it is known.
    std::string GetUserId() const;

    // The user property a currency's balance goes to, or null.
    static const char* WalletProperty(const std::string& creditName);

protected:
    void OnDestroy() override;

private:
    void SetUserProperty(const std::string& name, const std::string& value) const;
    void StopFollowingWallet();

    std::shared_ptr<ICurrencyBalances> credits_;
    engine::SubscriptionId walletSubscription_ = 0;
};

} // namespace Cretavale
