#pragma once

#include "sdk/remote-config/ICloudPlatform.h"
#include "sdk/remote-config/IRemoteConfigPlatform.h"

#include <deque>
#include <mutex>
#include <optional>

namespace sdk
{

// Scripted remote configuration for tests.
class FakeRemoteConfigPlatform final : public IRemoteConfigPlatform
{
public:
    enum class Outcome
    {
        Succeed,       // completes at once; the remote values become the fetched set
        Fail,          // faults at once with a FetchError
        Cancel,        // ends cancelled at once
        NeverComplete, // stays pending for ever
        Manual,        // pending until Complete/FailNow/CancelNow
    };

    // What a successful fetch brings.
    void SetRemoteValues(std::map<std::string, std::string> values);
    // Values already active, as though activated in an earlier run.
    void SetActiveValues(std::map<std::string, std::string> values);
    void ScriptFetch(Outcome outcome, LastFetchStatus statusAfter = LastFetchStatus::Success,
                     std::string failureReason = "Error", std::vector<InnerError> inner = {});
    // Completions of a manual fetch; `fromWorkerThread` completes it on a thread of its own, as the SDK does.
    void Complete(bool fromWorkerThread = false);
    void FailNow(bool fromWorkerThread = false);
    void CancelNow(bool fromWorkerThread = false);
    // SetDefaultsAsync fails with this message.
    void FailSetDefaults(std::string message) { setDefaultsError_ = std::move(message); }

    engine::Task<void> SetDefaultsAsync(std::map<std::string, std::string> defaults) override;
    engine::Task<void> FetchAsync(std::chrono::seconds minimumCacheAge) override;
    LastFetchStatus GetLastFetchStatus() const override;
    std::string GetLastFetchFailureReason() const override;
    engine::Task<bool> ActivateAsync() override;
    std::optional<std::map<std::string, std::string>> GetFetchedView() const override;
    void DiscardFetched() override;
    ConfigValue GetValue(const std::string& key) const override;
    std::vector<std::string> GetKeys() const override;

    int FetchCount() const { return fetchCount_; }
    int ActivateCount() const { return activateCount_; }
    std::optional<std::chrono::seconds> LastCacheAge() const { return lastCacheAge_; }
    std::map<std::string, std::string> Defaults() const;
    bool HasPendingFetch() const { return pending_.has_value(); }

private:
    void Finish(Outcome outcome, bool fromWorkerThread);

    mutable std::mutex mutex_;
    std::map<std::string, std::string> remote_;
    std::map<std::string, std::string> active_;
    std::map<std::string, std::string> defaults_;
    std::optional<std::map<std::string, std::string>> fetched_;
    Outcome outcome_ = Outcome::Succeed;
    LastFetchStatus statusAfter_ = LastFetchStatus::Success;
    LastFetchStatus status_ = LastFetchStatus::Pending;
    std::string failureReason_ = "None";
    std::string scriptedReason_ = "Error";
    std::vector<InnerError> inner_;
    std::optional<engine::CompletionSource<void>> pending_;
    std::optional<std::string> setDefaultsError_;
    int fetchCount_ = 0;
    int activateCount_ = 0;
    std::optional<std::chrono::seconds> lastCacheAge_;
};

// Scripted dependency check: statuses are handed out in order, the last one repeating.
class FakeCloudPlatform final : public ICloudPlatform
{
public:
    explicit FakeCloudPlatform(std::deque<DependencyStatus> statuses = {DependencyStatus::Available})
        : statuses_(std::move(statuses))
    {
    }
    engine::Task<DependencyStatus> CheckDependenciesAsync() override;
    engine::Task<void> FixDependenciesAsync() override;
    int CheckCount() const { return checks_; }
    int FixCount() const { return fixes_; }

private:
    std::deque<DependencyStatus> statuses_;
    int checks_ = 0;
    int fixes_ = 0;
};

} // namespace sdk
