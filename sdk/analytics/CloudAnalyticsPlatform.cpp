/*
 * Records analytics calls behind one interface, either as JSON lines in a file or in memory. The
 * file recorder starts with collection off and drops what arrives until it is enabled, but keeps
 * the user id even then. The in-memory one stores the flag without filtering by it and hands out
 * copies of its lists. Each class guards its state with its own mutex.
 */
#include "sdk/analytics/ICloudAnalyticsPlatform.h"
#include "sdk/common/JsonLinesFile.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace sdk
{
namespace
{
// Turns the list into one JSON object, {} when it is empty. If a name occurs twice, the last value
// wins.
nlohmann::json ToJson(const std::vector<EventParameter>& parameters)
{
    nlohmann::json object = nlohmann::json::object();
    for (const auto& parameter : parameters)
    {
        if (auto* text = std::get_if<std::string>(&parameter.value))
            object[parameter.name] = *text;
        else
            object[parameter.name] = std::get<double>(parameter.value);
    }
    return object;
}
} // namespace

LocalCloudAnalyticsPlatform::LocalCloudAnalyticsPlatform(const std::filesystem::path& dataFolder)
    : file_(std::make_unique<JsonLinesFile>(dataFolder / FileName))
{
}

// Defined here because the header only forward-declares JsonLinesFile, and unique_ptr needs the
// complete type to delete it.
LocalCloudAnalyticsPlatform::~LocalCloudAnalyticsPlatform() = default;

void LocalCloudAnalyticsPlatform::SetAnalyticsCollectionEnabled(bool enabled)
{
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

void LocalCloudAnalyticsPlatform::LogEvent(const std::string& name, const std::vector<EventParameter>& parameters)
{
    // One lock covers the flag, the id and the append, so an event cannot be written with an id
    // that changed halfway.
    std::lock_guard lock(mutex_);
    if (!enabled_)
        return;
    nlohmann::json line{{"kind", "event"}, {"name", name}, {"parameters", ToJson(parameters)}};
    if (!userId_.empty())
        line["user_id"] = userId_;
    file_->Append(line);
}

void LocalCloudAnalyticsPlatform::SetUserProperty(const std::string& name, const std::string& value)
{
    std::lock_guard lock(mutex_);
    // A property set while collection is off is not remembered, so enabling later does not write
    // it.
    if (enabled_)
        file_->Append({{"kind", "user_property"}, {"name", name}, {"value", value}});
}

void LocalCloudAnalyticsPlatform::SetUserId(const std::string& userId)
{
    std::lock_guard lock(mutex_);
    // Kept even while collection is off: events logged after enabling carry this id, although no
    // user_id line was written for it.
    userId_ = userId;
    if (enabled_)
        file_->Append({{"kind", "user_id"}, {"user_id", userId}});
}

void FakeCloudAnalyticsPlatform::SetAnalyticsCollectionEnabled(bool enabled)
{
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

void FakeCloudAnalyticsPlatform::LogEvent(const std::string& name, const std::vector<EventParameter>& parameters)
{
    std::lock_guard lock(mutex_);
    if (!throwMessage_.empty())
    {
        // The message is taken and cleared before the throw, so only one call fails and the next
        // is recorded again. The failing event itself is not stored.
        std::string message = std::move(throwMessage_);
        throwMessage_.clear();
        throw std::runtime_error(message);
    }
    // The id is copied into the event, so a later SetUserId leaves earlier events unchanged.
    events_.push_back({name, parameters, userId_});
}

void FakeCloudAnalyticsPlatform::SetUserProperty(const std::string& name, const std::string& value)
{
    std::lock_guard lock(mutex_);
    // Appended, not overwritten: setting the same name twice keeps both values in call order.
    properties_.emplace_back(name, value);
}

void FakeCloudAnalyticsPlatform::SetUserId(const std::string& userId)
{
    std::lock_guard lock(mutex_);
    userId_ = userId;
    userIds_.push_back(userId);
}

std::vector<FakeCloudAnalyticsPlatform::LoggedEvent> FakeCloudAnalyticsPlatform::Events() const
{
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::pair<std::string, std::string>> FakeCloudAnalyticsPlatform::UserProperties() const
{
    std::lock_guard lock(mutex_);
    return properties_;
}

std::vector<std::string> FakeCloudAnalyticsPlatform::UserIds() const
{
    std::lock_guard lock(mutex_);
    return userIds_;
}

bool FakeCloudAnalyticsPlatform::CollectionEnabled() const
{
    std::lock_guard lock(mutex_);
    return enabled_;
}

void FakeCloudAnalyticsPlatform::ThrowOnNextEvent(std::string message)
{
    std::lock_guard lock(mutex_);
    throwMessage_ = std::move(message);
}

} // namespace sdk
