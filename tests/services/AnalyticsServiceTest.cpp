/*
 * Drives an AnalyticsService with in-memory backends and compares what reaches them, and what is
 * logged, with the expected result. The fixture registers two RecordingSystem objects before each
 * test, and the checks read the second one, so an event counts as sent only if it got past the
 * first. Limits, log text and parameter conversion go through that shared service, while the
 * failure test builds its own so that a throwing backend can come first. Both the call lists and
 * the log capture accumulate, so a test that counts entries has to clear them between steps.
 */
#include "services/analytics/AnalyticsService.h"

#include "ServicesTestSupport.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace
{
using QuillGames::AnalyticsParameter;
using QuillGames::AnalyticsService;

// Records what reaches it; can be told to throw.
class RecordingSystem final : public QuillGames::IAnalyticsSystem
{
public:
    explicit RecordingSystem(bool throws = false) : throws_(throws) {}
    void Initialize() override { Maybe("Initialize"); }
    void SendEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override
    {
        Maybe("SendEvent " + name);
        // Reached only if Maybe did not throw, so a throwing system records the call but keeps no
        // parameters.
        lastParameters = parameters;
    }
    // Records the bare name without the "SendEvent " prefix, so Sent() does not see events that
    // arrive through the map overload.
    void SendEvent(const std::string& name, const std::map<std::string, std::string>&) override { Maybe(name); }
    void SetUserProperty(const std::string& name, const std::string& value) override { Maybe(name + "=" + value); }
    void SetScreen(const std::string& screen) override { Maybe("SetScreen " + screen); }
    // Bypasses Maybe, so it is neither recorded nor able to throw, even in a system built with
    // throws set.
    std::string GetUserId() override { return "id"; }
    void SetUserId(const std::string& id) override { Maybe("SetUserId " + id); }
    void LogAdImpression(double, const std::string&, const std::string& network, const std::string&,
                         const std::string&) override
    {
        Maybe("Ad " + network);
    }
    void IncrementUserProperty(const std::string& name, int by) override { Maybe(name + "+" + std::to_string(by)); }
    void SetUserTrackingConsent(bool agreed) override { Maybe(agreed ? "consent" : "no consent"); }

    std::vector<std::string> calls;
    std::vector<AnalyticsParameter> lastParameters;

private:
    // Records before throwing, so a failing system still lists each attempted call.
    void Maybe(std::string call)
    {
        calls.push_back(std::move(call));
        if (throws_)
            throw std::runtime_error("backend down");
    }
    bool throws_;
};

class AnalyticsServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        service.AddAnalyticsSystem(first);
        service.AddAnalyticsSystem(second);
    }

    // Looks for the exact string "SendEvent " plus the name in the second system's calls. A match
    // from an earlier step would also count, so clear the calls first when reusing a name.
    bool Sent(const std::string& name) const
    {
        return std::find(second->calls.begin(), second->calls.end(), "SendEvent " + name) != second->calls.end();
    }

    // Declared ahead of the service, so the frames and the log capture exist before it is built
    // and outlive it.
    servicestest::ManualFrames frames;
    engine::ScopedLogCapture log;
    AnalyticsService service;
    std::shared_ptr<RecordingSystem> first = std::make_shared<RecordingSystem>();
    std::shared_ptr<RecordingSystem> second = std::make_shared<RecordingSystem>();
};

// Builds count parameters with distinct names and numeric values: Parameters(3) gives p0=0, p1=1
// and p2=2.
std::vector<AnalyticsParameter> Parameters(size_t count)
{
    std::vector<AnalyticsParameter> parameters;
    for (size_t i = 0; i < count; ++i)
        parameters.emplace_back("p" + std::to_string(i), static_cast<double>(i));
    return parameters;
}

