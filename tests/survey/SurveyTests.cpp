/*
 * Plays the survey's whole path in a headless run: the museum button, the confirmation panel, the
 * web page and the stored answer. The fixture registers fakes for the services around
 * SurveyService, and tests steer them while the run goes on. Remote values reach the game through
 * SetSurvey(), which also reloads the balance data. A table of cases covers when the button may
 * show, and the single tests cover changes over time, closing, failed loading and cancelling.
 */
#include "tests/units/MemoryPersistentData.h"
#include "balance/GameBalanceManager.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkReachability.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "framework/ThreadingUtility.h"
#include "localization/ILocalization.h"
#include "prompts/survey/SurveyHudButton.h"
#include "prompts/survey/SurveyService.h"
#include "prompts/survey/WebViewWrapper.h"
#include "sdk/webview/IWebView.h"
#include "services/analytics/IAnalytics.h"
#include "services/remote-config/IRemoteConfig.h"
#include "support/FakeRemoteConfig.h"
#include "support/FakeTutorial.h"
#include "support/RecordingAnalytics.h"
#include "support/TestServices.h"
#include "tutorial-gate/ITutorialService.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
using namespace Cretavale;
using engine::ui::UiQuery;
using nlohmann::json;
using ServiceLocator::GameServices;

const std::string Link = "https://survey.cretavale.com/s/2?lang=en";

using testing_support::FakeRemoteConfig;

// Gives each key back as its own text and holds the language in a public field, so a test switches
// language by assignment. Callbacks are not kept, so a switch is noticed only by code that asks
// for CurrentLanguage() again.
class FakeLocalization final : public QuillGames::TolmarLocalization::ILocalization
{
public:
    std::string CurrentLanguage() const override { return language; }
    void SetCurrentLanguage(const std::string& value) override { language = value; }
    std::vector<std::string> Languages() const override { return {"en", "es"}; }
    std::optional<std::vector<std::string>> keys() const override { return std::nullopt; }
    engine::SubscriptionId AddOnLanguageChange(std::function<void()>) override { return 0; }
    void RemoveOnLanguageChange(engine::SubscriptionId) override {}
    void AddLocalizationStrings(const std::vector<std::shared_ptr<QuillGames::TolmarLocalization::TextAsset>>&) override
    {
    }
    std::optional<std::string> Get(const std::string& key) const override { return key; }
    std::string GetAndFormat(const std::string& key, const std::vector<std::string>&) const override { return key; }
    bool ContainsKey(const std::string&) const override { return true; }
    std::string language = "en";
};

using testing_support::FakeTutorial;

// The fakes are shared members, so a test can still change them after SetUp() has handed them to
// the services.
class SurveyTest : public testing_support::ServicesTest
{
protected:
    // Clears the host setting first, so a value from the developer's shell cannot decide a test.
    void SetUp() override
    {
        ::unsetenv("CRETAVALE_SURVEY_ALLOWED_HOSTS");
        // Starts the engine and the services container, so it comes before the registrations.
        ServicesTest::SetUp();
        QuillGames::ThreadingUtility::MainThreadInitialize();
        GameServices::RegisterService<QuillGames::IRemoteConfig>(remote);
        GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
        GameServices::RegisterService<QuillGames::TolmarLocalization::ILocalization>(localization);
        GameServices::RegisterService<ITutorialService>(tutorial);
        // A static hook: it outlives the test, which is why TearDown() empties it.
        QuillGames::WebViewWrapper::Factory = webViews;
        // The default survey is in place before the service is made: version 2 with one enabled
        // link for each of two languages.
        SetSurvey(2.0f, {{"en", true, Link}, {"es", true, "https://survey.cretavale.com/s/2?lang=es"}});
        service = std::make_shared<SurveyService>(store, reachability);
        GameServices::RegisterService<SurveyService>(service);
    }
    void TearDown() override
    {
        ::unsetenv("CRETAVALE_SURVEY_ALLOWED_HOSTS");
        ServicesTest::TearDown();
        // Emptied only after the services and the engine are gone; left set, it would carry this
        // test's web views into the next test.
        QuillGames::WebViewWrapper::Factory = nullptr;
    }

