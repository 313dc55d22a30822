#pragma once

#include "engine/async/Life.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "sdk/attribution/IAttributionSdk.h"
#include "services/ServiceLog.h"
#include "services/analytics/IAnalyticsSystem.h"

#include <memory>
#include <string>

namespace engine
{
class GameObject;
}

namespace QuillGames
{

// The attribution SDK's component on its own scene object; it only starts the SDK by itself when configured
// to initialize on creation.
class SingularSdkComponent final : public engine::Behaviour
{
public:
    void Configure(std::shared_ptr<sdk::IAttributionSdk> sdk, const sdk::AttributionConfig& config);
    sdk::IAttributionSdk* Sdk() const { return sdk_.get(); }

protected:
    void Awake() override;

private:
    std::shared_ptr<sdk::IAttributionSdk> sdk_;
    bool initializeOnAwake_ = false;
};

// The attribution backend: every event as a custom event, the screen as "set_screen", ad revenue, consent.
// Before the SDK starts it takes the cloud analytics user id as its custom user id (waiting up to 30 s of
// frame time for it).
class SingularAnalytics final : public IAnalyticsSystem
{
public:
    static constexpr const char* SetScreenEvent = "set_screen";
    static constexpr const char* ScreenEventParameter = "screen_name";
    static constexpr double UserIdWaitSeconds = 30;

    // `firebaseAnalytics` may be null; `secrets` are never logged. Creates the "Singular SDK" scene object.
    SingularAnalytics(std::shared_ptr<sdk::IAttributionSdk> sdk, sdk::AttributionSecrets secrets,
                      std::shared_ptr<IAnalyticsSystem> firebaseAnalytics, std::shared_ptr<ILogger> logger = nullptr);
    ~SingularAnalytics() override;
    // Member tasks are bound to it: they end (cancelled) with the service.
    const engine::LifePtr& Life() const { return life_.Life(); }

    void Initialize() override;
    void SendEvent(const std::string& eventType, const std::vector<AnalyticsParameter>& parameters) override;
    void SendEvent(const std::string& eventType, const std::map<std::string, std::string>& parameters) override;
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetScreen(const std::string& screenName) override;
    std::string GetUserId() override { return UserId; }
    void SetUserId(const std::string& userId) override;
    void LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                         const std::string& unitId, const std::string& placementId) override;
    void IncrementUserProperty(const std::string&, int) override {}
    void SetUserTrackingConsent(bool agreed) override;

    bool IsInitialized() const { return initialized_; }
    const engine::Task<void>& StartTask() const { return start_; }

    std::string UserId;

private:
    engine::Task<void> InitializeAsync();
    void InitializeSingular(SingularSdkComponent& singular);

    ServiceLog log_{"Analytics", PackageLogTags::Analytics};
    sdk::AttributionValues eventParameters_;
    std::shared_ptr<sdk::IAttributionSdk> sdk_;
    sdk::AttributionSecrets secrets_;
    engine::GameObject* serviceSceneObject_ = nullptr;
    std::shared_ptr<IAnalyticsSystem> firebaseAnalytics_;
    bool initialized_ = false;
    engine::Task<void> start_;
    engine::LifeOwner life_; // last: member tasks end before the members they use go
};

} // namespace QuillGames