// Table test that puts each limit at its last accepted size and one step beyond: 40 and 41 for
// names, 25 and 26 for the parameter count, 100 and 101 for a text value.
TEST_F(AnalyticsServiceTest, LimitsDropTheWholeEvent)
{
    struct Case
    {
        const char* name;
        std::string event;
        std::vector<AnalyticsParameter> parameters;
        const char* error; // null: sent
    };
    // One unit short of the value limit, so appending "v" gives exactly 100 and "vv" gives 101.
    std::string ninetyNine(99, 'v');
    const Case cases[] = {
        {"name of 40", std::string(40, 'e'), {}, nullptr},
        {"name of 41", std::string(41, 'f'), {}, AnalyticsService::EventNameIsLargerThanLimitErrorMessage},
        {"25 parameters", "twenty_five", Parameters(25), nullptr},
        {"26 parameters", "twenty_six", Parameters(26),
         AnalyticsService::NumberOfEventParametersIsAboveLimitErrorMessage},
        {"parameter name of 40", "pn40", {AnalyticsParameter(std::string(40, 'k'), "v")}, nullptr},
        {"parameter name of 41",
         "pn41",
         {AnalyticsParameter(std::string(41, 'k'), "v")},
         AnalyticsService::EventParameterNameIsLargerThanLimitErrorMessage},
        {"value of 100", "pv100", {AnalyticsParameter("k", ninetyNine + "v")}, nullptr},
        {"value of 101",
         "pv101",
         {AnalyticsParameter("k", ninetyNine + "vv")},
         AnalyticsService::EventParameterValueIsLargerThanLimitErrorMessage},
        // Lengths count UTF-16 units: "é" is one unit, an emoji two.
        {"40 accented letters",
         "accent",
         {AnalyticsParameter(
             "k", std::string(50, 'a') +
                      []
                      {
                          // Fifty two-byte letters after fifty 'a's make 150 bytes but 100 UTF-16
                          // units, so the value passes; a byte count would reject it. The emoji
                          // case below has 99 + 2 = 101 units and is dropped.
                          std::string s;
                          for (int i = 0; i < 50; ++i)
                              s += "\xC3\xA9";
                          return s;
                      }())},
         nullptr},
        {"emoji past the limit",
         "emoji",
         {AnalyticsParameter("k", ninetyNine + "\xF0\x9F\xA6\x96")},
         AnalyticsService::EventParameterValueIsLargerThanLimitErrorMessage},
        {"no name", "", {}, "QLAnalytics: the event has no name"},
        {"parameter without a name", "anon", {AnalyticsParameter("", "v")}, "an event parameter has no name"},
    };
    for (const auto& c : cases)
    {
        // Without this reset, errors and calls of earlier cases would leak into the exact count
        // and the search below.
        log.Sink().Clear();
        second->calls.clear();
        service.SendEvent(c.event, c.parameters);
        if (c.error)
        {
            EXPECT_FALSE(Sent(c.event)) << c.name;
            // Exactly one error although two systems are registered: a dropped event is reported
            // once, not once per system.
            EXPECT_EQ(log.Count(c.error, engine::LogLevel::Error), 1u) << c.name;
        }
        else
        {
            EXPECT_TRUE(Sent(c.event)) << c.name;
            EXPECT_FALSE(log.Contains("QLAnalytics", engine::LogLevel::Error)) << c.name;
        }
    }
}

TEST_F(AnalyticsServiceTest, EventLinesAndParameterForms)
{
    service.SendEvent("plain", {});
    EXPECT_TRUE(log.Contains("[plain:]"));
    service.SendEvent("two", {AnalyticsParameter("a", "x"), AnalyticsParameter("b", 1.5)});
    EXPECT_TRUE(log.Contains("[two:\n    a=x,\n    b=1.5]"));

    // The cast passes a typed null C string, which must be stored as the text "null". The bools
    // must arrive as the doubles 1.0 and 0.0.
    service.SendEvent("forms", {AnalyticsParameter("missing", static_cast<const char*>(nullptr)),
                                AnalyticsParameter("yes", true), AnalyticsParameter("no", false),
                                AnalyticsParameter("count", 3)});
    const auto& p = second->lastParameters;
    // Fatal on a mismatch, because the lines below index up to p[3].
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(std::get<std::string>(p[0].parameterValue), "null");
    EXPECT_EQ(p[1].parameterType, QuillGames::ParameterType::DOUBLE);
    EXPECT_EQ(std::get<double>(p[1].parameterValue), 1.0);
    EXPECT_EQ(std::get<double>(p[2].parameterValue), 0.0);
    // A whole number is printed without decimals, "count=3".
    EXPECT_EQ(p[3].ToString(), "count=3");
}

TEST_F(AnalyticsServiceTest, AThrowingBackendDoesNotKeepCallsFromTheOthers)
{
    AnalyticsService withBroken;
    auto broken = std::make_shared<RecordingSystem>(true);
    auto after = std::make_shared<RecordingSystem>();
    // The broken system goes first, so each call throws there before the healthy one gets its
    // turn.
    withBroken.AddAnalyticsSystem(broken);
    withBroken.AddAnalyticsSystem(after);
    withBroken.Initialize();
    withBroken.SendEvent("ev", {});
    withBroken.SetScreen("Museum");
    withBroken.SetUserProperty("p", "v");
    withBroken.IncrementUserProperty("n", 2);
    withBroken.LogAdImpression(0.1, "USD", "net", "unit", "place");
    withBroken.SetUserId("u");
    withBroken.SetUserTrackingConsent(true);
    EXPECT_EQ(after->calls, (std::vector<std::string>{"Initialize", "SendEvent ev", "SetScreen Museum", "p=v", "n+2",
                                                      "Ad net", "SetUserId u", "consent"}));
    // One error for each of the eight calls made above; adding a call to this test changes both
    // this number and the list.
    EXPECT_EQ(log.Count("backend down", engine::LogLevel::Error), 8u);
    EXPECT_EQ(withBroken.GetUserIds(), (std::vector<std::string>{"id", "id"}));
}

TEST_F(AnalyticsServiceTest, UniqueStringsDifferInTheirRandomTail)
{
    std::string a = service.GenerateUniqueString();
    std::string b = service.GenerateUniqueString();
    // Guards the subtractions below: with fewer than 10 characters the unsigned size would wrap
    // around and substr would throw.
    ASSERT_GE(a.size(), 10u);
    // No frame is advanced between the two calls, so the part holding the date must match and only
    // the last 10 characters may differ.
    EXPECT_EQ(a.substr(0, a.size() - 10), b.substr(0, b.size() - 10));
    EXPECT_NE(a.substr(a.size() - 10), b.substr(b.size() - 10));
    EXPECT_NE(a.find("01/01/2026 00:00:00"), std::string::npos) << a; // the manual clock's date
}

} // namespace