    void SetSurvey(float version, const std::vector<SurveyLocale>& locales)
    {
        // Both values are stored as JSON text, as in "2.0" for the version and an array of objects
        // for the locales. The reload at the end is needed because changing the remote map alone
        // does not touch balance data that was loaded earlier.
        json entries = json::array();
        for (const auto& locale : locales)
            entries.push_back({{"language", locale.language}, {"isEnabled", locale.isEnabled}, {"link", locale.link}});
        remote->remote["surveyVersion"] = json(version).dump();
        remote->remote["surveyLocaleSettings"] = entries.dump();
        GameBalanceManager::LoadGameConstantsBalanceData();
    }

    // The museum's canvas with the survey's button and panels.
    SurveyHudButton* Hud()
    {
        // Built on the first call, so a test can set the network, tutorial or survey before the
        // button exists; later calls return the same button.
        if (!hud_)
        {
            auto* canvas = engine::ui::UiBuilder::CreateCanvas("MuseumCanvas");
            AddSurveyHud(canvas->gameObject());
            hud_ = canvas->gameObject().GetComponentInChildren<SurveyHudButton>();
        }
        return hud_;
    }
    bool ButtonShown() { return Hud()->surveyButton->activeInHierarchy(); }
    bool Press(engine::GameObject& root, const char* path)
    {
        auto* button = UiQuery::FindWidget<engine::ui::Button>(root, path);
        // False when the path leads to no button or when the touch is not accepted, so callers can
        // assert on it.
        return button && engine::ui::PlayerTouch::Press(*button);
    }
    void Seconds(double seconds)
    {
        // Small steps let timers run as they do over many frames: Seconds(10) makes 40 steps of
        // 0.25.
        for (double t = 0; t < seconds; t += 0.25)
            Step(0.25);
    }
    // Opens the survey page from the museum's button.
    sdk::FakeWebView* OpenSurvey()
    {
        Step();
        // The confirmation is pressed only if the first press worked. A null result tells the test
        // that the page was not reached.
        if (!Press(Hud()->gameObject(), "SurveyButton") ||
            !Press(Hud()->gameObject(), "SurveyPanel/Frame/Card/ConfirmButton"))
            return nullptr;
        // The page's view is looked up two frames after the confirmation.
        Step();
        Step();
        // The list keeps the views of earlier openings, so the last one belongs to this opening.
        // The factory owns it.
        return webViews->Views().empty() ? nullptr : webViews->Views().back().get();
    }
    bool CloseSurvey()
    {
        // Looked up again on each call; without a wrapper under the panel the result is false.
        auto* wrapper = Hud()->webviewPanel->GetComponentInChildren<QuillGames::WebViewWrapper>();
        return wrapper && Press(wrapper->gameObject(), "Header/CloseButton");
    }

    std::shared_ptr<FakeRemoteConfig> remote = std::make_shared<FakeRemoteConfig>();
    std::shared_ptr<testing_support::RecordingAnalytics> analytics =
        std::make_shared<testing_support::RecordingAnalytics>();
    std::shared_ptr<FakeLocalization> localization = std::make_shared<FakeLocalization>();
    std::shared_ptr<FakeTutorial> tutorial = std::make_shared<FakeTutorial>(true);
    // Held outside the service, so a second SurveyService can be made over the same data to
    // imitate a restart.
    std::shared_ptr<unittest::MemoryPersistentData> store = std::make_shared<unittest::MemoryPersistentData>();
    std::shared_ptr<engine::ManualNetworkReachability> reachability =
        std::make_shared<engine::ManualNetworkReachability>();
    std::shared_ptr<sdk::FakeWebViewFactory> webViews = std::make_shared<sdk::FakeWebViewFactory>();
    std::shared_ptr<SurveyService> service;
    SurveyHudButton* hud_ = nullptr;
};

// One row of the visibility table: the remote survey, the player's state and the result expected
// from them.
struct VisibilityCase
{
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    float version;
    // The version stored as already answered; 0 stands for no answer yet.
    float answered;
    std::string language;
    std::vector<SurveyLocale> locales;
    const char* allowedHosts; // the build setting, or null for its default
    bool visible;
};

// Joins the survey fixture with a table row. SetUp() has already installed the default survey when
// the test body replaces it with the row's.
class SurveyVisibilityTest : public SurveyTest, public ::testing::WithParamInterface<VisibilityCase>
{
};

