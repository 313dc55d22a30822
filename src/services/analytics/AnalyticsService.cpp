/*
 * Fans analytics calls out to the added backends, logging a backend's std::exception so that the
 * next one still gets its turn. SendEvent first checks for empty names, then builds the log line,
 * and building it runs the limit checks, so an event that fails one is logged as an error and
 * reaches no backend. The log line and GenerateUniqueString share one text buffer, and one random
 * engine serves both the device id and the unique strings.
 */
#include "services/analytics/AnalyticsService.h"

#include "engine/log/Log.h"
#include "engine/time/DateTime.h"

#include <fmt/format.h>
#include <stdexcept>

namespace QuillGames
{
namespace
{
constexpr const char* Characters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
} // namespace

AnalyticsService::AnalyticsService(std::shared_ptr<ILogger> logger) : random_(std::random_device{}())
{
    log_.SetLogger(std::move(logger));
    buffer_.reserve(1000);
    // Both bounds are included, so 0 to 15 covers the sixteen hex digits.
    std::uniform_int_distribution<int> digit(0, 15);
    for (int i = 0; i < 16; ++i)
        deviceIdentifier_.push_back("0123456789abcdef"[digit(random_)]);
}

void AnalyticsService::AddAnalyticsSystem(std::shared_ptr<IAnalyticsSystem> system)
{
    if (system)
        analyticsSystems_.push_back(std::move(system));
}

// The operation name only labels the error line. The try sits inside the loop, so a throw ends
// that backend's call and not the round.
void AnalyticsService::ForEach(const char* operation, const std::function<void(IAnalyticsSystem&)>& call)
{
    for (auto& system : analyticsSystems_)
    {
        try
        {
            call(*system);
        }
        catch (const std::exception& error)
        {
            log_.Error(std::string("QLAnalytics: a backend failed in ") + operation + ": " + error.what());
        }
    }
}

void AnalyticsService::Initialize()
{
    ForEach("Initialize", [](IAnalyticsSystem& system) { system.Initialize(); });
}

void AnalyticsService::ValidateEventName(const std::string& eventName)
{
    // The limit itself passes: 40 units are accepted, 41 throw.
    if (Utf16Length(eventName) > CollectionLimits::EventNameLength)
        throw std::length_error(EventNameIsLargerThanLimitErrorMessage);
}

void AnalyticsService::ValidateNumberOfParameters(const std::vector<AnalyticsParameter>& eventParameters)
{
    if (eventParameters.size() > CollectionLimits::ParametersPerEventLimit)
        throw std::length_error(NumberOfEventParametersIsAboveLimitErrorMessage);
}

void AnalyticsService::ValidateEventParameter(const AnalyticsParameter& parameter)
{
    if (Utf16Length(parameter.parameterKey) > CollectionLimits::ParameterNameLength)
        throw std::length_error(EventParameterNameIsLargerThanLimitErrorMessage);
    if (Utf16Length(parameter.ValueText()) > CollectionLimits::ParameterValueLength)
        throw std::length_error(EventParameterValueIsLargerThanLimitErrorMessage);
}

// Formats an event as one bracketed block and validates it on the way. The event "win" with score
// 3 gives "[win:", a line break, four spaces and "score=3]"; without parameters it gives "[win:]".
// The returned reference points at buffer_, so it holds only until the buffer is next refilled.
const std::string& AnalyticsService::CreateEventLogString(const std::string& eventName,
                                                          const std::vector<AnalyticsParameter>& eventParameters)
{
    ValidateEventName(eventName);
    ValidateNumberOfParameters(eventParameters);
    // Cleared at the start, so a half-built line left by a throwing parameter check does not end
    // up in the next one.
    buffer_.clear();
    buffer_ += "[";
    buffer_ += eventName;
    buffer_ += ":";
    for (const auto& parameter : eventParameters)
    {
        ValidateEventParameter(parameter);
        buffer_ += "\n    ";
        buffer_ += parameter.ToString();
        buffer_ += ",";
    }
    // Drops the comma after the last parameter; without parameters the last character is the
    // colon, which has to stay.
    if (!eventParameters.empty())
        buffer_.pop_back();
    buffer_ += "]";
    return buffer_;
}

void AnalyticsService::SendEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& eventParameters)
{
    try
    {
        if (eventName.empty())
            throw std::invalid_argument("QLAnalytics: the event has no name");
        for (const auto& parameter : eventParameters)
        {
            if (parameter.parameterKey.empty())
                throw std::invalid_argument("QLAnalytics: an event parameter has no name");
        }
        // Building the line is what enforces the limits, so it must stay inside the try and ahead
        // of the hand-over.
        log_.Info(CreateEventLogString(eventName, eventParameters));
    }
    catch (const std::exception& error)
    {
        // Dropped whole, never shortened.
        log_.Error(error.what());
        return;
    }
    ForEach("SendEvent", [&](IAnalyticsSystem& system) { system.SendEvent(eventName, eventParameters); });
}

void AnalyticsService::SetScreen(const std::string& screenName)
{
    log_.Info("SetScreen :: " + screenName);
    ForEach("SetScreen", [&](IAnalyticsSystem& system) { system.SetScreen(screenName); });
}

void AnalyticsService::SetUserProperty(const std::string& propertyName, const std::string& propertyValue)
{
    ForEach("SetUserProperty", [&](IAnalyticsSystem& system) { system.SetUserProperty(propertyName, propertyValue); });
}

void AnalyticsService::IncrementUserProperty(const std::string& propertyName, int increment)
{
    ForEach("IncrementUserProperty",
            [&](IAnalyticsSystem& system) { system.IncrementUserProperty(propertyName, increment); });
}

void AnalyticsService::LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                                       const std::string& unitId, const std::string& placementId)
{
    ForEach("LogAdImpression", [&](IAnalyticsSystem& system)
            { system.LogAdImpression(value, currencyCode, adNetwork, unitId, placementId); });
}

void AnalyticsService::SetUserId(const std::string& userId)
{
    ForEach("SetUserId", [&](IAnalyticsSystem& system) { system.SetUserId(userId); });
}

std::vector<std::string> AnalyticsService::GetUserIds()
{
    std::vector<std::string> ids;
    for (auto& system : analyticsSystems_)
    {
        try
        {
            ids.push_back(system->GetUserId());
        }
        catch (const std::exception& error)
        {
            log_.Error(std::string("QLAnalytics: a backend failed in GetUserId: ") + error.what());
            // An empty id keeps the failed backend's place, so index i here matches index i in
            // Systems().
            ids.emplace_back();
        }
    }
    return ids;
}

// Joins the device part, the current time and ten random characters: with the default id, 16 + 19
// + 10 = 45 characters. The result is a copy, so later use of buffer_ does not change it.
std::string AnalyticsService::GenerateUniqueString()
{
    buffer_.clear();
    buffer_ += deviceIdentifier_;
    buffer_ += engine::DateTime::Now().ToString("MM'/'dd'/'yyyy HH':'mm':'ss");
    // Characters holds 26 + 26 + 10 = 62 entries, so 61 is the last valid index and must change
    // along with that text.
    std::uniform_int_distribution<int> pick(0, 61);
    for (int i = 0; i < 10; ++i)
        buffer_.push_back(Characters[pick(random_)]);
    return buffer_;
}

void AnalyticsService::SetUserTrackingConsent(bool agreed)
{
    ForEach("SetUserTrackingConsent", [&](IAnalyticsSystem& system) { system.SetUserTrackingConsent(agreed); });
}

} // namespace QuillGames
