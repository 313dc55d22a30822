#pragma once

#include "engine/async/Task.h"

#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sdk
{

// Where a value came from.
enum class ValueSource
{
    StaticValue,  // the key is unknown: the empty text
    RemoteValue,  // an activated fetched value
    DefaultValue, // a registered default
};

struct ConfigValue
{
    std::string text;
    ValueSource source = ValueSource::StaticValue;
};

enum class LastFetchStatus
{
    Success,
    Failure,
    Pending,
};

const char* ToString(LastFetchStatus status);

struct InnerError
{
    std::string message;
    std::string stackTrace;
    std::string helpLink;
};

// A fetch that faulted, with the causes underneath it. `Offline()` marks a fetch that was not made because the
// device works offline by choice (no source configured): a normal state, not a fault.
class FetchError : public std::runtime_error
{
public:
    explicit FetchError(const std::string& message, std::vector<InnerError> inner = {})
        : std::runtime_error(message), inner_(std::move(inner))
    {
    }
    static FetchError WorkingOffline(const std::string& message)
    {
        FetchError error(message);
        error.offline_ = true;
        return error;
    }
    const std::vector<InnerError>& Inner() const { return inner_; }
    bool Offline() const { return offline_; }

private:
    std::vector<InnerError> inner_;
    bool offline_ = false;
};

// The remote-configuration service: registered defaults, one fetched set, one activated set. Lookups may be
// called from any thread.
class IRemoteConfigPlatform
{
public:
    virtual ~IRemoteConfigPlatform() = default;

    virtual engine::Task<void> SetDefaultsAsync(std::map<std::string, std::string> defaults) = 0;
    // Completes when the fetch ends; fails with FetchError, or with engine::OperationCanceled when cancelled.
    // A cached fetch younger than `minimumCacheAge` is reused instead of asking the server.
    virtual engine::Task<void> FetchAsync(std::chrono::seconds minimumCacheAge) = 0;
    virtual LastFetchStatus GetLastFetchStatus() const = 0;
    // The reason of the last failed fetch, by name ("None" when the last fetch did not fail).
    virtual std::string GetLastFetchFailureReason() const = 0;
    // Makes the fetched set the active one; true when something changed.
    virtual engine::Task<bool> ActivateAsync() = 0;
    // The fetched set waiting for activation as lookups would see it once active (fetched values over the
    // registered defaults), so it can be checked first; nothing when no fetched set waits.
    virtual std::optional<std::map<std::string, std::string>> GetFetchedView() const = 0;
    // Drops the fetched set without activating it; the active set stays.
    virtual void DiscardFetched() = 0;

    virtual ConfigValue GetValue(const std::string& key) const = 0;
    // Every key of the active set and of the defaults, sorted.
    virtual std::vector<std::string> GetKeys() const = 0;
};

} // namespace sdk