// Checks each row twice, once by asking the service and once by looking at the button, so that the
// two cannot drift apart.
TEST_P(SurveyVisibilityTest, TheButtonShowsOnlyForAnOpenSurveyWithASafeLink)
{
    const VisibilityCase& c = GetParam();
    // The service already exists at this point, so the setting changes after its construction.
    // TearDown() removes it before the next row.
    if (c.allowedHosts)
        ::setenv("CRETAVALE_SURVEY_ALLOWED_HOSTS", c.allowedHosts, 1);
    SetSurvey(c.version, c.locales);
    service->SetLastAnsweredSurveyVersion(c.answered);
    localization->language = c.language;
    EXPECT_EQ(service->IsValidSurveyActive(), c.visible);
    // The button is built only now, with the whole row in place, so one frame is enough and no
    // periodic check has to pass.
    Hud();
    Step();
    EXPECT_EQ(ButtonShown(), c.visible);
}

// Open is the plain case that shows the button. The version must be strictly newer: 2.5 against 2
// shows it, 2 against 2 does not. In UserPartHidesTheHost the text before the @ is only user
// information, and the real host follows it. A list entry with a leading dot accepts
// forms.dig.org, whatever the port, but not dig.org itself; spaces after the comma are allowed.
INSTANTIATE_TEST_SUITE_P(
    Surveys, SurveyVisibilityTest,
    ::testing::Values(
        VisibilityCase{"Open", 2, 0, "en", {{"en", true, Link}}, nullptr, true},
        VisibilityCase{"NewerVersionThanAnswered", 2.5f, 2, "en", {{"en", true, Link}}, nullptr, true},
        VisibilityCase{"EqualVersion", 2, 2, "en", {{"en", true, Link}}, nullptr, false},
        VisibilityCase{"NoEntryForTheLanguage", 2, 0, "es", {{"en", true, Link}}, nullptr, false},
        VisibilityCase{"Disabled", 2, 0, "en", {{"en", false, Link}}, nullptr, false},
        VisibilityCase{"MalformedLink", 2, 0, "en", {{"en", true, "survey.cretavale.com/s"}}, nullptr, false},
        VisibilityCase{"PlainHttp", 2, 0, "en", {{"en", true, "http://survey.cretavale.com/s"}}, nullptr, false},
        VisibilityCase{"Script", 2, 0, "en", {{"en", true, "javascript:alert(1)"}}, nullptr, false},
        VisibilityCase{"HostNotAllowed", 2, 0, "en", {{"en", true, "https://survey.example.com/s"}}, nullptr, false},
        VisibilityCase{"UserPartHidesTheHost",
                       2,
                       0,
                       "en",
                       {{"en", true, "https://survey.cretavale.com@evil.com/"}},
                       nullptr,
                       false},
        VisibilityCase{"SpaceInLink", 2, 0, "en", {{"en", true, "https://survey.cretavale.com/a b"}}, nullptr, false},
        VisibilityCase{"AllowedBelowADomain",
                       2,
                       0,
                       "en",
                       {{"en", true, "https://forms.dig.org:8443/x"}},
                       "survey.cretavale.com, .dig.org",
                       true},
        VisibilityCase{
            "TheDomainItselfIsNotBelowIt", 2, 0, "en", {{"en", true, "https://dig.org/x"}}, ".dig.org", false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Changes one condition after another on a living button and expects each change to show after a
// periodic check, without any notification.
TEST_F(SurveyTest, TheButtonFollowsTheNetworkAndTheLanguageWithinThreeSeconds)
{
    Hud();
    Step();
    EXPECT_TRUE(ButtonShown());
    reachability->Set(engine::NetworkReachability::NotReachable);
    // One step more than the interval, so a check falls within the wait wherever the timer stood.
    Seconds(SurveyHudButton::CheckIntervalSeconds + 0.25);
    EXPECT_FALSE(ButtonShown());
    reachability->Set(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    // Drops the Spanish entry while the network returns, so the later switch to "es" finds no link
    // and must hide the button.
    SetSurvey(2.0f, {{"en", true, Link}});
    Seconds(SurveyHudButton::CheckIntervalSeconds + 0.25);
    EXPECT_TRUE(ButtonShown());
    localization->language = "es";
    Seconds(SurveyHudButton::CheckIntervalSeconds + 0.25);
    EXPECT_FALSE(ButtonShown());
}

TEST_F(SurveyTest, BeforeTheGuidedOnboardingIsOverTheButtonNeverShows)
{
    // Set before Hud() builds the button, so it has no frame in which the onboarding counts as
    // finished.
    tutorial->finished = false;
    Hud();
    // Long enough for several periodic checks, any of which could have turned the button on.
    Seconds(10);
    EXPECT_FALSE(ButtonShown());
}

// Follows one successful visit from the button to the stored answer, and checks that the button
// then stays away.
TEST_F(SurveyTest, ClosingTheLoadedPageStoresTheVersionAsAnswered)
{
    auto* page = OpenSurvey();
    ASSERT_NE(page, nullptr);
    // Only the confirmation is recorded as a screen; opening the page adds none.
    EXPECT_EQ(analytics->screens, std::vector<std::string>{"SurveyConfirmPanel"});
    EXPECT_EQ(page->Loads(), std::vector<std::string>{Link});
    EXPECT_TRUE(page->Visible());
    // Below the header: its height in pixels (the headless screen has the design size).
    EXPECT_EQ(page->Margins(), (std::vector<int>{0, 160, 0, 0}));
    EXPECT_FALSE(webViews->options.front().transparent);
    EXPECT_FALSE(ButtonShown());

    // This makes the visit count: without the loaded signal, the same closing would leave the
    // version unanswered.
    page->RaiseLoaded();
    ASSERT_TRUE(CloseSurvey());
    Step();
    EXPECT_TRUE(page->Destroyed());
    EXPECT_FALSE(Hud()->webviewPanel->activeSelf());
    // The answer is read in three ways: from the running service, from the raw store, and from a
    // new service over that store, as after a restart.
    EXPECT_EQ(service->GetLastAnsweredSurveyVersion(), 2.0f);
    EXPECT_EQ(store->GetValue<float>(SurveyService::LastAnsweredSurveyVersionKey, 0.0f), 2.0f);
    EXPECT_EQ(SurveyService(store, reachability).GetLastAnsweredSurveyVersion(), 2.0f);
    // The button was also hidden while the page was open, so a further check must pass to show
    // that the answer keeps it hidden.
    Seconds(SurveyHudButton::CheckIntervalSeconds + 0.25);
    EXPECT_FALSE(ButtonShown());
}

// Opens the page three times: with an error, closed early, and loaded. Only the third may store
// the version.
TEST_F(SurveyTest, APageThatNeverLoadedLeavesTheSurveyOpenForAnotherTry)
{
    auto* failed = OpenSurvey();
    ASSERT_NE(failed, nullptr);
    failed->RaiseError();
    ASSERT_TRUE(CloseSurvey());
    Step();
    EXPECT_EQ(service->GetLastAnsweredSurveyVersion(), 0.0f);
    // Waits for the check that brings the button back, as the next OpenSurvey() has to press it.
    Seconds(SurveyHudButton::CheckIntervalSeconds + 0.25);
    ASSERT_TRUE(ButtonShown());

    // Closed before it loaded: not answered either; a third opening that loads is.
    auto* closedEarly = OpenSurvey();
    ASSERT_NE(closedEarly, nullptr);
    // Each opening gets a view of its own, so the failed one is not used again.
    EXPECT_NE(closedEarly, failed);
    ASSERT_TRUE(CloseSurvey());
    Step();
    EXPECT_EQ(service->GetLastAnsweredSurveyVersion(), 0.0f);
    Seconds(SurveyHudButton::CheckIntervalSeconds + 0.25);
    auto* loaded = OpenSurvey();
    ASSERT_NE(loaded, nullptr);
    loaded->RaiseLoaded();
    ASSERT_TRUE(CloseSurvey());
    Step();
    EXPECT_EQ(service->GetLastAnsweredSurveyVersion(), 2.0f);
    // One view for each opening; closed views stay in the factory's list.
    EXPECT_EQ(webViews->Views().size(), 3u);
}

// Leaves at the confirmation, before any web view is made.
TEST_F(SurveyTest, CancellingTheConfirmationGoesBackToTheMuseum)
{
    Hud();
    Step();
    ASSERT_TRUE(Press(Hud()->gameObject(), "SurveyButton"));
    EXPECT_TRUE(Hud()->surveyPanel->activeSelf());
    ASSERT_TRUE(Press(Hud()->gameObject(), "SurveyPanel/Frame/Card/CancelButton"));
    EXPECT_FALSE(Hud()->surveyPanel->activeSelf());
    // Cancelling records the museum as the current screen again, after the confirmation's own
    // entry.
    EXPECT_EQ(analytics->screens, (std::vector<std::string>{"SurveyConfirmPanel", "Museum"}));
    EXPECT_TRUE(webViews->Views().empty());
}

} // namespace
