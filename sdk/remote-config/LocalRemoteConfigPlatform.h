#pragma once

#include "engine/net/HttpClient.h"
#include "sdk/remote-config/IRemoteConfigPlatform.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

namespace sdk
{

struct LocalRemoteConfigSettings
{
    // Where fetched values come from: empty = nowhere (offline), an http(s) address answering a JSON
    // object, or the path of a local JSON file. The object's members are the keys; a string member is the
    // value's text itself, any other value its JSON text.
    std::string source;
    int64_t fetchTimeoutMs = 8000;
    // Where the activated set is kept between runs; empty keeps it in memory only.
    std::filesystem::path dataFolder;

    // `source` from CRETAVALE_REMOTE_CONFIG_SOURCE when set.
    static LocalRemoteConfigSettings FromEnvironment(std::filesystem::path dataFolder);
};

// The desktop remote configuration: one fetch from the configured source, activation persisted in the data
// folder so the next run starts from the last activated set, as the phone's service does.
class LocalRemoteConfigPlatform final : public IRemoteConfigPlatform
{
public:
    static constexpr const char* ActiveFileName = "remote_config_active.json";

    LocalRemoteConfigPlatform(LocalRemoteConfigSettings settings, std::shared_ptr<engine::IHttpClient> http);

    engine::Task<void> SetDefaultsAsync(std::map<std::string, std::string> defaults) override;
    engine::Task<void> FetchAsync(std::chrono::seconds minimumCacheAge) override;
    LastFetchStatus GetLastFetchStatus() const override;
    std::string GetLastFetchFailureReason() const override;
    engine::Task<bool> ActivateAsync() override;
    std::optional<std::map<std::string, std::string>> GetFetchedView() const override;
    void DiscardFetched() override;
    ConfigValue GetValue(const std::string& key) const override;
    std::vector<std::string> GetKeys() const override;

    // Turns a JSON object into key texts (strings unquoted); throws nlohmann::json errors on bad input.
    static std::map<std::string, std::string> ToValueTexts(const std::string& json);

private:
    void LoadActive();
    [[noreturn]] void Fail(const std::string& message, bool offline = false);

    LocalRemoteConfigSettings settings_;
    std::shared_ptr<engine::IHttpClient> http_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::optional<std::map<std::string, std::string>> fetched_;
    std::optional<std::chrono::steady_clock::time_point> fetchedAt_;
    LastFetchStatus status_ = LastFetchStatus::Success;
    std::string failureReason_ = "None";
};

} // namespace sdk
