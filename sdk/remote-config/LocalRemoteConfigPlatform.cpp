/*
 * Serves remote configuration from an HTTP address or a local file, and keeps the activated set on
 * disk for the next start. The constructor loads that stored set; a fetch parses its source into a
 * waiting set, which lookups do not see until ActivateAsync makes it active and writes it out. The
 * mutex guards the sets, the status and the failure reason, while network, file and parsing work
 * in a fetch runs outside it. Fetch errors leave through Fail, which records them before throwing.
 */
#include "sdk/remote-config/LocalRemoteConfigPlatform.h"

#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "sdk/common/JsonDepth.h"
#include "sdk/common/JsonLinesFile.h"
#include "sdk/remote-config/RemoteValueLayers.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace sdk
{

LocalRemoteConfigSettings LocalRemoteConfigSettings::FromEnvironment(std::filesystem::path dataFolder)
{
    LocalRemoteConfigSettings settings;
    settings.dataFolder = std::move(dataFolder);
    // An unset variable leaves the source as the settings initialise it.
    if (const char* source = std::getenv("CRETAVALE_REMOTE_CONFIG_SOURCE"))
        settings.source = source;
    return settings;
}

LocalRemoteConfigPlatform::LocalRemoteConfigPlatform(LocalRemoteConfigSettings settings,
                                                     std::shared_ptr<engine::IHttpClient> http)
    : settings_(std::move(settings)), http_(std::move(http))
{
    // Needs no lock: no other thread can know the object yet.
    LoadActive();
}

std::map<std::string, std::string> LocalRemoteConfigPlatform::ToValueTexts(const std::string& json)
{
    // Checked on the raw text, ahead of dump below, which recurses once per level.
    if (JsonTooDeep(json, MaxJsonDepth + 1)) // the object holding the keys is one level of its own
        throw std::runtime_error("the values are nested deeper than " + std::to_string(MaxJsonDepth) + " levels");
    auto document = nlohmann::json::parse(json);
    // An array would otherwise pass, with its indexes "0", "1" taken as keys.
    if (!document.is_object())
        throw nlohmann::json::type_error::create(302, "the remote configuration is not a JSON object", nullptr);
    std::map<std::string, std::string> values;
    // Strings lose their quotes, everything else stays JSON text: {"a": "x", "b": true, "c": [1,
    // 2]} gives x, true and [1,2].
    for (auto& [key, value] : document.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return values;
}

void LocalRemoteConfigPlatform::LoadActive()
{
    if (settings_.dataFolder.empty())
        return;
    auto path = settings_.dataFolder / ActiveFileName;
    if (!std::filesystem::exists(path))
        return;
    std::string why;
    auto text = ReadWholeFile(path, 16 * 1024 * 1024, &why);
    try
    {
        if (!text)
            throw std::runtime_error(why);
        // {"values": {key: text}}: nothing in it nests deeper than two levels.
        if (JsonTooDeep(*text, 2))
            throw std::runtime_error("not a stored remote configuration");
        auto document = nlohmann::json::parse(*text);
        // A missing "values" or a value that is not a string throws here and is handled like a
        // parse error.
        auto values = document.at("values").get<std::map<std::string, std::string>>();
        // A value may itself be JSON text, as ToValueTexts produces, so each is checked on its
        // own. The active set is assigned only after all of them pass.
        for (const auto& [key, value] : values)
        {
            if (JsonTooDeep(value))
                throw std::runtime_error("the value of " + key + " is nested deeper than " +
                                         std::to_string(MaxJsonDepth) + " levels");
        }
        active_ = std::move(values);
    }
    catch (const std::exception& error)
    {
        // Kept aside once, as every damaged file is, so later starts neither read it nor say so again; the next
        // activation writes a new one, and until then the defaults serve.
        std::string kept;
        // A failed move must not escape, or the constructor would throw; the log line then just
        // leaves out the kept name.
        try
        {
            kept = "; it is kept as " + engine::FileSystem::MoveAside(path, ".bak").filename().string();
        }
        catch (const std::exception&)
        {
        }
        engine::Log::Error(std::string("Ignoring the stored remote configuration: ") + error.what() + kept, "sdk");
        active_.clear();
    }
}

engine::Task<void> LocalRemoteConfigPlatform::SetDefaultsAsync(std::map<std::string, std::string> defaults)
{
    std::lock_guard lock(mutex_);
    defaults_ = std::move(defaults);
    return engine::CompletedTask();
}

// Does not return, so callers need no return after it. It takes the mutex itself and must not be
// called with it held.
void LocalRemoteConfigPlatform::Fail(const std::string& message, bool offline)
{
    {
        std::lock_guard lock(mutex_);
        status_ = LastFetchStatus::Failure;
        failureReason_ = offline ? "NoSource" : "Error";
    }
    if (offline)
        throw FetchError::WorkingOffline(message);
    throw FetchError(message);
}

engine::Task<void> LocalRemoteConfigPlatform::FetchAsync(std::chrono::seconds minimumCacheAge)
{
    {
        // Released before the await below: the coroutine may resume on another thread, and a mutex
        // must be unlocked by the thread that locked it.
        std::lock_guard lock(mutex_);
        auto now = std::chrono::steady_clock::now();
        // Reuse needs a fetched set that still waits; after activation or discarding, the source
        // is asked whatever the age. With a minimum of 60 seconds a set fetched 20 seconds ago is
        // reused, one of 60 seconds is not, and a minimum of 0 fetches afresh.
        if (fetched_ && fetchedAt_ && minimumCacheAge.count() > 0 && now - *fetchedAt_ < minimumCacheAge)
        {
            status_ = LastFetchStatus::Success;
            failureReason_ = "None";
            co_return;
        }
        status_ = LastFetchStatus::Pending;
    }
    // Refers to this object's settings, and members are used after the await too, so the platform
    // must outlive a running fetch.
    const std::string& source = settings_.source;
    if (source.empty())
        Fail("No remote configuration source is set: working offline.", true);

    std::string body;
    // Anything without one of these lowercase prefixes is read as a file path.
    if (source.starts_with("http://") || source.starts_with("https://"))
    {
        if (!http_)
            Fail("No HTTP client for the remote configuration.");
        engine::HttpRequest request;
        request.url = source;
        request.timeoutMs = settings_.fetchTimeoutMs;
        request.noCache = true;
        request.headers.push_back({"Accept", "application/json"});
        engine::HttpResponse response = co_await http_->Send(std::move(request));
        // Only 200 is accepted, so even a 204 fails; status 0 stands for no answer, with the
        // reason in the error text.
        if (response.status != 200)
            Fail(response.status == 0 ? "The remote configuration could not be reached: " + response.error
                                      : "The remote configuration answered HTTP " + std::to_string(response.status));
        body = std::move(response.body);
    }
    else
    {
        std::string why;
        auto text = ReadWholeFile(source, 16 * 1024 * 1024, &why);
        if (!text)
            Fail("The remote configuration file " + why + ".");
        body = std::move(*text);
    }

    std::map<std::string, std::string> values;
    try
    {
        values = ToValueTexts(body);
    }
    catch (const std::exception& error)
    {
        // Nothing has been stored yet, so a set from an earlier fetch keeps waiting after a
        // failure.
        Fail(std::string("The remote configuration is refused: ") + error.what());
    }
    std::lock_guard lock(mutex_);
    fetched_ = std::move(values);
    // The age counts from the end of the fetch, not its start.
    fetchedAt_ = std::chrono::steady_clock::now();
    status_ = LastFetchStatus::Success;
    failureReason_ = "None";
}

LastFetchStatus LocalRemoteConfigPlatform::GetLastFetchStatus() const
{
    std::lock_guard lock(mutex_);
    return status_;
}

std::string LocalRemoteConfigPlatform::GetLastFetchFailureReason() const
{
    std::lock_guard lock(mutex_);
    return failureReason_;
}

engine::Task<bool> LocalRemoteConfigPlatform::ActivateAsync()
{
    std::string content;
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        if (!fetched_)
            return engine::Task<bool>::FromResult(false);
        // Compared before the move empties the fetched set. Equal sets give false, yet they are
        // still activated and written.
        changed = *fetched_ != active_;
        active_ = std::move(*fetched_);
        fetched_.reset();
        // Built under the lock but written after it, so lookups do not wait for the disk. A failed
        // write is only logged: the values are active for this run all the same.
        content = nlohmann::json{{"values", active_}}.dump(2);
    }
    if (!settings_.dataFolder.empty() && !WriteFileAtomically(settings_.dataFolder / ActiveFileName, content))
        engine::Log::Error("Cannot keep the activated remote configuration for the next run", "sdk");
    return engine::Task<bool>::FromResult(changed);
}

std::optional<std::map<std::string, std::string>> LocalRemoteConfigPlatform::GetFetchedView() const
{
    std::lock_guard lock(mutex_);
    if (!fetched_)
        return std::nullopt;
    return MergedView(*fetched_, defaults_);
}

void LocalRemoteConfigPlatform::DiscardFetched()
{
    std::lock_guard lock(mutex_);
    // The fetch time stays, but without a waiting set it no longer allows reuse.
    fetched_.reset();
}

ConfigValue LocalRemoteConfigPlatform::GetValue(const std::string& key) const
{
    // One lock over both sets, so a lookup cannot fall in the middle of an activation on another
    // thread.
    std::lock_guard lock(mutex_);
    return LookUpValue(active_, defaults_, key);
}

std::vector<std::string> LocalRemoteConfigPlatform::GetKeys() const
{
    std::lock_guard lock(mutex_);
    return KeysOf(active_, defaults_);
}

} // namespace sdk
