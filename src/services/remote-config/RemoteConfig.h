#pragma once

#include "engine/async/Life.h"
#include "services/ServiceLog.h"
#include "services/remote-config/ConfigDefaults.h"
#include "services/remote-config/IRemoteConfig.h"
#include "services/remote-config/RemoteConfigFirebase.h"
#include "services/remote-config/RemoteConfigValidator.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace sdk
{
class ICloudAnalyticsPlatform;
}

namespace QuillGames
{

// The remote configuration service. Create it, await Initialize(), then await Initialized(): that completes
// with true once the fetch has ended or after TIMEOUT_LIMIT ms of real time, whichever comes first.
class RemoteConfig final : public IRemoteConfig
{
public:
    static constexpr int TIMEOUT_LIMIT = 10000;
    // In the data folder: the stamp of the shipped schemas and defaults that passed their check.
    static constexpr const char* kShippedCheckFile = "remote-config-check.txt";
    static constexpr const char* DEFAULT_VALUE_ERROR = "[RemoteConfig] {0} key not found in default values!";
    static constexpr const char* REMOTE_FALLBACK_TO_DEFAULT_MESSAGE =
        "[RemoteConfig] {0} key not found in remote falling back to default";
    static constexpr const char* TIMEOUT_WARNING = "[RemoteConfig] Timeout, move on.";
    static constexpr const char* EARLY_READ_ERROR =
        "[Remote Config] Trying to GetValue before initialization is completed, the game will only use default "
        "values now to assure consistency :(";

    // `backend` is the platform to fetch from; without one (a tool run) the service completes at once on the
    // defaults. `analytics` receives the experiment user properties.
    RemoteConfig(std::shared_ptr<RemoteConfigFirebase> backend = nullptr,
                 std::shared_ptr<sdk::ICloudAnalyticsPlatform> analytics = nullptr,
                 std::shared_ptr<ILogger> logger = nullptr);
    ~RemoteConfig() override;
    // Member tasks are bound to it: they end (cancelled) with the service.
    const engine::LifePtr& Life() const { return life_.Life(); }

    engine::Task<void> Initialize();

    engine::SubscriptionId AddFinishedInitialization(std::function<void()> handler) override;
    void RemoveFinishedInitialization(engine::SubscriptionId id) override;
    engine::Task<bool> Initialized() const override { return initialized_.GetTask(); }

    using IRemoteConfig::GetValue;
    std::string GetValue(const std::string& key) override;
    std::string GetRemoteValue(const std::string& key) override;
    std::string GetDefaultValue(const std::string& key) override;

    bool RemoteIsValid() const { return remoteIsValid_; }
    bool LockedInDefault() const { return lockedInDefault_.load(); }
    RemoteConfigFirebase* Backend() const { return firebaseRemoteConfig_.get(); }

protected:
    void ReadTyped(const std::string& key, const std::function<void(const nlohmann::json&)>& read) override;

private:
    void ValidateInitialization();
    bool TryGetDefaultValue(const std::string& key, std::string& value);
    void DispachFetchCompleteEvent(bool timeout);
    void ValidateRemoteConfigs();
    void LogExperiments();
    void OnFetchComplete(RemoteConfigFirebase* sender);
    engine::Task<void> PerformTimeout(int timeout);
    std::string ValueOf(const std::string& key, bool& fromRemote);
    std::string DefaultOf(const std::string& key);
    // Hands `read` the tree of `text`, the key's value: the default's kept tree when `text` is the default's
    // text, else `text` parsed (throwing the parser's error).
    void ReadText(const std::string& key, const std::string& text,
                  const std::function<void(const nlohmann::json&)>& read) const;

    ServiceLog log_{"RemoteConfig", PackageLogTags::RemoteConfig};
    engine::Event<> finishedInitialization_;
    engine::CompletionSource<bool> initialized_;
    std::shared_ptr<RemoteConfigFirebase> firebaseRemoteConfig_;
    std::shared_ptr<RemoteConfigFirebase> pendingBackend_;
    std::shared_ptr<sdk::ICloudAnalyticsPlatform> analytics_;
    std::shared_ptr<const ConfigDefaults::Values> defaults_;
    bool remoteIsValid_ = false;
    RemoteConfigValidator remoteConfigValidator_;
    std::atomic<bool> lockedInDefault_{false};
    std::atomic<bool> completionClaimed_{false};
    engine::Subscription fetchSubscription_;
    std::mutex reportedMutex_;
    std::set<std::string> reportedBadValues_;
    engine::LifeOwner life_; // last: member tasks end before the members they use go
};

} // namespace QuillGames
