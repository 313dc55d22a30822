#pragma once

#include "engine/log/Log.h"
#include "services/remote-config/ConfigDefaults.h"
#include "services/remote-config/IRemoteConfig.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace testing_support
{

// The remote configuration for tests, initialized from the start. The backend's values are what the test
// gives: records in `typed` (edited in place) or texts in `remote` (any text, one that does not parse included);
// the local defaults are texts in `defaults`, over the shipped ones when `shippedDefaults` is set. As the real
// service does, a value is the backend's when there is one, else the default, and a remote value that does not
// read as the record falls back to the default with one error line.
class FakeRemoteConfig final : public QuillGames::IRemoteConfig
{
public:
    engine::SubscriptionId AddFinishedInitialization(std::function<void()>) override { return 1; }
    void RemoveFinishedInitialization(engine::SubscriptionId) override {}
    engine::Task<bool> Initialized() const override { return engine::Task<bool>::FromResult(true); }

    using IRemoteConfig::GetValue;
    std::string GetValue(const std::string& key) override
    {
        std::string text = GetRemoteValue(key);
        return text.empty() ? GetDefaultValue(key) : text;
    }
    std::string GetRemoteValue(const std::string& key) override
    {
        if (typed.contains(key))
            return typed[key].dump();
        auto it = remote.find(key);
        return it == remote.end() ? std::string() : it->second;
    }
    std::string GetDefaultValue(const std::string& key) override
    {
        if (auto it = defaults.find(key); it != defaults.end())
            return it->second;
        if (!shippedDefaults)
            return {};
        const auto& shipped = QuillGames::ConfigDefaults::GetDefaultValues();
        auto it = shipped.find(key);
        return it == shipped.end() ? std::string() : it->second;
    }

    nlohmann::json typed = nlohmann::json::object();
    std::map<std::string, std::string> remote;
    std::map<std::string, std::string> defaults;
    // Below the test's defaults, those the game ships (the "RemoteConfig" resources of the current run).
    bool shippedDefaults = false;

protected:
    void ReadTyped(const std::string& key, const std::function<void(const nlohmann::json&)>& read) override
    {
        std::string text = GetRemoteValue(key);
        if (!text.empty())
        {
            try
            {
                read(nlohmann::json::parse(text));
                return;
            }
            catch (const std::exception& error)
            {
                engine::Log::Error("remote " + key + " does not read: " + error.what());
            }
        }
        std::string fallback = GetDefaultValue(key);
        if (!fallback.empty())
            read(nlohmann::json::parse(fallback));
    }
};

} // namespace testing_support
