/*
 * Runs the game's ads on top of the ad package. Init reads the settings and the consent, builds
 * the package and waits a limited time for the network; TakeMediatorsWhenReady then fills the two
 * mediators that the shows depend on. A rewarded show goes from its context to a method of that
 * context, on to the private ShowRewardedVideo and ends in OnAdsFinished, which tells the
 * listeners and then records the result. Offers take the same route but end in ReportOffer, which
 * only sends analytics. Callbacks handed to the mediators and the privacy service check Life()
 * first, since they can run after this object is gone.
 */
#include "ads/policy/AdsManager.h"

#include "ads/AdsDAO.h"
#include "ads/AdsLog.h"
#include "ads/policy/AdsSeams.h"
#include "audio/AudioManager.h"
#include "balance/GameBalanceManager.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Time.h"
#include "framework/GameServices.h"
#include "framework/build-setup/BuildSettings.h"
#include "legacy-save/SaveManager.h"
#include "prompts/legacy-consent/IPrivacyPolicyGDPR.h"
#include "services/analytics/IAnalytics.h"
#include "services/connectivity/InternetConnection.h"
#include "services/platforms/OnlinePlatforms.h"
#include "session/UserInfoController.h"
#include "tutorial-gate/ITutorialService.h"

#include <algorithm>
#include <cstdlib>
#include <typeindex>

