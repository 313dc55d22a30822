/*
 * Starts the ad network and passes the game's ad requests on to one rewarded and one interstitial
 * mediator. The constructor subscribes to the network's initialised event and then starts it; the
 * event leads to OnSdkInitialized, which sends the consent flags, builds the mediators and raises
 * the run-wide flag in AdsPackage. Until then loads and consent changes wait in
 * WaitForInitialization, while queries and shows answer at once with a refusal. Rewarded ads also
 * feed the interstitial mediator, whose next impression time moves after a watched or offered one.
 */
#include "ads/Ads.h"

#include "ads/AdAvailabilityConfig.h"
#include "ads/AdsLog.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Executor.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/build-setup/BuildSettings.h"

#include <stdexcept>

namespace QuillGames::MaxMediator
{

// The network's own units are used only when the build names neither unit. With just one named,
// the other stays empty and the Ads constructor throws for it.
AdsSdkSettings AdsSdkSettings::FromBuild(std::shared_ptr<sdk::IAdNetwork> adNetwork)
{
    auto config = BuildSetuper::Runtime::BuildConfig::Get();
    AdsSdkSettings settings;
    settings.network = std::move(adNetwork);
    settings.environment = config->Environment;
    settings.interstitialUnitId = config->MaxInterstitialUnitIdAndroid;
    settings.rewardedUnitId = config->MaxRewardedUnitIdAndroid;
    settings.sdkKey = BuildSetuper::Runtime::BuildSettings::Get("MaxSdkKey");
    if (settings.network && settings.interstitialUnitId.empty() && settings.rewardedUnitId.empty())
    {
        if (auto units = settings.network->BuiltInUnits())
        {
            settings.interstitialUnitId = units->interstitial;
            settings.rewardedUnitId = units->rewarded;
        }
    }
    return settings;
}

Ads::Ads(std::shared_ptr<IAnalytics> analytics, std::shared_ptr<Database::IDatabase> db,
         std::shared_ptr<AudioControl> audio, std::shared_ptr<IRemoteConfig> config, std::shared_ptr<ILogger> logger,
         bool cmpHandlesConsent, bool gdprConsent, AdsSdkSettings sdkSettings)
{
    // A run that stopped while an ad had the music muted left the state from before that ad.
    int previous = engine::PlayerPrefs::GetInt(PreviousBgmStateKey, -1);
    // The stored value is 1 for music on and 0 for off; -1 stands for no stored state. This runs
    // before audio is moved into its member below. Without an audio control the key is kept, so
    // the state is not lost before it could be applied.
    if (audio && (previous == 0 || previous == 1))
    {
        if (previous == 1)
            audio->TurnMusicOn();
        else
            audio->TurnMusicOff();
        engine::PlayerPrefs::DeleteKey(PreviousBgmStateKey);
    }

    analyticsService = std::move(analytics);
    database = std::move(db);
    audioControlSystem = std::move(audio);
    remoteConfig = std::move(config);
    AdsPackage::SetLogger(std::move(logger));
    enabledCMPuserConsent = cmpHandlesConsent;
    receivedGDPRConsent = gdprConsent;
    network = std::move(sdkSettings.network);

    // Throwing here does not run ~Ads, so the flag of the instance that is already running stays
    // set.
    if (AdsPackage::IsInitialized())
        throw std::runtime_error("Ads was already initialized");
    if (!network)
        throw std::runtime_error("Ads needs an ad network, and none was given");

    network->SetCreativeDebuggerEnabled(sdkSettings.environment == BuildSetuper::Runtime::BuildEnvironment::Dev);

    engine::LifePtr life = life_.Life();
    // Subscribed before InitializeSdk, so an event raised during that call is not missed. The
    // handler only posts to the thread that built this object, with its own copy of the
    // configuration, as the reference may not outlive the event. The life check sits inside the
    // posted work because the package can be destroyed between the post and its run.
    initializedSubscription_ = network->OnSdkInitializedEvent.Subscribe(
        [this, life, home = engine::ExecutorHandle::OfThisThread()](const sdk::AdSdkConfiguration& configuration)
        {
            home.Post(
                [this, life, configuration]
                {
                    if (life->alive)
                        OnSdkInitialized(configuration);
                });
        });

    if (sdkSettings.interstitialUnitId.empty())
        throw std::runtime_error("MaxMediator InterstitialUnitId missing in Build Config.");
    if (sdkSettings.rewardedUnitId.empty())
        throw std::runtime_error("MaxMediator RewardedUnitId missing in Build Config.");
    interstitialUnitId = std::move(sdkSettings.interstitialUnitId);
    rewardedUnitId = std::move(sdkSettings.rewardedUnitId);

    // The key has to be set before the network starts.
    network->SetSdkKey(std::move(sdkSettings.sdkKey));
    network->InitializeSdk();
}

Ads::~Ads()
{
    Dispose();
}

bool Ads::IsInitialized() const
{
    // The run-wide flag alone is not enough, as it may belong to another instance; this object's
    // own mediator must exist too. The rewarded mediator is created before the interstitial one,
    // so true here means that both pointers are set.
    return !disposed_ && interstitialMediatorInstance && AdsPackage::IsInitialized();
}

void Ads::Log(const std::string& message)
{
    AdsPackage::Log(message);
}

void Ads::LogError(const std::string& message)
{
    AdsPackage::LogError(message);
}

// Read afresh at each use, so a remote value that arrives later counts from the next use on. No
// remote config, no value or a failed read gives the defaults of AdAvailabilityConfig.
AdAvailabilityConfig Ads::ReadAvailability() const
{
    AdAvailabilityConfig config;
    if (!remoteConfig)
        return config;
    try
    {
        if (auto value = remoteConfig->GetValue<AdAvailabilityConfig>(AdAvailabilityConfig::REMOTE_CONFIG_LABEL))
            config = *value;
    }
    catch (const std::exception& error)
    {
        AdsPackage::LogError(std::string("AdAvailabilityConfig could not be read; the default pauses apply: ") +
                             error.what());
    }
    return config;
}

void Ads::OnSdkInitialized(const sdk::AdSdkConfiguration& configuration)
{
    // A repeated event must not replace mediators that callers may already hold, and one that
    // arrives after Dispose must not revive the package.
    if (disposed_ || interstitialMediatorInstance)
        return;
    // Sent before the mediators exist, because the interstitial mediator starts loading in its
    // constructor and the flags should precede that request. Where the consent dialog does not
    // apply, consent is true and do-not-sell false; otherwise both follow the stored answer, so a
    // refusal gives consent false and do-not-sell true. A failure here is logged and the start
    // goes on.
    if (!enabledCMPuserConsent)
    {
        try
        {
            if (configuration.consentDialogState == sdk::ConsentDialogState::DoesNotApply)
            {
                network->SetHasUserConsent(true);
                network->SetDoNotSell(false);
            }
            else
            {
                network->SetHasUserConsent(receivedGDPRConsent);
                network->SetDoNotSell(!receivedGDPRConsent);
            }
            network->SetIsAgeRestrictedUser(false);
        }
        catch (const std::exception& error)
        {
            LogError(std::string("MaxSdk Error - consent flags: ") + error.what());
        }
    }

    rewardedMediatorInstance = std::make_shared<RewardedMediator>(analyticsService, database, rewardedUnitId,
                                                                  audioControlSystem, network, music);
    interstitialMediatorInstance = std::make_shared<InterstitialMediator>(
        analyticsService, database, interstitialUnitId, audioControlSystem, network, music);
    interstitialMediatorInstance->SetCooldownTime(ReadAvailability().InterstitialCooldown);
    // Raised last, when both mediators are ready and the cooldown is set.
    AdsPackage::SetInitialized(true);
}

engine::Task<void> Ads::WaitForInitialization()
{
    // After Dispose the condition stays false, so a waiter does not get past this loop and never
    // reaches a disposed mediator.
    while (!IsInitialized())
        co_await engine::RealDelay(0.5);
}

engine::Task<std::shared_ptr<RewardedMediator>> Ads::GetRewardedMediator()
{
    co_await WaitForInitialization();
    co_return rewardedMediatorInstance;
}

engine::Task<std::shared_ptr<InterstitialMediator>> Ads::GetInterstitialMediator()
{
    co_await WaitForInitialization();
    co_return interstitialMediatorInstance;
}

void Ads::SetUserConsent(bool userConsent)
{
    if (enabledCMPuserConsent)
        return;
    // Stored at once so that an initialisation still to come starts with this answer; the task
    // then sends it to a network that is already running.
    receivedGDPRConsent = userConsent;
    ApplyUserConsent(userConsent).Forget();
}

engine::Task<void> Ads::ApplyUserConsent(bool userConsent)
{
    co_await WaitForInitialization();
    try
    {
        network->SetHasUserConsent(userConsent);
        network->SetDoNotSell(!userConsent);
    }
    catch (const std::exception& error)
    {
        LogError(std::string("MaxSdk Error - consent flags: ") + error.what());
    }
}

// Callers combine this with && before they touch a mediator pointer, which is null until
// initialisation.
bool Ads::AssertInitialized()
{
    if (IsInitialized())
        return true;
    LogError(NotInitializedAccessError);
    return false;
}

bool Ads::IsInterstitialImpressionAvailable()
{
    // True means an interstitial may be shown now: the mediator's Show takes the same result as
    // its go-ahead.
    return AssertInitialized() && interstitialMediatorInstance->IsInterstitialOnCooldown();
}

bool Ads::HasInterstitialAvailable()
{
    return AssertInitialized() && interstitialMediatorInstance->HasInterstitialLoaded();
}

bool Ads::HasRewardedAvailable()
{
    return AssertInitialized() && rewardedMediatorInstance->HasRewardedLoaded();
}

void Ads::LoadRewardedAd()
{
    LoadRewardedWhenReady().Forget();
}

engine::Task<void> Ads::LoadRewardedWhenReady()
{
    co_await WaitForInitialization();
    rewardedMediatorInstance->LoadRewardedAd();
}

void Ads::LoadInterstitialAds()
{
    LoadInterstitialWhenReady().Forget();
}

engine::Task<void> Ads::LoadInterstitialWhenReady()
{
    co_await WaitForInitialization();
    interstitialMediatorInstance->LoadInterstitial();
}

bool Ads::ShowInterstitial(const std::string& placementId, std::function<void()> interstitialCallback,
                           bool bypassImpressionCheck)
{
    if (!IsInitialized())
    {
        LogError(std::string("Exception upon calling to show INTERSTITIAL ad: ") + NotInitializedAccessError);
        if (interstitialCallback)
            interstitialCallback();
        return false;
    }
    // True means the ad was handed to the network and the callback follows when it ends; on false
    // the mediator has already run it.
    return interstitialMediatorInstance->Show(placementId, std::move(interstitialCallback), bypassImpressionCheck);
}

void Ads::ShowRewarded(const std::string& placementId, std::function<void(bool)> rewardedCallback)
{
    // The caller's callback runs first and may destroy this object, so the life is captured by
    // value and checked before this is touched again. A watched ad then postpones the next
    // interstitial; a status of false changes nothing.
    engine::LifePtr life = life_.Life();
    auto combined = [this, life, callback = std::move(rewardedCallback)](bool status)
    {
        if (callback)
            callback(status);
        if (life->alive)
            OnRewardedAdWatched(status);
    };
    if (!IsInitialized())
    {
        // Answered, not thrown: the caller is a button press that cannot handle it.
        LogError(std::string("Exception upon calling to show REWARDED ad: ") + NotInitializedAccessError);
        combined(false);
        return;
    }
    rewardedMediatorInstance->Show(placementId, std::move(combined));
}

void Ads::OnRewardedAdWatched(bool status)
{
    if (!status || !interstitialMediatorInstance)
        return;
    interstitialMediatorInstance->UpdateNextImpressionTime(ReadAvailability().InterstitialCooldownAfterRewardedWatched);
}

void Ads::OnRewardedAdOffered(bool hasAds)
{
    if (!hasAds || !interstitialMediatorInstance)
        return;
    interstitialMediatorInstance->UpdateNextImpressionTime(ReadAvailability().InterstitialCooldownAfterRewardedOffer);
}

void Ads::ShowMediationDebugger()
{
    try
    {
        network->ShowMediationDebugger();
    }
    catch (const std::exception& error)
    {
        LogError(std::string("MaxSdk Error - ShowMediationDebugger: ") + error.what());
    }
}

// Safe to repeat, since the destructor calls it as well. disposed_ is set first so that
// IsInitialized is already false while the mediators shut down. Their pointers are kept, as
// callers of the Get methods may share them. Clearing the run-wide flag lets a new Ads be built in
// the same run.
void Ads::Dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    if (interstitialMediatorInstance)
        interstitialMediatorInstance->Dispose();
    if (rewardedMediatorInstance)
        rewardedMediatorInstance->Dispose();
    initializedSubscription_.Reset();
    AdsPackage::SetInitialized(false);
}

} // namespace QuillGames::MaxMediator
