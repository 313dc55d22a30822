#pragma once

#include "engine/async/Life.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "sdk/remote-config/IRemoteConfigPlatform.h"
#include "services/ServiceLog.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QuillGames
{

// The remote configuration service's backend: registers the local defaults with the platform, starts one
// fetch per run, activates what it brought and answers lookups from the platform's active set.
class RemoteConfigFirebase
{
public:
    struct Options
    {
        // The start may wait for a "creation_date" preference before fetching: `creationDateWaits` waits of
        // 500 ms while `hasCreationDate` says no. Nothing writes that preference, so by default there is no wait.
        int creationDateWaits = 0;
        std::function<bool()> hasCreationDate;
        std::shared_ptr<ILogger> logger;
    };

    explicit RemoteConfigFirebase(std::shared_ptr<sdk::IRemoteConfigPlatform> platform);
    RemoteConfigFirebase(std::shared_ptr<sdk::IRemoteConfigPlatform> platform, Options options);
    ~RemoteConfigFirebase();
    // Member tasks are bound to it: they end (cancelled) with the service.
    const engine::LifePtr& Life() const { return life_.Life(); }
    RemoteConfigFirebase(const RemoteConfigFirebase&) = delete;
    RemoteConfigFirebase& operator=(const RemoteConfigFirebase&) = delete;

    // Raised once per fetch, on the main thread, with this backend as sender.
    engine::Event<RemoteConfigFirebase*>& OnCompleteFetch() { return onCompleteFetch_; }

    // Ends once the fetch has been started, not when it has finished.
    engine::Task<void> Initialize();

    bool HasKeyValue(const std::string& key) const;
    std::string GetStringValue(const std::string& key) const;
    bool GetBooleanValue(const std::string& key) const;
    double GetDoubleValue(const std::string& key) const;
    std::vector<std::string> GetAllKeys() const;

    sdk::IRemoteConfigPlatform& Platform() const { return *platform_; }

    // Checks a fetched set (every key and its text, as lookups would see them once active) before it is activated;
    // a set it refuses is dropped and the active set stays. Every activation goes through it, a fetch that ends
    // after the service's time-out too.
    using ActivationCheck = std::function<bool(const std::vector<std::string>& keys,
                                               const std::function<std::string(const std::string&)>& valueOf)>;
    void SetActivationCheck(ActivationCheck check) { activationCheck_ = std::move(check); }

private:
    engine::Task<void> AwaitForCreationDateUserProperty();
    engine::Task<void> LoadAndSetRemoteConfigDefaultValues();
    void Fetch();
    engine::Task<void> FetchCompleted(engine::Task<void> fetchTask);
    void ApplyFetchedData();
    bool AcceptFetched() const;

    std::shared_ptr<sdk::IRemoteConfigPlatform> platform_;
    Options options_;
    ServiceLog log_{"RemoteConfig", PackageLogTags::RemoteConfig};
    engine::Event<RemoteConfigFirebase*> onCompleteFetch_;
    ActivationCheck activationCheck_;
    engine::LifeOwner life_; // last: member tasks end before the members they use go
};

} // namespace QuillGames
