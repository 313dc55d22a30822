/*
 * Forwards analytics calls to the attribution SDK and controls when that SDK starts. Initialize
 * launches a task that first settles the user id, then adds the SDK component to a scene object,
 * configures it and starts the SDK. The id has to come first, because SetUserId refuses changes
 * once the SDK is initialized. The event methods share one parameter buffer, which they clear
 * before each use.
 */
#include "services/analytics/SingularAnalytics.h"

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace QuillGames
{
void SingularSdkComponent::Configure(std::shared_ptr<sdk::IAttributionSdk> sdk, const sdk::AttributionConfig& config)
{
    sdk_ = std::move(sdk);
    initializeOnAwake_ = config.initializeOnAwake;
    sdk_->Configure(config);
}

void SingularSdkComponent::Awake()
{
    // InitializeSingular configures this flag as false, so there the explicit Start call does the
    // work; the IsStarted check avoids a second start.
    if (initializeOnAwake_ && sdk_ && !sdk_->IsStarted())
        sdk_->Start();
}

SingularAnalytics::SingularAnalytics(std::shared_ptr<sdk::IAttributionSdk> sdk, sdk::AttributionSecrets secrets,
                                     std::shared_ptr<IAnalyticsSystem> firebaseAnalytics,
                                     std::shared_ptr<ILogger> logger)
    : sdk_(std::move(sdk)), secrets_(std::move(secrets)), firebaseAnalytics_(std::move(firebaseAnalytics))
{
    log_.SetLogger(std::move(logger));
    serviceSceneObject_ = engine::GameObject::Create("Singular SDK");
    // The object has to outlive scene changes, since InitializeAsync may add the component many
    // frames later.
    engine::GameObject::DontDestroyOnLoad(serviceSceneObject_);
}

SingularAnalytics::~SingularAnalytics() = default;

void SingularAnalytics::Initialize()
{
    start_ = InitializeAsync();
}

engine::Task<void> SingularAnalytics::InitializeAsync()
{
    if (UserId.empty())
    {
        double waited = 0;
        // Counts unscaled frame time, so a paused or slowed game still reaches the limit: at 0.5 s
        // a frame it gives up after 60 frames. With no backend the loop is skipped and the id
        // stays empty.
        while (firebaseAnalytics_ && firebaseAnalytics_->GetUserId().empty() && waited < UserIdWaitSeconds)
        {
            co_await engine::NextFrame();
            waited += engine::Time::unscaledDeltaTime();
        }
        SetUserId(firebaseAnalytics_ ? firebaseAnalytics_->GetUserId() : std::string());
    }
    else
        co_await engine::NextFrame();
    serviceSceneObject_->AddComponentWithInit<SingularSdkComponent>([this](SingularSdkComponent& singular)
                                                                    { InitializeSingular(singular); });
}

void SingularAnalytics::InitializeSingular(SingularSdkComponent& singular)
{
    sdk::AttributionConfig config;
    config.apiKey = secrets_.apiKey;
    config.apiSecret = secrets_.apiSecret;
    config.initializeOnAwake = false;
    config.enableLogging = false;
    singular.Configure(sdk_, config);
    // Set before Start, so from here on SetUserId rejects a new id.
    initialized_ = true;
    sdk_->Start();
}

void SingularAnalytics::SetUserId(const std::string& userId)
{
    // A late id is logged and dropped; UserId keeps the value the SDK started with.
    if (initialized_)
    {
        log_.Error("[Singular] SDK does not allow setting user id after initialization");
        return;
    }
    UserId = userId;
    sdk_->SetCustomUserId(userId);
}

void SingularAnalytics::SendEvent(const std::string& eventType, const std::vector<AnalyticsParameter>& parameters)
{
    eventParameters_.clear();
    // A repeated key keeps its last value.
    for (const auto& parameter : parameters)
        eventParameters_[parameter.parameterKey] = parameter.parameterValue;
    log_.Info("[Singular] Sending event " + eventType);
    sdk_->CustomEvent(eventType, eventParameters_);
}

void SingularAnalytics::SendEvent(const std::string& eventType, const std::map<std::string, std::string>& parameters)
{
    eventParameters_.clear();
    for (const auto& [name, value] : parameters)
        eventParameters_[name] = value;
    log_.Info("[Singular] Sending event " + eventType);
    sdk_->CustomEvent(eventType, eventParameters_);
}

void SingularAnalytics::SetScreen(const std::string& screenName)
{
    eventParameters_.clear();
    eventParameters_[ScreenEventParameter] = screenName;
    sdk_->Event(SetScreenEvent, {eventParameters_});
}

void SingularAnalytics::LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                                        const std::string& unitId, const std::string& placementId)
{
    log_.Info("[Singular] Logging ad of network " + adNetwork);
    // The fields are filled by position, and placement comes before unit, unlike in this method's
    // parameters. Both are strings, so swapping them would still compile.
    sdk_->AdRevenue({adNetwork, currencyCode, value, placementId, unitId});
}

void SingularAnalytics::SetUserTrackingConsent(bool agreed)
{
    // The SDK's switch is the inverse of consent: agreeing lifts the limit and then opts in, while
    // refusing only sets the limit.
    sdk_->LimitDataSharing(!agreed);
    if (agreed)
        sdk_->TrackingOptIn();
}

} // namespace QuillGames
