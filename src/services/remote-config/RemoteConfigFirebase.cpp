#include "services/remote-config/RemoteConfigFirebase.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "services/remote-config/ConfigDefaults.h"
#include "services/remote-config/FirebaseInitializer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace QuillGames
{
namespace
{
constexpr const char* Tag = "RemoteConfig";

double GetDoubleOf(const std::string& text)
{
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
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
}

RemoteConfigFirebase::~RemoteConfigFirebase() { life_->alive = false; }

engine::Task<void> RemoteConfigFirebase::Initialize()
{
    co_await engine::BindTo(life_);
    (void)co_await FirebaseInitializer::CheckFirebaseDependencies();
    co_await AwaitForCreationDateUserProperty();
    co_await LoadAndSetRemoteConfigDefaultValues();
    Fetch();
}

engine::Task<void> RemoteConfigFirebase::AwaitForCreationDateUserProperty()
{
    co_await engine::BindTo(life_);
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
    co_await engine::BindTo(life_);
    bool cancelled = false;
    bool faulted = false;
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
        message = error.what();
        inner = error.Inner();
    }
    catch (const std::exception& error)
    {
        faulted = true;
        message = error.what();
    }
    if (cancelled)
        engine::Log::Error("Fetch canceled.", Tag);
    else if (faulted)
    {
        engine::Log::Error("Fetch encountered an error: " + message + ".", Tag);
        for (const auto& error : inner)
            engine::Log::Error("Inner exception Message: " + error.message + ". Stack trace: " + error.stackTrace +
                                   ". Help link " + error.helpLink,
                               Tag);
    }
    else
    {
        engine::Log::Info("Fetch completed successfully.", Tag);
        ApplyFetchedData();
    }
    if (onCompleteFetch_.Count() > 0)
    {
        engine::Log::Info("Executing OnCompleteFetch", Tag);
        onCompleteFetch_.Invoke(this);
    }
}

void RemoteConfigFirebase::ApplyFetchedData()
{
    engine::Log::Info("Applying fetched data ...", Tag);
    switch (platform_->GetLastFetchStatus())
    {
    case sdk::LastFetchStatus::Success:
        platform_->ActivateAsync().Forget();
        engine::Log::Info("Remote data is available now.", Tag);
        break;
    case sdk::LastFetchStatus::Failure:
        engine::Log::Info("Fetch failed. Failure reason: " + platform_->GetLastFetchFailureReason(), Tag);
        break;
    case sdk::LastFetchStatus::Pending:
        engine::Log::Info("Fetch status is pending.", Tag);
        break;
    }
}

bool RemoteConfigFirebase::HasKeyValue(const std::string& key) const
{
    return platform_->GetValue(key).source != sdk::ValueSource::StaticValue;
}

std::string RemoteConfigFirebase::GetStringValue(const std::string& key) const { return platform_->GetValue(key).text; }

bool RemoteConfigFirebase::GetBooleanValue(const std::string& key) const
{
    std::string text = platform_->GetValue(key).text;
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "1" || text == "true" || text == "t" || text == "yes" || text == "y" || text == "on";
}

double RemoteConfigFirebase::GetDoubleValue(const std::string& key) const
{
    return GetDoubleOf(platform_->GetValue(key).text);
}

std::vector<std::string> RemoteConfigFirebase::GetAllKeys() const { return platform_->GetKeys(); }

} // namespace QuillGames
