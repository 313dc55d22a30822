#pragma once

#include "services/analytics/IAnalytics.h"

#include <map>
#include <string>
#include <vector>

namespace testing_support
{

// Keeps every event with its parameters as text ("name" -> "value"), numbers in the invariant form.
class RecordingAnalytics final : public QuillGames::IAnalytics
{
public:
    struct Event
    {
        std::string name;
        std::map<std::string, std::string> parameters;
        bool operator==(const Event&) const = default;
    };

    void SetScreen(const std::string& screenName) override { screens.push_back(screenName); }
    void SetUserProperty(const std::string&, const std::string&) override {}
    void IncrementUserProperty(const std::string&, int) override {}
    void SendEvent(const std::string& eventName, const std::vector<QuillGames::AnalyticsParameter>& parameters) override
    {
        Event event{eventName, {}};
        for (const auto& parameter : parameters)
            event.parameters[parameter.parameterKey] = parameter.ValueText();
        events.push_back(std::move(event));
    }
    void LogAdImpression(double, const std::string&, const std::string&, const std::string&,
                         const std::string&) override
    {
    }
    void SetUserId(const std::string&) override {}
    std::vector<std::string> GetUserIds() override { return {}; }
    std::string GenerateUniqueString() override { return "unique"; }
    void SetUserTrackingConsent(bool) override {}

    std::vector<Event> Named(const std::string& name) const
    {
        std::vector<Event> found;
        for (const auto& event : events)
            if (event.name == name)
                found.push_back(event);
        return found;
    }

    std::vector<Event> events;
    std::vector<std::string> screens;
};

} // namespace testing_support
