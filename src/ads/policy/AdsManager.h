#pragma once

#include "ads/Ads.h"
#include "ads/policy/AdsConfig.h"
#include "ads/policy/RewardedAdContext.h"
#include "database/IDatabaseProvider.h"
#include "engine/core/Event.h"
#include "engine/time/DateTime.h"
#include "framework/Singleton.h"
#include "framework/logging/ILogger.h"
#include "services/remote-config/IRemoteConfig.h"

#include <memory>
#include <optional>
#include <string>

namespace QuillGames
{
class IPrivacyPolicyGDPR;
}

namespace Cretavale
{

// The game's single entry to advertising, kept across scenes: it starts the ad package in the start sequence,
// decides when an interstitial may interrupt the player, runs the six rewarded ads and tells its listeners when
// one has ended, with the game's own ad analytics. Before Init, and while the network has not initialised, there
// are no ads: no interstitial shows and a rewarded show ends at once as not paid out. Main thread only.
class AdsManager final : public QuillGames::Singleton<AdsManager>
{
public:
    // How long the start waits for the network; then it goes on and ads come once the network answers.
    static constexpr double InitializationTimeoutSeconds = 10;
    // The offer's connectivity check (the address the internet connection probes).
    static constexpr int64_t ConnectivityCheckTimeoutMs = 5000;

    // The start's step: the package over the database's "AdsDAO" table, the audio manager, the consent answers and
    // the run's ad network; completes once the network has initialised or the time-out has passed. The package's
    // start-up errors (a missing ad unit, a second package) fail it.
    engine::Task<void> Init(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
                            std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig,
                            std::shared_ptr<QuillGames::ILogger> logger);

    // The interstitial gate: onboarding over, past the free sessions, no "no ads" purchase, the session long
    // enough and enough revealed fossils.
    bool CanShowInterstitials();
    // When the gate, a loaded ad and the cooldown allow it.
    void ShowInterstitial(const std::string& placementId);

    void OfferNoEnergyRewardedVideo(const std::string& subType);
    void ShowNoEnergyRewardedVideo(const std::string& subType);
    void OfferDoubleOfflineIncomeRewardedVideo();
    void ShowDoubleOfflineIncomeRewardedVideo();
    void OfferVisitorsBoostRewardedVideo();
    void ShowVisitorsBoostRewardedVideo();
    void OfferHurryLabRewardedVideo();
    void ShowHurryLabRewardedVideo();
    void OfferHurryDecorationRewardedVideo();
    void ShowHurryDecorationRewardedVideo();
    void OfferFamousVisitorRewardedVideo();
    void ShowFamousVisitorRewardedVideo();
    // The operation of the context (MORE_ENERGY takes the digsite as sub-type).
    void OfferRewardedVideo(RewardedAdContext context, const std::string& subType = {});
    void ShowRewardedVideo(RewardedAdContext context, const std::string& subType = {});

    // A rewarded ad is loaded.
    bool HasRewardedAvailable();

    // The lab's hurry ads: a window of one day that opens with the first hurry after the last one ended.
    int GetHurryLabAdsLeft() const;
    bool HasRewardedHurryVideoAd() const { return GetHurryLabAdsLeft() > 0; }
    int GetTotalHurryLabAdsLimit() const;
    engine::DateTime GetHurryLabRefreshDate() const;

    bool IsAdPlaying() const { return isAdPlaying_; }
    // Told when a rewarded ad ends: true when it paid out.
    engine::Event<bool>& onAdDidFinish() { return onAdDidFinish_; }

    const AdsConfig& Config() const { return adsConfig_; }
    // The package; null before Init.
    QuillGames::MaxMediator::Ads* GetAds() const { return ads_.get(); }
    const std::shared_ptr<QuillGames::MaxMediator::InterstitialMediator>& GetInterstitialMediator() const
    {
        return interstitialMediator_;
    }
    const std::shared_ptr<QuillGames::MaxMediator::RewardedMediator>& GetRewardedMediator() const
    {
        return rewardedMediator_;
    }
    // The offer report under way (its connectivity check), for whoever needs to know it went out.
    engine::Task<void> LastOfferReport() const { return lastOffer_; }

#if CRETAVALE_DEV_BUILD
    // Development builds: every rewarded show ends at once as paid out, without the network. Set from the
    // build setting "SkipVideoAds" ("1" or "true") at Init; QA tools may change it.
    bool skipVideoAd = false;
#endif

protected:
    void OnDestroy() override;

private:
    void OfferRewardedVideo(std::string location, std::string subType, std::optional<std::string> adsLeft,
                            std::optional<std::string> speedupTime);
    void ShowRewardedVideo(std::string location, std::string subType);
    engine::Task<void> ReportOffer(bool hadAd, std::string location, std::string subType,
                                   std::optional<std::string> adsLeft, std::optional<std::string> speedupTime);
    engine::Task<void> TakeMediatorsWhenReady();
    void WatchConsent(std::shared_ptr<QuillGames::IPrivacyPolicyGDPR> privacyPolicy);
    engine::Task<void> PassConsent(std::weak_ptr<QuillGames::IPrivacyPolicyGDPR> privacyPolicy);
    void OnAdsFinished(bool finished);
    void CountInterstitialAd();

    std::shared_ptr<QuillGames::MaxMediator::Ads> ads_;
    engine::Event<bool> onAdDidFinish_;
    engine::Subscription adPlayingSubscription_;
    std::shared_ptr<QuillGames::MaxMediator::InterstitialMediator> interstitialMediator_;
    std::shared_ptr<QuillGames::MaxMediator::RewardedMediator> rewardedMediator_;
    std::string currentSubType_;
    std::string currentLocation_;
    AdsConfig adsConfig_;
    bool isAdPlaying_ = false;
    engine::Task<void> lastOffer_ = engine::CompletedTask();
    std::weak_ptr<QuillGames::IPrivacyPolicyGDPR> privacyPolicy_;
    std::optional<engine::SubscriptionId> consentSubscription_;
};

} // namespace Cretavale
