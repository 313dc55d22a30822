/*
 * Plays a remote configuration service from a script: a fetch opens a pending source, and Finish
 * settles the status, the fetched set and then the task, either at once or when the test asks.
 * Activation then moves the fetched set over the active one, which lookups combine with the
 * defaults. The mutex covers the value sets, the status and the failure reason; the script and the
 * pending source are used without it, so scripting, fetching and finishing belong on one thread.
 */
#include "sdk/remote-config/FakeRemoteConfigPlatform.h"

#include "sdk/remote-config/RemoteValueLayers.h"

#include <thread>

namespace sdk
{

void FakeRemoteConfigPlatform::SetRemoteValues(std::map<std::string, std::string> values)
{
    std::lock_guard lock(mutex_);
    remote_ = std::move(values);
}

void FakeRemoteConfigPlatform::SetActiveValues(std::map<std::string, std::string> values)
{
    std::lock_guard lock(mutex_);
    active_ = std::move(values);
}

void FakeRemoteConfigPlatform::ScriptFetch(Outcome outcome, LastFetchStatus statusAfter, std::string failureReason,
                                           std::vector<InnerError> inner)
{
    // The script stays in force for later fetches until it is replaced. Outcome and status are
    // independent: a task can succeed while the status reads Failure.
    outcome_ = outcome;
    statusAfter_ = statusAfter;
    scriptedReason_ = std::move(failureReason);
    inner_ = std::move(inner);
}

engine::Task<void> FakeRemoteConfigPlatform::SetDefaultsAsync(std::map<std::string, std::string> defaults)
{
    // Fails before anything is stored, so earlier defaults remain; the message is kept, so later
    // calls fail as well.
    if (setDefaultsError_)
        return engine::Task<void>::FromException(std::make_exception_ptr(std::runtime_error(*setDefaultsError_)));
    std::lock_guard lock(mutex_);
    defaults_ = std::move(defaults);
    return engine::CompletedTask();
}

engine::Task<void> FakeRemoteConfigPlatform::FetchAsync(std::chrono::seconds minimumCacheAge)
{
    ++fetchCount_;
    lastCacheAge_ = minimumCacheAge;
    {
        std::lock_guard lock(mutex_);
        status_ = LastFetchStatus::Pending;
    }
    pending_.emplace();
    // Taken before Finish, which empties pending_.
    auto task = pending_->GetTask();
    if (outcome_ == Outcome::Succeed || outcome_ == Outcome::Fail || outcome_ == Outcome::Cancel)
        Finish(outcome_, false);
    return task;
}

void FakeRemoteConfigPlatform::Finish(Outcome outcome, bool fromWorkerThread)
{
    // Without a pending fetch nothing changes, so a second Complete has no effect.
    if (!pending_)
        return;
    // Emptied before the completion, so a continuation that starts another fetch does not have its
    // new source cleared here.
    auto source = std::move(*pending_);
    pending_.reset();
    {
        // Settled before the task completes, and the lock is let go by then: a continuation may
        // read the status or activate, which would deadlock if the mutex were still held.
        std::lock_guard lock(mutex_);
        status_ = statusAfter_;
        failureReason_ = statusAfter_ == LastFetchStatus::Failure ? scriptedReason_ : "None";
        // Succeed with a scripted Failure status leaves the fetched set as it was.
        if (outcome == Outcome::Succeed && statusAfter_ == LastFetchStatus::Success)
            fetched_ = remote_;
    }
    auto complete = [source, outcome, inner = inner_]() mutable
    {
        if (outcome == Outcome::Fail)
            source.TrySetException(std::make_exception_ptr(FetchError("The fetch failed.", inner)));
        else if (outcome == Outcome::Cancel)
            source.TrySetCanceled();
        else
            source.TrySetResult();
    };
    if (fromWorkerThread)
        std::thread(complete).join();
    else
        complete();
}

void FakeRemoteConfigPlatform::Complete(bool fromWorkerThread)
{
    Finish(Outcome::Succeed, fromWorkerThread);
}
void FakeRemoteConfigPlatform::FailNow(bool fromWorkerThread)
{
    Finish(Outcome::Fail, fromWorkerThread);
}
void FakeRemoteConfigPlatform::CancelNow(bool fromWorkerThread)
{
    Finish(Outcome::Cancel, fromWorkerThread);
}

LastFetchStatus FakeRemoteConfigPlatform::GetLastFetchStatus() const
{
    std::lock_guard lock(mutex_);
    return status_;
}

std::string FakeRemoteConfigPlatform::GetLastFetchFailureReason() const
{
    std::lock_guard lock(mutex_);
    return failureReason_;
}

engine::Task<bool> FakeRemoteConfigPlatform::ActivateAsync()
{
    std::lock_guard lock(mutex_);
    // Counts calls, including those that find nothing to activate.
    ++activateCount_;
    if (!fetched_)
        return engine::Task<bool>::FromResult(false);
    active_ = std::move(*fetched_);
    // A moved-from optional still holds a value; without the reset the next activation would
    // install an emptied map.
    fetched_.reset();
    return engine::Task<bool>::FromResult(true);
}

std::optional<std::map<std::string, std::string>> FakeRemoteConfigPlatform::GetFetchedView() const
{
    std::lock_guard lock(mutex_);
    if (!fetched_)
        return std::nullopt;
    return MergedView(*fetched_, defaults_);
}

void FakeRemoteConfigPlatform::DiscardFetched()
{
    std::lock_guard lock(mutex_);
    fetched_.reset();
}

ConfigValue FakeRemoteConfigPlatform::GetValue(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    return LookUpValue(active_, defaults_, key);
}

std::vector<std::string> FakeRemoteConfigPlatform::GetKeys() const
{
    std::lock_guard lock(mutex_);
    return KeysOf(active_, defaults_);
}

std::map<std::string, std::string> FakeRemoteConfigPlatform::Defaults() const
{
    std::lock_guard lock(mutex_);
    return defaults_;
}

engine::Task<DependencyStatus> FakeCloudPlatform::CheckDependenciesAsync()
{
    ++checks_;
    DependencyStatus status = statuses_.empty() ? DependencyStatus::Available : statuses_.front();
    // The last status is never removed: {UnavailableMissing, Available} answers
    // UnavailableMissing, Available, Available and so on.
    if (statuses_.size() > 1)
        statuses_.pop_front();
    return engine::Task<DependencyStatus>::FromResult(status);
}

engine::Task<void> FakeCloudPlatform::FixDependenciesAsync()
{
    ++fixes_;
    return engine::CompletedTask();
}

} // namespace sdk
