/*
 * Serves configuration values by choosing between the backend's active set and the local defaults.
 * Initialize loads the defaults, starts the time-out and the backend, and whichever ends first
 * goes through DispachFetchCompleteEvent, which validates the remote set and completes
 * initialized_. Reads then go through ValueOf, which needs remoteIsValid_ set and lockedInDefault_
 * clear to use a remote text. A read made before completion sets that lock, and typed reads retry
 * with the default when the chosen text does not fit.
 */
#include "services/remote-config/RemoteConfig.h"

#include "engine/assets/JsonText.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "sdk/analytics/ICloudAnalyticsPlatform.h"
#include "services/remote-config/ConfigDefaults.h"

#include <fmt/format.h>

namespace QuillGames
{
// The backend waits in pendingBackend_ until Initialize, so earlier reads find no
// firebaseRemoteConfig_ and cannot reach it. The validator takes a copy of the logger because the
// body moves the parameter away.
RemoteConfig::RemoteConfig(std::shared_ptr<RemoteConfigFirebase> backend,
                           std::shared_ptr<sdk::ICloudAnalyticsPlatform> analytics, std::shared_ptr<ILogger> logger)
    : pendingBackend_(std::move(backend)), analytics_(std::move(analytics)), remoteConfigValidator_(logger)
{
    log_.SetLogger(std::move(logger));
}

RemoteConfig::~RemoteConfig() = default;

// The caller keeps the id and hands it to RemoveFinishedInitialization. The event is raised at
// most once, so a handler added after completion is not called.
engine::SubscriptionId RemoteConfig::AddFinishedInitialization(std::function<void()> handler)
{
    return finishedInitialization_.Subscribe(std::move(handler)).Release();
}

void RemoteConfig::RemoveFinishedInitialization(engine::SubscriptionId id)
{
    finishedInitialization_.Unsubscribe(id);
}

engine::Task<void> RemoteConfig::Initialize()
{
    // The time-out counts from here and covers the backend's start as well.
    PerformTimeout(TIMEOUT_LIMIT).Forget();
    // Loaded before any path below can complete the service, since completion opens the reads that
    // need these texts. Until this line runs, TryGetDefaultValue finds nothing.
    defaults_ = ConfigDefaults::Load();
    // Without a data folder (no engine) nothing is kept and the shipped defaults are checked every time.
    const auto& dataFolder = engine::Application::persistentDataPath();
    remoteConfigValidator_.InitShipped(defaults_->texts,
                                       dataFolder.empty() ? std::filesystem::path() : dataFolder / kShippedCheckFile);
    if (!pendingBackend_)
    {
        DispachFetchCompleteEvent(false);
        co_return;
    }
    // The check and the subscription are both in place before the backend starts; otherwise a
    // quick fetch could be activated unchecked or end unnoticed.
    firebaseRemoteConfig_ = std::move(pendingBackend_);
    firebaseRemoteConfig_->SetActivationCheck(
        [this](const std::vector<std::string>& keys, const std::function<std::string(const std::string&)>& valueOf)
        { return remoteConfigValidator_.Validate(keys, valueOf); });
    fetchSubscription_ = firebaseRemoteConfig_->OnCompleteFetch().Subscribe([this](RemoteConfigFirebase* sender)
                                                                            { OnFetchComplete(sender); });
    co_await firebaseRemoteConfig_->Initialize();
}

engine::Task<void> RemoteConfig::PerformTimeout(int timeout)
{
    // Without a scheduler there is nothing to wait on, so completion then depends on the fetch
    // alone.
    if (!engine::Scheduler::TryCurrent())
    {
        log_.Warning("[RemoteConfig] No frame loop: the fetch has no time-out.");
        co_return;
    }
    // Dividing by 1000.0 keeps fractions of a second: 10000 gives 10 s, and 2500 would give 2.5 s
    // rather than 2.
    co_await engine::RealDelay(timeout / 1000.0);
    DispachFetchCompleteEvent(true);
}

void RemoteConfig::OnFetchComplete(RemoteConfigFirebase*)
{
    DispachFetchCompleteEvent(false);
}

void RemoteConfig::DispachFetchCompleteEvent(bool timeout)
{
    // The first of fetch completion and time-out wins; the other one changes nothing.
    if (initialized_.IsCompleted() || completionClaimed_.exchange(true))
        return;
    log_.Info(fmt::format(fmt::runtime("Fetch Completed. Timeout: {0}."), timeout ? "True" : "False"));
    if (timeout)
        log_.Warning(TIMEOUT_WARNING);
    // Validation comes before the result is set, so code woken by Initialized() already sees the
    // final remoteIsValid_. After a time-out it judges whatever set is active at that moment, and
    // a later fetch does not run it again.
    ValidateRemoteConfigs();
    initialized_.TrySetResult(true);
    log_.Info("Initialized: True");
    LogExperiments();
    if (finishedInitialization_.Count() > 0)
        finishedInitialization_.Invoke();
}

void RemoteConfig::ValidateRemoteConfigs()
{
    // No backend counts as valid; ValueOf then finds no remote text and goes on to the defaults.
    remoteIsValid_ = firebaseRemoteConfig_ ? remoteConfigValidator_.Validate(*firebaseRemoteConfig_) : true;
    log_.Info(remoteIsValid_ ? "RemoteConfig have passed validation"
                             : "RemoteConfig have been rejected, using default only");
}

void RemoteConfig::LogExperiments()
{
    if (!firebaseRemoteConfig_)
        return;
    for (const char* key : {"experiment_1", "experiment_2", "experiment_3", "experiment_4"})
    {
        if (!firebaseRemoteConfig_->HasKeyValue(key))
            continue;
        std::string value = firebaseRemoteConfig_->GetStringValue(key);
        if (analytics_)
            analytics_->SetUserProperty(key, value);
        log_.Info(std::string("Set property ") + key + " to " + value);
    }
}

// An early read locks the service on the defaults for good, as nothing clears the flag. If a key
// is read at 3 s and the fetch ends at 4 s, GetValue still gives defaults afterwards, so the game
// never sees a mix of both sets. GetRemoteValue ignores the lock.
void RemoteConfig::ValidateInitialization()
{
    if (initialized_.IsCompleted())
        return;
    engine::Log::Error(EARLY_READ_ERROR);
    lockedInDefault_ = true;
}

// True means the key exists, even with an empty text; callers that need content test for that
// themselves.
bool RemoteConfig::TryGetDefaultValue(const std::string& key, std::string& value)
{
    value.clear();
    if (!defaults_)
        return false;
    auto it = defaults_->texts.find(key);
    if (it == defaults_->texts.end())
        return false;
    value = it->second;
    return true;
}

// An empty remote text counts as missing and falls through to the default. An empty default is
// logged as an error and gives the empty text, just as an unknown key does.
std::string RemoteConfig::ValueOf(const std::string& key, bool& fromRemote)
{
    fromRemote = false;
    if (remoteIsValid_ && !lockedInDefault_.load())
    {
        std::string remote = firebaseRemoteConfig_ && firebaseRemoteConfig_->HasKeyValue(key)
                                 ? firebaseRemoteConfig_->GetStringValue(key)
                                 : std::string();
        if (!remote.empty())
        {
            fromRemote = true;
            return remote;
        }
        log_.Info(fmt::format(fmt::runtime(REMOTE_FALLBACK_TO_DEFAULT_MESSAGE), key));
    }
    std::string value;
    if (TryGetDefaultValue(key, value) && !value.empty())
        return value;
    log_.Error(fmt::format(fmt::runtime(DEFAULT_VALUE_ERROR), key));
    return {};
}

std::string RemoteConfig::GetValue(const std::string& key)
{
    ValidateInitialization();
    bool fromRemote = false;
    return ValueOf(key, fromRemote);
}

std::string RemoteConfig::GetRemoteValue(const std::string& key)
{
    ValidateInitialization();
    if (firebaseRemoteConfig_ && firebaseRemoteConfig_->HasKeyValue(key))
        return firebaseRemoteConfig_->GetStringValue(key);
    return {};
}

std::string RemoteConfig::GetDefaultValue(const std::string& key)
{
    ValidateInitialization();
    std::string value;
    if (!TryGetDefaultValue(key, value))
        log_.Error(fmt::format(fmt::runtime(DEFAULT_VALUE_ERROR), key));
    return value;
}

void RemoteConfig::ReadText(const std::string& key, const std::string& text,
                            const std::function<void(const nlohmann::json&)>& read) const
{
    // A remote value the same as the default (as the local platform serves them) reads to the same tree.
    if (defaults_)
        if (auto it = defaults_->documents.find(key); it != defaults_->documents.end() && defaults_->texts.at(key) == text)
        {
            read(it->second);
            return;
        }
    nlohmann::json document;
    // When the fast reader declines the text, nlohmann's parser has the last word: it either reads
    // the text or throws the error that ReadTyped reports.
    if (!engine::TryParseJson(text, document))
        document = nlohmann::json::parse(text);
    read(document);
}

// May call `read` twice, so `read` must bear a second call after it has thrown. For a number
// record with remote text "abc" and default "5", parsing "abc" throws, the error is logged, and
// `read` then gets 5. With no text at all, `read` is not called.
void RemoteConfig::ReadTyped(const std::string& key, const std::function<void(const nlohmann::json&)>& read)
{
    ValidateInitialization();
    bool fromRemote = false;
    std::string text = ValueOf(key, fromRemote);
    if (text.empty())
        return;
    try
    {
        ReadText(key, text, read);
        return;
    }
    catch (const std::exception& error)
    {
        bool first = false;
        {
            // Insertion tells whether this key was reported before, so a value read every frame
            // logs this error once. The lock covers the set alone and is released before logging.
            std::lock_guard lock(reportedMutex_);
            first = reportedBadValues_.insert(key).second;
        }
        if (first)
            log_.Error("[RemoteConfig] " + key + (fromRemote ? " remote value" : " default value") +
                       " does not read as its record" + (fromRemote ? ", using the default: " : ": ") + error.what());
        // The text that failed was already the default, so trying it again would fail the same
        // way.
        if (!fromRemote)
            return;
    }
    std::string fallback;
    if (!TryGetDefaultValue(key, fallback) || fallback.empty())
        return;
    try
    {
        ReadText(key, fallback, read);
    }
    catch (const std::exception& error)
    {
        log_.Error("[RemoteConfig] " + key + " default value does not read as its record: " + error.what());
    }
}

} // namespace QuillGames
