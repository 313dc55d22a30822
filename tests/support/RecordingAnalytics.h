#pragma once

#include "services/analytics/IAnalytics.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testing_support
{

// The run's analytics for tests: keeps every screen, event, user property and ad impression, in order, and
// shows them as records or as text. Transaction and request ids are "tx-1", "tx-2", ...
class RecordingAnalytics final : public QuillGames::IAnalytics
{
public:
    struct Event
    {
        std::string name;
        std::vector<QuillGames::AnalyticsParameter> parameters;

        const QuillGames::AnalyticsParameter* Find(const std::string& key) const
        {
            for (const auto& parameter : parameters)
                if (parameter.parameterKey == key)
                    return &parameter;
            return nullptr;
        }
        // A text parameter's value; "<missing>" when there is none or it is a number.
        std::string Text(const std::string& key) const
        {
            const auto* parameter = Find(key);
            return parameter && parameter->parameterType == QuillGames::ParameterType::STRING
                       ? std::get<std::string>(parameter->parameterValue)
                       : "<missing>";
        }
        // A number parameter's value; -12345 when there is none or it is a text.
        double Number(const std::string& key) const
        {
            const auto* parameter = Find(key);
            return parameter && parameter->parameterType == QuillGames::ParameterType::DOUBLE
                       ? std::get<double>(parameter->parameterValue)
                       : -12345;
        }
        std::vector<std::string> Keys() const
        {
            std::vector<std::string> keys;
            for (const auto& parameter : parameters)
                keys.push_back(parameter.parameterKey);
            return keys;
        }
        // Every parameter as text ("key" -> "value"), numbers in the invariant form.
        std::map<std::string, std::string> Values() const
        {
            std::map<std::string, std::string> values;
            for (const auto& parameter : parameters)
                values[parameter.parameterKey] = parameter.ValueText();
            return values;
        }
        // "name key=value ...", parameters in the order sent.
        std::string Line() const
        {
            std::string line = name;
            for (const auto& parameter : parameters)
                line += " " + parameter.ToString();
            return line;
        }
    };
    // An event as text only, for comparing whole events.
    struct TextEvent
    {
        std::string name;
        std::map<std::string, std::string> parameters;
        bool operator==(const TextEvent&) const = default;
    };
    struct Impression
    {
        double value;
        std::string currency, network, unitId, placement;
    };

    void SetScreen(const std::string& screenName) override
    {
        screens.push_back(screenName);
        Note("screen " + screenName);
    }
    void SetUserProperty(const std::string& name, const std::string& value) override
    {
        properties[name] = value;
        propertyWrites.emplace_back(name, value);
        Note("property " + name + "=" + value);
    }
    void IncrementUserProperty(const std::string&, int) override {}
    void SendEvent(const std::string& eventName, const std::vector<QuillGames::AnalyticsParameter>& parameters) override
    {
        events.push_back({eventName, parameters});
        Note("event " + eventName);
    }
    void LogAdImpression(double value, const std::string& currency, const std::string& network,
                         const std::string& unitId, const std::string& placement) override
    {
        impressions.push_back({value, currency, network, unitId, placement});
    }
    void SetUserId(const std::string&) override {}
    std::vector<std::string> GetUserIds() override { return {}; }
    std::string GenerateUniqueString() override { return "tx-" + std::to_string(++ids); }
    void SetUserTrackingConsent(bool) override {}

    std::vector<Event> Named(const std::string& name) const
    {
        std::vector<Event> found;
        for (const auto& event : events)
            if (event.name == name)
                found.push_back(event);
        return found;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& event : events)
            names.push_back(event.name);
        return names;
    }
    // Every event as "name key=value ...", or only those of one name.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const auto& event : events)
            lines.push_back(event.Line());
        return lines;
    }
    std::vector<std::string> Lines(const std::string& name) const
    {
        std::vector<std::string> lines;
        for (const auto& event : Named(name))
            lines.push_back(event.Line());
        return lines;
    }
    std::vector<TextEvent> Texts() const { return Texts(events); }
    std::vector<TextEvent> Texts(const std::string& name) const { return Texts(Named(name)); }

    std::vector<Event> events;
    std::vector<std::string> screens;
    // The last value of each user property, and every write in order.
    std::map<std::string, std::string> properties;
    std::vector<std::pair<std::string, std::string>> propertyWrites;
    std::vector<Impression> impressions;
    // How many ids were drawn.
    int ids = 0;
    // Every call of those above as "screen NAME", "property NAME=VALUE" or "event NAME", in order; each is also
    // handed to onCall, for a test's own journal.
    std::vector<std::string> calls;
    std::function<void(const std::string&)> onCall;

private:
    static std::vector<TextEvent> Texts(const std::vector<Event>& from)
    {
        std::vector<TextEvent> texts;
        for (const auto& event : from)
            texts.push_back({event.name, event.Values()});
        return texts;
    }
    void Note(const std::string& line)
    {
        calls.push_back(line);
        if (onCall)
            onCall(line);
    }
};

} // namespace testing_support