namespace Cretavale
{
namespace
{
using QuillGames::MaxMediator::AdsPackage;

// The run's own address wins, then the environment variable, then the built-in default.
std::string ConnectivityCheckUrl(const QuillGames::OnlinePlatforms& platforms)
{
    if (!platforms.connectivityUrl.empty())
        return platforms.connectivityUrl;
    const char* fromEnvironment = std::getenv("CRETAVALE_CONNECTIVITY_URL");
    // getenv gives null for an unset variable, so the pointer is tested before its first
    // character; a variable set to nothing counts as unset.
    return fromEnvironment && *fromEnvironment ? fromEnvironment
                                               : QuillGames::InternetConnection::DefaultConnectionTestUrl;
}

// The defaults come back when there is no remote configuration, when it holds no value for the
// key, or when reading throws, so a bad remote value does not stop Init.
AdsConfig ReadAdsConfig(const std::shared_ptr<QuillGames::IRemoteConfig>& remoteConfig)
{
    AdsConfig config;
    if (!remoteConfig)
        return config;
    try
    {
        if (auto value = remoteConfig->GetValue<AdsConfig>(AdsConfig::RemoteConfigKey))
            config = *value;
    }
    catch (const std::exception& error)
    {
        AdsPackage::LogError(std::string("AdsConfig could not be read; the defaults apply: ") + error.what());
    }
    return config;
}

// Without a registered analytics service the event is dropped and the caller goes on.
void SendEvent(const std::string& name, std::vector<QuillGames::AnalyticsParameter> parameters)
{
    if (auto analytics = ServiceLocator::GameServices::GetService<QuillGames::IAnalytics>())
        analytics->SendEvent(name, parameters);
}

#if CRETAVALE_DEV_BUILD
bool SkipVideoAdsSetting()
{
    // The comparison is exact: "True" or "yes" leaves the skipping off.
    std::string value = QuillGames::BuildSetuper::Runtime::BuildSettings::Get("SkipVideoAds");
    return value == "1" || value == "true";
}
#endif
} // namespace

engine::Task<void> AdsManager::Init(std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
                                    std::shared_ptr<QuillGames::IRemoteConfig> remoteConfig,
                                    std::shared_ptr<QuillGames::ILogger> logger)
{
    // Has to come before remoteConfig is moved into the package further down.
    adsConfig_ = ReadAdsConfig(remoteConfig);
    isAdPlaying_ = false;
    // OnAdsFinished does not lower the flag itself; this subscription does it for rewarded ads.
    // Interstitials do not raise this event, so CountInterstitialAd lowers the flag for them.
    adPlayingSubscription_ = onAdDidFinish_.Subscribe([this](bool) { isAdPlaying_ = false; });

    if (!databaseProvider)
        throw std::logic_error("the ads need the game database, and none was given");
    std::shared_ptr<QuillGames::Ads::IAudioControlSystem> audio = AudioManager::SharedInstance();
    // The privacy service's stored answer decides; the legacy player record only while that service has none.
    auto privacyPolicy = ServiceLocator::GameServices::GetService<QuillGames::IPrivacyPolicyGDPR>();
    QuillGames::ConsentStatus answer = QuillGames::ConsentStatus::NotAnswered;
    if (privacyPolicy)
        answer = co_await privacyPolicy->GetConsent();
    if (answer == QuillGames::ConsentStatus::NotAnswered)
        answer = SaveManager::playerData.consentStatus;
    // Only an explicit agreement counts. If both the service and the legacy record are unanswered,
    // the package starts as if consent were refused, and a later answer arrives through
    // WatchConsent.
    bool consentGiven = answer == QuillGames::ConsentStatus::Agreed;
    bool consentPlatform = AdsSeams::ConsentPlatformAvailable();
    auto database = databaseProvider->GetDatabase({std::type_index(typeid(QuillGames::MaxMediator::AdsDAO))}, false);
    auto analytics = ServiceLocator::GameServices::GetService<QuillGames::IAnalytics>();
    QuillGames::OnlinePlatforms platforms = QuillGames::RunPlatforms();
#if CRETAVALE_DEV_BUILD
    skipVideoAd = SkipVideoAdsSetting();
#endif

    // The package takes over most of the arguments by move, so remoteConfig, logger, analytics,
    // database and audio must not be used below this point. privacyPolicy is kept for the
    // subscription that follows.
    ads_ = std::make_shared<QuillGames::MaxMediator::Ads>(
        std::move(analytics), std::move(database), std::move(audio), std::move(remoteConfig), std::move(logger),
        consentPlatform, consentGiven, QuillGames::MaxMediator::AdsSdkSettings::FromBuild(platforms.ads));

    // Every later answer reaches the network too (the package ignores it while the consent platform handles it).
    if (privacyPolicy)
        WatchConsent(std::move(privacyPolicy));

    // A network that never answers must not hold the start: after the time-out the game goes on without ads,
    // and they come as soon as the network has initialised.
    // Checked once a frame after the work posted to the main thread has run, so a network that answers at once
    // (its answer is posted) lets the start go on in that frame.
    const double deadline = engine::Time::unscaledTime() + InitializationTimeoutSeconds;
    co_await engine::WaitUntil([this, deadline]
                               { return ads_->IsInitialized() || engine::Time::unscaledTime() >= deadline; });
    if (!ads_->IsInitialized())
    {
        AdsPackage::LogWarning("The ad network did not initialize within " +
                               std::to_string(static_cast<int>(InitializationTimeoutSeconds)) +
                               " s; the game goes on without ads until it does");
        // Left running on its own, so Init can complete now. Until it finishes both mediators stay
        // null, which the show methods check for.
        TakeMediatorsWhenReady().Forget();
        co_return;
    }
    // The network is ready here, so the step is awaited and Init completes with both mediators in
    // place.
    co_await TakeMediatorsWhenReady();
}

// Waits for both mediators before storing either, so the two members are filled together and no
// caller sees one without the other.
engine::Task<void> AdsManager::TakeMediatorsWhenReady()
{
    auto rewarded = co_await ads_->GetRewardedMediator();
    auto interstitial = co_await ads_->GetInterstitialMediator();
    rewardedMediator_ = std::move(rewarded);
    interstitialMediator_ = std::move(interstitial);
}

// Keeps one consent subscription at a time: a repeated call first removes the earlier one from the
// service it was made on. The service is held only weakly, here and in the callback, so this
// manager does not prolong its life.
void AdsManager::WatchConsent(std::shared_ptr<QuillGames::IPrivacyPolicyGDPR> privacyPolicy)
{
    if (auto previous = privacyPolicy_.lock(); previous && consentSubscription_)
        previous->RemoveOnConsentChanged(*consentSubscription_);
    engine::LifePtr life = Life();
    std::weak_ptr<QuillGames::IPrivacyPolicyGDPR> weak = privacyPolicy;
    consentSubscription_ = privacyPolicy->AddOnConsentChanged(
        [this, life, weak]
        {
            // The callback owns its copy of life, so the flag can still be read after the manager
            // is destroyed; `this` may be touched only once it says alive.
            if (life->alive)
                PassConsent(weak).Forget();
        });
    privacyPolicy_ = std::move(weak);
}

// Asks the service again for the answer, because the change notice carries none. The weak pointer
// is taken by value, as a reference could dangle once the coroutine suspends.
engine::Task<void> AdsManager::PassConsent(std::weak_ptr<QuillGames::IPrivacyPolicyGDPR> privacyPolicy)
{
    engine::LifePtr life = Life();
    auto service = privacyPolicy.lock();
    if (!service)
        co_return;
    const QuillGames::ConsentStatus answer = co_await service->GetConsent();
    // Checked after the wait, since the manager may have been destroyed or ads_ released
    // meanwhile; life must be tested first because ads_ is a member. An unanswered state is not
    // passed on, so it does not turn into a refusal.
    if (!life->alive || !ads_ || answer == QuillGames::ConsentStatus::NotAnswered)
        co_return;
    ads_->SetUserConsent(answer == QuillGames::ConsentStatus::Agreed);
}

// Cuts the incoming calls first, then lets go of the mediators and only then disposes of the
// package they came from. It also works when Init has not run, as each pointer or optional is
// tested or can be reset while empty.
void AdsManager::OnDestroy()
{
    if (auto privacyPolicy = privacyPolicy_.lock(); privacyPolicy && consentSubscription_)
        privacyPolicy->RemoveOnConsentChanged(*consentSubscription_);
    consentSubscription_.reset();
    privacyPolicy_.reset();
    adPlayingSubscription_.Reset();
    rewardedMediator_.reset();
    interstitialMediator_.reset();
    if (ads_)
        ads_->Dispose();
    ads_.reset();
}

bool AdsManager::CanShowInterstitials()
{
    if (!HasFinishedInitialGuidedOnboarding())
        return false;
    const UserInfoSaveData& session = SaveManager::userInfoSaveData;
    // The limit itself is still free of interstitials: with the default 2, session 2 is refused
    // and session 3 is the first to pass.
    if (UserInfoController::Instance()->GetCurrentSessionNumber() <= adsConfig_.InterstitialFreeGameSessions)
        return false;
    if (session.HasNoAds())
        return false;
    // The bound is exclusive here too: at the default 180 a session of exactly 180 seconds is
    // refused.
    if (session.GetSessionTime().TotalSeconds() <= adsConfig_.InterstitialCoolDownForSessionStart)
        return false;
    // Here the minimum itself is enough: with the default 10, ten revealed fossils pass and nine
    // do not.
    return AdsSeams::RevealedFossilsCount() >= adsConfig_.MinimumAcquiredFossilsForInterstitials;
}

// Does nothing when the gate refuses or the mediators have not arrived; the caller gets no notice
// of either.
void AdsManager::ShowInterstitial(const std::string& placementId)
{
    if (!CanShowInterstitials() || !interstitialMediator_)
        return;
    engine::LifePtr life = Life();
    // Raised before Show, because the callback may run inside that call and has to find the flag
    // already set for its lowering to last.
    isAdPlaying_ = true;
    bool shown = interstitialMediator_->Show(
        placementId,
        [this, life]
        {
            if (life->alive)
                CountInterstitialAd();
        },
        false);
    // A refused show gives false. A show still running keeps true. If the callback has already run
    // inside Show, the flag is false and stays so; assigning `shown` alone would raise it again
    // with nothing left to lower it.
    isAdPlaying_ = shown && isAdPlaying_;
}

// Runs when the mediator reports the end of an interstitial. The flag is lowered whatever the
// outcome, while the count needs the mediator's last outcome to be Closed.
void AdsManager::CountInterstitialAd()
{
    // Only an ad the player saw and closed counts as watched.
    if (interstitialMediator_ &&
        interstitialMediator_->LastOutcome() == QuillGames::MaxMediator::InterstitialOutcome::Closed)
        UserInfoController::Instance()->AddInterstitialAdWatched();
    isAdPlaying_ = false;
}

bool AdsManager::HasRewardedAvailable()
{
    return rewardedMediator_ && rewardedMediator_->HasRewardedLoaded();
}

void AdsManager::OfferRewardedVideo(std::string location, std::string subType, std::optional<std::string> adsLeft,
                                    std::optional<std::string> speedupTime)
{
    // Taken now rather than in the report, whose connectivity check can last seconds; by then an
    // ad may have loaded or been used.
    bool hadAd = HasRewardedAvailable();
    // Holds the newest report only; a second offer made during the check replaces the first one
    // here.
    lastOffer_ =
        ReportOffer(hadAd, std::move(location), std::move(subType), std::move(adsLeft), std::move(speedupTime));
}

// Sends one "rewarded_video_offered" event after probing the connection. All strings come by value
// because they are used after the coroutine has suspended. Without an HTTP client there is no
// probe and the status is "Offline".
engine::Task<void> AdsManager::ReportOffer(bool hadAd, std::string location, std::string subType,
                                           std::optional<std::string> adsLeft, std::optional<std::string> speedupTime)
{
    bool connected = false;
    QuillGames::OnlinePlatforms platforms = QuillGames::RunPlatforms();
    if (platforms.http)
    {
        engine::Task<engine::HttpResponse> request =
            platforms.http->Get(ConnectivityCheckUrl(platforms), ConnectivityCheckTimeoutMs);
        // The run's client, not ours to keep while the check is under way.
        platforms = {};
        engine::HttpResponse response = co_await request;
        // A status of 204 or 302 counts as connected; 404, 500 or no answer at all does not.
        connected = response.HasAnswer() && response.status < 400;
    }
    // The connection is judged before the ad: a loaded ad without a connection is reported as
    // "Offline", not "success". "NoAd" therefore means connected but nothing loaded.
    std::vector<QuillGames::AnalyticsParameter> parameters{{"status", !connected ? "Offline"
                                                                      : hadAd    ? "success"
                                                                                 : "NoAd"},
                                                           {"location", location},
                                                           {"subType", subType}};
    // An absent value leaves its parameter out of the event instead of sending it empty. Of the
    // offers below, only the hurry-lab one supplies these two.
    if (adsLeft)
        parameters.emplace_back("adsLeft", *adsLeft);
    if (speedupTime)
        parameters.emplace_back("speeduptime", *speedupTime);
    SendEvent("rewarded_video_offered", std::move(parameters));
}

// The common end of all rewarded shows. Each path leads to OnAdsFinished, at once when the ad is
// skipped or no mediator is there, otherwise from the mediator's callback, so a listener can be
// called before this method returns.
void AdsManager::ShowRewardedVideo(std::string location, std::string subType)
{
    // Kept for the analytics event sent when the ad ends. The location is copied, as the mediator
    // still needs it as placement below; the sub-type has no further use here and is moved.
    currentLocation_ = location;
    currentSubType_ = std::move(subType);
    isAdPlaying_ = true;
#if CRETAVALE_DEV_BUILD
    if (skipVideoAd)
    {
        OnAdsFinished(true);
        return;
    }
#endif
    if (!rewardedMediator_)
    {
        // Answered, not thrown: the caller is a button press that cannot handle it.
        AdsPackage::LogError(ads_ ? std::string("Exception upon calling to show REWARDED ad: ") +
                                        QuillGames::MaxMediator::Ads::NotInitializedAccessError
                                  : std::string("A rewarded ad was asked for before the ads were started"));
        OnAdsFinished(false);
        return;
    }
    engine::LifePtr life = Life();
    // Straight to the rewarded mediator: a rewarded ad, watched or only offered, leaves the interstitials'
    // cooldown as it was.
    rewardedMediator_->Show(location,
                            [this, life](bool finished)
                            {
                                if (life->alive)
                                    OnAdsFinished(finished);
                            });
}

// Listeners are told before the watched counter and the analytics event are updated, so a listener
// must not expect either to include this ad yet.
void AdsManager::OnAdsFinished(bool finished)
{
    onAdDidFinish_.Invoke(finished);
    if (finished)
    {
        UserInfoController::Instance()->AddRewardedAdWatched();
        SendEvent("rewarded_video_complete", {{"location", currentLocation_}, {"subType", currentSubType_}});
    }
    else
    {
        SendEvent("rewarded_video_fail",
                  {{"status", "unkown"}, {"location", currentLocation_}, {"subType", currentSubType_}});
    }
}

// Only MORE_ENERGY passes the caller's sub-type on; the other contexts ignore it and use the one
// from their placement. A value outside the six cases offers nothing.
void AdsManager::OfferRewardedVideo(RewardedAdContext context, const std::string& subType)
{
    switch (context)
    {
    case RewardedAdContext::MORE_ENERGY:
        OfferNoEnergyRewardedVideo(subType);
        break;
    case RewardedAdContext::DOUBLE_OFFLINE_INCOME:
        OfferDoubleOfflineIncomeRewardedVideo();
        break;
    case RewardedAdContext::VISITORS_BOOST:
        OfferVisitorsBoostRewardedVideo();
        break;
    case RewardedAdContext::HURRY_LAB:
        OfferHurryLabRewardedVideo();
        break;
    case RewardedAdContext::HURRY_DECOR:
        OfferHurryDecorationRewardedVideo();
        break;
    case RewardedAdContext::FAMOUS_VISITOR:
        OfferFamousVisitorRewardedVideo();
        break;
    }
}

// Mirrors the offer switch, so a new context needs a case in both. A value without a case starts
// no ad and raises no finish event, which would leave a waiting caller without an outcome.
void AdsManager::ShowRewardedVideo(RewardedAdContext context, const std::string& subType)
{
    switch (context)
    {
    case RewardedAdContext::MORE_ENERGY:
        ShowNoEnergyRewardedVideo(subType);
        break;
    case RewardedAdContext::DOUBLE_OFFLINE_INCOME:
        ShowDoubleOfflineIncomeRewardedVideo();
        break;
    case RewardedAdContext::VISITORS_BOOST:
        ShowVisitorsBoostRewardedVideo();
        break;
    case RewardedAdContext::HURRY_LAB:
        ShowHurryLabRewardedVideo();
        break;
    case RewardedAdContext::HURRY_DECOR:
        ShowHurryDecorationRewardedVideo();
        break;
    case RewardedAdContext::FAMOUS_VISITOR:
        ShowFamousVisitorRewardedVideo();
        break;
    }
}

namespace
{
std::string Location(RewardedAdContext context)
{
    return std::string(PlacementOf(context).location);
}
std::string SubType(RewardedAdContext context)
{
    return std::string(PlacementOf(context).subType);
}
} // namespace

void AdsManager::OfferNoEnergyRewardedVideo(const std::string& subType)
{
    // The string arguments select the private overload; the public one takes a context and would
    // lead back to this method.
    OfferRewardedVideo(Location(RewardedAdContext::MORE_ENERGY), subType, std::nullopt, std::nullopt);
}

void AdsManager::ShowNoEnergyRewardedVideo(const std::string& subType)
{
    ShowRewardedVideo(Location(RewardedAdContext::MORE_ENERGY), subType);
}

void AdsManager::OfferDoubleOfflineIncomeRewardedVideo()
{
    constexpr auto context = RewardedAdContext::DOUBLE_OFFLINE_INCOME;
    OfferRewardedVideo(Location(context), SubType(context), std::nullopt, std::nullopt);
}

void AdsManager::ShowDoubleOfflineIncomeRewardedVideo()
{
    constexpr auto context = RewardedAdContext::DOUBLE_OFFLINE_INCOME;
    ShowRewardedVideo(Location(context), SubType(context));
}

void AdsManager::OfferVisitorsBoostRewardedVideo()
{
    constexpr auto context = RewardedAdContext::VISITORS_BOOST;
    OfferRewardedVideo(Location(context), SubType(context), std::nullopt, std::nullopt);
}

void AdsManager::ShowVisitorsBoostRewardedVideo()
{
    constexpr auto context = RewardedAdContext::VISITORS_BOOST;
    ShowRewardedVideo(Location(context), SubType(context));
}

void AdsManager::OfferHurryLabRewardedVideo()
{
    constexpr auto context = RewardedAdContext::HURRY_LAB;
    // The count goes out as it stands at the offer: with a limit of 5 and 2 used in the current
    // window, adsLeft is "3". The second value is the balance's total minutes, sent as
    // "speeduptime".
    OfferRewardedVideo(Location(context), SubType(context), std::to_string(GetHurryLabAdsLeft()),
                       std::to_string(GameBalanceManager::GameConstants().hurryLabTotalMinutes));
}

void AdsManager::ShowHurryLabRewardedVideo()
{
    constexpr auto context = RewardedAdContext::HURRY_LAB;
    ShowRewardedVideo(Location(context), SubType(context));
}

void AdsManager::OfferHurryDecorationRewardedVideo()
{
    constexpr auto context = RewardedAdContext::HURRY_DECOR;
    OfferRewardedVideo(Location(context), SubType(context), std::nullopt, std::nullopt);
}

void AdsManager::ShowHurryDecorationRewardedVideo()
{
    constexpr auto context = RewardedAdContext::HURRY_DECOR;
    ShowRewardedVideo(Location(context), SubType(context));
}

void AdsManager::OfferFamousVisitorRewardedVideo()
{
    constexpr auto context = RewardedAdContext::FAMOUS_VISITOR;
    OfferRewardedVideo(Location(context), SubType(context), std::nullopt, std::nullopt);
}

void AdsManager::ShowFamousVisitorRewardedVideo()
{
    constexpr auto context = RewardedAdContext::FAMOUS_VISITOR;
    ShowRewardedVideo(Location(context), SubType(context));
}

int AdsManager::GetTotalHurryLabAdsLimit() const
{
    return GameBalanceManager::GameConstants().hurryLabRewardedVideoLimit;
}

// Once the refresh date has passed the full limit is available whatever the stored counter says;
// the counter is not reset here. With a limit of 3 and a counter of 2, the result is 1 up to and
// including that date and 3 after it.
int AdsManager::GetHurryLabAdsLeft() const
{
    const int limit = GetTotalHurryLabAdsLimit();
    const UserInfoSaveData& session = SaveManager::userInfoSaveData;
    if (engine::DateTime::Now() > session.GetHurryAdRefreshDate())
        return limit;
    // A limit lowered below what was already used leaves none, not a negative count.
    return std::max(0, limit - session.GetHurryAdCounter());
}

// Returned as stored, so it can lie in the past; GetHurryLabAdsLeft then reports the full limit.
engine::DateTime AdsManager::GetHurryLabRefreshDate() const
{
    return SaveManager::userInfoSaveData.GetHurryAdRefreshDate();
}

} // namespace Cretavale
