#pragma once

#include "ads/AdAvailabilityConfig.h"
#include "ads/IAds.h"
#include "ads/InterstitialMediator.h"
#include "ads/RewardedMediator.h"
#include "engine/async/Life.h"
#include "framework/build-setup/BuildConfig.h"
#include "framework/logging/ILogger.h"
#include "sdk/ads/IAdNetwork.h"
#include "services/remote-config/IRemoteConfig.h"

#include <memory>
#include <string>

namespace QuillGames::MaxMediator
{

// What the package needs of the build: the network, its key and the two ad units. The key is secret: it goes to
// the network and nowhere else (never into a log line).
struct AdsSdkSettings
{
    std::shared_ptr<sdk::IAdNetwork> network;
    std::string sdkKey;
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    BuildSetuper::Runtime::BuildEnvironment environment = BuildSetuper::Runtime::BuildEnvironment::Dev;

    // The build's: the environment and the Android unit ids of the build configuration, the key from the build
    // setting "MaxSdkKey". A network that serves its own ads lends its units when the build names none.
    static AdsSdkSettings FromBuild(std::shared_ptr<sdk::IAdNetwork> network);
};

// The ad package's entry: starts the mediation network (key, units, consent flags), creates one mediator per
// format when it has initialised, keeps the interstitial cooldowns of "AdAvailabilityConfig" and repairs the
// music an earlier run left muted. One per run at a time. Main thread only.
class Ads final : public IAds
{
public:
    static constexpr const char* PreviousBgmStateKey = "PreviousBgmState";
    static constexpr int maxRetryAttempts = 6;
    static constexpr const char* NotInitializedAccessError =
        "Trying to access ads mediator service before it concludes its initialization. Please make sure to use the "
        "promise WaitForInitialization() to assure initialization.";

    // Throws std::runtime_error when another Ads of this run is initialised or a unit id is missing.
    Ads(std::shared_ptr<IAnalytics> analyticsService, std::shared_ptr<Database::IDatabase> database,
        std::shared_ptr<AudioControl> audioControlSystem, std::shared_ptr<IRemoteConfig> remoteConfig,
        std::shared_ptr<ILogger> loggerService, bool enabledCMPuserConsent, bool receivedGDPRConsent,
        AdsSdkSettings sdkSettings);
    ~Ads() override;
    Ads(const Ads&) = delete;
    Ads& operator=(const Ads&) = delete;

    engine::Task<void> WaitForInitialization() override;
    void SetUserConsent(bool userConsent) override;
    bool IsInterstitialImpressionAvailable() override;
    bool HasInterstitialAvailable() override;
    bool HasRewardedAvailable() override;
    void LoadRewardedAd() override;
    void LoadInterstitialAds() override;
    bool ShowInterstitial(const std::string& placementId, std::function<void()> interstitialCallback,
                          bool bypassImpressionCheck) override;
    void ShowRewarded(const std::string& placementId, std::function<void(bool)> rewardedCallback) override;
    void Dispose() override;

    // Wait for initialisation, then give the mediator.
    engine::Task<std::shared_ptr<RewardedMediator>> GetRewardedMediator();
    engine::Task<std::shared_ptr<InterstitialMediator>> GetInterstitialMediator();
    void ShowMediationDebugger();
    // With an ad to offer, no interstitial before now + "InterstitialCooldownAfterRewardedOffer".
    void OnRewardedAdOffered(bool hasAds);
    bool IsInitialized() const;

    void Log(const std::string& message);
    void LogError(const std::string& message);

    const engine::LifePtr& Life() const { return life_.Life(); }

private:
    void OnSdkInitialized(const sdk::AdSdkConfiguration& configuration);
    void OnRewardedAdWatched(bool status);
    // The queries' check: false, with the error line, before initialisation.
    bool AssertInitialized();
    AdAvailabilityConfig ReadAvailability() const;
    engine::Task<void> ApplyUserConsent(bool userConsent);
    engine::Task<void> LoadRewardedWhenReady();
    engine::Task<void> LoadInterstitialWhenReady();

    std::shared_ptr<RewardedMediator> rewardedMediatorInstance;
    std::shared_ptr<InterstitialMediator> interstitialMediatorInstance;
    std::shared_ptr<IAnalytics> analyticsService;
    std::shared_ptr<AudioControl> audioControlSystem;
    std::shared_ptr<Database::IDatabase> database;
    std::shared_ptr<IRemoteConfig> remoteConfig;
    std::shared_ptr<sdk::IAdNetwork> network;
    std::shared_ptr<MusicHold> music = std::make_shared<MusicHold>();
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    bool enabledCMPuserConsent = false;
    bool receivedGDPRConsent = false;
    bool disposed_ = false;
    engine::Subscription initializedSubscription_;
    engine::LifeOwner life_; // last: the waits under way end with the package
};

} // namespace QuillGames::MaxMediator
