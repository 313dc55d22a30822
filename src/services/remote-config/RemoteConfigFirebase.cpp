/*
 * Starts the platform's fetch, decides whether the fetched set may become active, and reports the
 * end to its listeners. Initialize runs the dependency check, the optional wait and the
 * registration of defaults in that order, then lets FetchCompleted run on its own. That task sorts
 * the outcome, applies a successful fetch through ApplyFetchedData and AcceptFetched, and raises
 * the event last. Lookups hold no copy here; they ask the platform each time.
 */
#include "services/remote-config/RemoteConfigFirebase.h"

#include "engine/async/Awaitables.h"
#include "engine/log/Log.h"
#include "services/remote-config/ConfigDefaults.h"
#include "services/remote-config/FirebaseInitializer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace QuillGames
{
namespace
{

// The message as a sentence: one full stop at its end.
std::string Sentence(std::string text)
{
    // "Time-out" becomes "Time-out.", "Done." stays as it is, and an empty text becomes ".".
    if (text.empty() || text.back() != '.')
        text += '.';
    return text;
}

double GetDoubleOf(const std::string& text)
{
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // strtod leaves `end` at the start when it read no number, which gives 0. Text after a number
    // is ignored: "12abc" gives 12, "abc" gives 0.
    return end == text.c_str() ? 0.0 : value;
}
} // namespace

RemoteConfigFirebase::RemoteConfigFirebase(std::shared_ptr<sdk::IRemoteConfigPlatform> platform)
    : RemoteConfigFirebase(std::move(platform), Options{})
{
}

RemoteConfigFirebase::RemoteConfigFirebase(std::shared_ptr<sdk::IRemoteConfigPlatform> platform, Options options)
    : platform_(std::move(platform)), options_(std::move(options))
{
    log_.SetLogger(options_.logger);
}

RemoteConfigFirebase::~RemoteConfigFirebase() = default;

engine::Task<void> RemoteConfigFirebase::Initialize()
{
    (void)co_await FirebaseInitializer::CheckFirebaseDependencies();
    // The result of the dependency check is dropped on purpose of flow: a failed check still leads
    // to the registration of defaults and the fetch.
    co_await AwaitForCreationDateUserProperty();
    co_await LoadAndSetRemoteConfigDefaultValues();
    Fetch();
}

engine::Task<void> RemoteConfigFirebase::AwaitForCreationDateUserProperty()
{
    // With 4 waits this lasts at most 2 s. A missing hasCreationDate counts as no, so all the
    // waits are then spent.
    for (int i = 0; i < options_.creationDateWaits; ++i)
    {
        if (options_.hasCreationDate && options_.hasCreationDate())
            co_return;
        co_await engine::RealDelay(0.5);
    }
}

engine::Task<void> RemoteConfigFirebase::LoadAndSetRemoteConfigDefaultValues()
{
    co_await platform_->SetDefaultsAsync(ConfigDefaults::GetDefaultValues());
}

void RemoteConfigFirebase::Fetch()
{
    // Cache age zero: ask the server every time.
    FetchCompleted(platform_->FetchAsync(std::chrono::seconds(0))).Forget();
}

engine::Task<void> RemoteConfigFirebase::FetchCompleted(engine::Task<void> fetchTask)
{
    // The handlers just note the outcome, so success, failure and cancellation all reach the event
    // at the end. An error that is neither a cancellation nor a FetchError counts as a fault that
    // is not offline.
    bool cancelled = false;
    bool faulted = false;
    bool offline = false;
    std::string message;
    std::vector<sdk::InnerError> inner;
    try
    {
        // Resumes on the main thread, wherever the platform completes the fetch.
        co_await fetchTask;
    }
    catch (const engine::OperationCanceled&)
    {
        cancelled = true;
    }
    catch (const sdk::FetchError& error)
    {
        faulted = true;
        offline = error.Offline();
        message = error.what();
        inner = error.Inner();
    }
    catch (const std::exception& error)
    {
        faulted = true;
        message = error.what();
    }
    if (cancelled)
        log_.Error("Fetch canceled.");
    else if (faulted && offline)
        log_.Info("Fetch encountered an error: " + Sentence(message)); // working offline is normal
    else if (faulted)
    {
        log_.Error("Fetch encountered an error: " + Sentence(message));
        for (const auto& error : inner)
            log_.Error("Inner exception Message: " + error.message + ". Stack trace: " + error.stackTrace +
                       ". Help link " + error.helpLink);
    }
    else
    {
        log_.Info("Fetch completed successfully.");
        ApplyFetchedData();
    }
    // Raised after a failed or cancelled fetch too: the service waits for it and would otherwise
    // sit until its time-out. It follows ApplyFetchedData, so the decision on the fetched set has
    // been made when listeners run.
    if (onCompleteFetch_.Count() > 0)
    {
        log_.Info("Executing OnCompleteFetch");
        onCompleteFetch_.Invoke(this);
    }
}

// A fetch task that ended without an error is not enough: the platform's own status must be
// Success before anything is activated.
void RemoteConfigFirebase::ApplyFetchedData()
{
    log_.Info("Applying fetched data ...");
    switch (platform_->GetLastFetchStatus())
    {
    case sdk::LastFetchStatus::Success:
        if (!AcceptFetched())
        {
            // The last good set stays active (and kept for the next run); the fetched one goes.
            platform_->DiscardFetched();
            log_.Info("Fetched data rejected; the active data stays.");
            break;
        }
        platform_->ActivateAsync().Forget();
        log_.Info("Remote data is available now.");
        break;
    case sdk::LastFetchStatus::Failure:
        log_.Info("Fetch failed. Failure reason: " + platform_->GetLastFetchFailureReason());
        break;
    case sdk::LastFetchStatus::Pending:
        log_.Info("Fetch status is pending.");
        break;
    }
}

// Without an installed check each fetched set is accepted.
bool RemoteConfigFirebase::AcceptFetched() const
{
    if (!activationCheck_)
        return true;
    auto view = platform_->GetFetchedView();
    if (!view)
        return true; // nothing waits: activation changes nothing
    std::vector<std::string> keys;
    keys.reserve(view->size());
    for (const auto& entry : *view)
        keys.push_back(entry.first);
    // The lookup refers to the local view, so the check must use it during the call and not keep
    // it. at() throws for a key outside the fetched set.
    return activationCheck_(keys, [&](const std::string& key) { return view->at(key); });
}

bool RemoteConfigFirebase::HasKeyValue(const std::string& key) const
{
    // Any source other than StaticValue counts as having a value, even when its text is empty.
    return platform_->GetValue(key).source != sdk::ValueSource::StaticValue;
}

std::string RemoteConfigFirebase::GetStringValue(const std::string& key) const
{
    return platform_->GetValue(key).text;
}

// Case does not matter but the whole text must match: "YES" becomes "yes" and is true, while "2",
// " true" and a missing text are false. The unsigned char parameter keeps tolower within its valid
// range for bytes above 127.
bool RemoteConfigFirebase::GetBooleanValue(const std::string& key) const
{
    std::string text = platform_->GetValue(key).text;
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "1" || text == "true" || text == "t" || text == "yes" || text == "y" || text == "on";
}

// A result of 0 can mean the number zero or a text that is no number; HasKeyValue tells whether
// the key has a value at all.
double RemoteConfigFirebase::GetDoubleValue(const std::string& key) const
{
    return GetDoubleOf(platform_->GetValue(key).text);
}

std::vector<std::string> RemoteConfigFirebase::GetAllKeys() const
{
    return platform_->GetKeys();
}

} // namespace QuillGames
