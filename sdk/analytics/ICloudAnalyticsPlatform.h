#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace sdk
{

class JsonLinesFile;

struct EventParameter
{
    std::string name;
    std::variant<std::string, double> value;
};

// Cloud analytics: events, user properties and the user id.
class ICloudAnalyticsPlatform
{
public:
    static constexpr const char* EventScreenView = "screen_view";
    static constexpr const char* ParameterScreenName = "screen_name";
    static constexpr const char* ParameterScreenClass = "screen_class";

    virtual ~ICloudAnalyticsPlatform() = default;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
};

// Desktop: each call is one JSON line in the data folder's "analytics_events.jsonl"; events carry the user id
// once one is set. Nothing is recorded while collection is off.
class LocalCloudAnalyticsPlatform final : public ICloudAnalyticsPlatform
{
public:
    static constexpr const char* FileName = "analytics_events.jsonl";

    explicit LocalCloudAnalyticsPlatform(const std::filesystem::path& dataFolder);
    ~LocalCloudAnalyticsPlatform() override;

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetUserId(const std::string& userId) override;

private:
    std::mutex mutex_;
    std::unique_ptr<JsonLinesFile> file_;
    bool enabled_ = false;
    std::string userId_;
};

// Records every call, in order.
class FakeCloudAnalyticsPlatform final : public ICloudAnalyticsPlatform
{
public:
    struct LoggedEvent
    {
        std::string name;
        std::vector<EventParameter> parameters;
        std::string userId; // the user id at the time
    };

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetUserId(const std::string& userId) override;

    std::vector<LoggedEvent> Events() const;
    std::vector<std::pair<std::string, std::string>> UserProperties() const;
    std::vector<std::string> UserIds() const;
    bool CollectionEnabled() const;
    // The next LogEvent throws this.
    void ThrowOnNextEvent(std::string message);

private:
    mutable std::mutex mutex_;
    bool enabled_ = false;
    std::string userId_;
    std::vector<LoggedEvent> events_;
    std::vector<std::pair<std::string, std::string>> properties_;
    std::vector<std::string> userIds_;
    std::string throwMessage_;
};

} // namespace sdk
