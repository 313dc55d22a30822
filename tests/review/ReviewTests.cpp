/*
 * Drives the rate-us flow from the first question to the store or the feedback mail. The fixture
 * puts a recording analytics service, a popup service and a scripted store into global registries
 * and fixes the manager's limits. Tests open the popup with Prompt, click buttons by path with
 * Press and let queued work run with Frames. They then read three kinds of result: recorded
 * events, the store's counters and the saved user record. Save records, services and the manager
 * are all reached through statics, so each test starts by putting them into a known state.
 */
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/PlatformShell.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "framework/GameServices.h"
#include "framework/ThreadingUtility.h"
#include "legacy-save/SaveManager.h"
#include "prompts/review/InAppReviewManager.h"
#include "prompts/review/NativeReviewObject.h"
#include "prompts/review/RateUsModal.h"
#include "ql-manager/QLManager.h"
#include "screens/ModalService.h"
#include "sdk/review/IReviewPlatform.h"
#include "services/analytics/IAnalytics.h"
#include "support/RecordingAnalytics.h"
#include "support/TestServices.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
using namespace Cretavale;
using namespace std::chrono_literals;
using engine::ui::UiQuery;
using Event = testing_support::RecordingAnalytics::TextEvent;
using Step = sdk::ScriptedReviewPlatform::Step;

// The review manager on a manual clock, with the rate-us popup on a main canvas and a scripted store.
class ReviewTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ::unsetenv("CRETAVALE_SUPPORT_EMAIL_ADDRESS");
        // The base fixture comes up before anything is registered, and TearDown takes it down
        // last, after the globals set here are cleared.
        ServicesTest::SetUp();
        QuillGames::ThreadingUtility::MainThreadInitialize();
        SaveManager::SetFolder(DataDir());
        ServiceLocator::GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
        // The lambda captures this, so the factory must not outlive the fixture. It hands out the
        // same store on each call, which lets a test script the store and read its counters from
        // outside.
        QLNativeReview::NativeReviewObject::PlatformFactory = [this] { return store; };
        engine::ui::UiBuilder::CreateCanvas("MuseumCanvas")->gameObject().SetTag("MainCanvas");
        modals = ModalService::Create();
        ServiceLocator::GameServices::RegisterService<ModalService>(modals);
        RegisterRateUsModal();

        SaveManager::userInfoSaveData.CreateNewSave();
        // The index counts from zero, so 9 is level 10, well above the minimum of 4 set below.
        SaveManager::experienceSaveData.currentLevelIndex = 9;
        manager = InAppReviewManager::Instance();
        manager->Init();
        // These limits are written after Init, so whatever Init leaves in the fields does not
        // matter to the tests.
        manager->rateUsShowPreFlow = true;
        manager->rateUsMinLevel = 4;
        manager->rateUsDeclineReviewCooldown = 3;
        manager->rateUsBadReviewCooldown = 30;
    }
    void TearDown() override
    {
        // Dropped because the factory holds a pointer to this fixture, which is destroyed after
        // the test.
        QLNativeReview::NativeReviewObject::PlatformFactory = nullptr;
        // The mail tests install their own shell and rely on this line to take it out again.
        engine::PlatformShell::Set(nullptr);
        ::unsetenv("CRETAVALE_SUPPORT_EMAIL_ADDRESS");
        ServicesTest::TearDown();
    }

    // Looks the popup up afresh on each call, so null means it is closed. Tests should not keep
    // the pointer across a press that may close it.
    RateUsModal* Popup() const { return dynamic_cast<RateUsModal*>(modals->OpenModalAt(RateUsModal::Address)); }
    // Asks the manager for the popup and steps at most ten frames until it is there. A refused
    // prompt runs through all ten frames and returns null, which the minimum level test relies on.
    RateUsModal* Prompt()
    {
        manager->TryShowingRateUsPopup("LevelUpModal");
        for (int i = 0; i < 10 && !Popup(); ++i)
            Step();
        return Popup();
    }
    // False covers three cases: no popup, no button at the path, or a press that was not accepted.
    // Paths start below the popup's root object.
    bool Press(const char* path)
    {
        auto* popup = Popup();
        auto* button = popup ? UiQuery::FindWidget<engine::ui::Button>(popup->gameObject(), path) : nullptr;
        return button && engine::ui::PlayerTouch::Press(*button);
    }
    void Frames(int count)
    {
        // Step() is the fixture's inherited function, while Step::Fail in the tests is the alias
        // above, because name lookup before :: ignores functions.
        for (int i = 0; i < count; ++i)
            Step();
    }

    // Google Test builds a new fixture for each test, so the event list and the store's counters
    // start fresh every time.
    std::shared_ptr<testing_support::RecordingAnalytics> analytics =
        std::make_shared<testing_support::RecordingAnalytics>();
    std::shared_ptr<sdk::ScriptedReviewPlatform> store = std::make_shared<sdk::ScriptedReviewPlatform>();
    std::shared_ptr<ModalService> modals;
    // Not owned: it points at the manager that Instance() returns, and is null until SetUp has
    // run.
    InAppReviewManager* manager = nullptr;
};

// One way of answering the popup and the pause it must cause. The name becomes part of the test's
// name, so it may hold only letters, digits and underscores and must be unique.
struct CooldownCase
{
    const char* name;
    std::vector<const char*> presses;
    int badDays;
    int declineDays;
    int pausedDays; // until the prompt is allowed again
};

class RateUsCooldownTest : public ReviewTest, public ::testing::WithParamInterface<CooldownCase>
{
};

// Checks the pause at its exact end. With 30 days the prompt is still refused one second before
// the 30 days are over and allowed at the very second they are.
TEST_P(RateUsCooldownTest, TheAnswerPausesThePromptForItsDays)
{
    const CooldownCase& c = GetParam();
    manager->rateUsBadReviewCooldown = c.badDays;
    manager->rateUsDeclineReviewCooldown = c.declineDays;
    ASSERT_TRUE(manager->CanShowRateUs());
    ASSERT_NE(Prompt(), nullptr);
    for (const char* press : c.presses)
        ASSERT_TRUE(Press(press)) << press;
    Frames(2);
    EXPECT_EQ(Popup(), nullptr);

    clock_->Advance(std::chrono::hours(24 * c.pausedDays) - 1s);
    EXPECT_FALSE(manager->CanShowRateUs());
    clock_->Advance(1s);
    EXPECT_TRUE(manager->CanShowRateUs());
    // The date is in the session record's file too.
    SaveManager::Flush();
    // A fresh record read from disk, so a date held only in memory would fail the comparison.
    UserInfoSaveData reread;
    ASSERT_TRUE(LoadUtils::TryLoad(SaveManager::PathOf(UserInfoSaveData::FileName), reread));
    EXPECT_EQ(reread.inAppReviewShowDate, SaveManager::userInfoSaveData.inAppReviewShowDate);
}

// Every case ends with ExitButton, so the decline pause is always in play. A bad answer with 30
// and 3 days gives 30, no answer gives 3, and 2 and 5 days give 5.
INSTANTIATE_TEST_SUITE_P(
    Answers, RateUsCooldownTest,
    ::testing::Values(
        CooldownCase{"Angry", {"Frame/Card/RateUsGroup/AngryButton", "Frame/Card/ExitButton"}, 30, 3, 30},
        CooldownCase{"Bored", {"Frame/Card/RateUsGroup/BoredButton", "Frame/Card/ExitButton"}, 30, 3, 30},
        CooldownCase{"ExitWithoutAnswer", {"Frame/Card/ExitButton"}, 30, 3, 3},
        // Leaving after a bad answer keeps the later of the two dates.
        CooldownCase{
            "ExitAfterAShortBadPause", {"Frame/Card/RateUsGroup/AngryButton", "Frame/Card/ExitButton"}, 2, 5, 5}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ReviewTest, ThePromptNeedsTheMinimumLevelExactly)
{
    // The minimum is inclusive: level 3 (index 2) is refused and level 4 (index 3) is allowed.
    for (auto [level, allowed] : std::vector<std::pair<int, bool>>{{1, false}, {3, false}, {4, true}, {5, true}})
    {
        SaveManager::experienceSaveData.currentLevelIndex = level - 1;
        EXPECT_EQ(manager->CanShowRateUs(), allowed) << "level " << level;
    }
    SaveManager::experienceSaveData.currentLevelIndex = 2;
    EXPECT_EQ(Prompt(), nullptr);
    // A refused prompt must not count as a question asked, so no event at all may be recorded.
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(ReviewTest, AHappyAnswerLeadsToTheStoreAndIsNeverAskedAgainEvenWhenTheStoreFails)
{
    engine::ScopedLogCapture log;
    // Only the launch fails. The request before it still succeeds, so both counters below reach
    // one.
    store->ScriptLaunch(Step::Fail);
    ASSERT_NE(Prompt(), nullptr);
    ASSERT_TRUE(Press("Frame/Card/RateUsGroup/HappyButton"));
    Frames(5);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(store->Requests(), 1);
    EXPECT_EQ(store->Launches(), 1);
    EXPECT_TRUE(log.Contains("ErrorLaunchingFlow", engine::LogLevel::Error));
    // The whole list is compared, so order and count matter too. Status is "0" because the launch
    // failed; a flow that works reports "1".
    EXPECT_EQ(analytics->Texts(),
              (std::vector<Event>{{"opinion_asked", {{"location", "LevelUpModal"}}},
                                  {"opinion_answer", {{"opinion", "happy"}, {"location", "LevelUpModal"}}},
                                  {"inappreview_called", {{"location", "LevelUpModal"}, {"status", "0"}}}}));
    EXPECT_TRUE(SaveManager::userInfoSaveData.HasGivenGoodReview());
    // Ten years outlast both cooldowns, so the refusal comes from the stored good answer and not
    // from a date.
    clock_->Advance(std::chrono::hours(24 * 3650));
    EXPECT_FALSE(manager->CanShowRateUs());
}

TEST_F(ReviewTest, PromptsDuringARunningStoreFlowShareIt)
{
    auto* review = engine::FindObjectOfType<QLNativeReview::NativeReviewObject>();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->gameObject().name(), InAppReviewManager::ReviewObjectName);
    EXPECT_EQ(review->gameObject().scene(), &Engine().Scenes().DontDestroyOnLoadScene());
    // The cast turns the component into the interface pointer the manager holds, so both sides
    // have the same type.
    EXPECT_EQ(QLManager::nativeReview().get(), static_cast<QLNativeReview::INativeReviewObject*>(review));

    // A manual step leaves the request open until the test completes it, so the second call surely
    // arrives while the first is still running.
    store->ScriptRequest(Step::Manual);
    auto first = review->RequestReview();
    auto second = review->RequestReview();
    Frames(3);
    EXPECT_EQ(store->Requests(), 1);
    EXPECT_FALSE(first.IsCompleted());
    store->PendingRequest()->Complete(sdk::ReviewErrorCode::NoError, sdk::ReviewInfo{"info"});
    Frames(3);
    ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
    EXPECT_TRUE(first.Result());
    EXPECT_TRUE(second.Result());
    EXPECT_FALSE(review->FlowRunning());

    // The next prompt starts a flow of its own; a failed request ends it without a launch.
    store->ScriptRequest(Step::Fail, sdk::ReviewErrorCode::NoActiveNetwork);
    auto third = review->RequestReview();
    Frames(3);
    ASSERT_TRUE(third.IsCompleted());
    EXPECT_FALSE(third.Result());
    // The counters run over the whole test: one request for the shared flow plus the failed one.
    // The single launch belongs to the shared flow.
    EXPECT_EQ(store->Requests(), 2);
    EXPECT_EQ(store->Launches(), 1);
}

TEST_F(ReviewTest, WithoutThePreFlowEveryAllowedPromptGoesStraightToTheStore)
{
    manager->rateUsShowPreFlow = false;
    manager->TryShowingRateUsPopup("LevelUpModal");
    Frames(3);
    manager->TryShowingRateUsPopup("LevelUpModal");
    Frames(3);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(store->Launches(), 2);
    EXPECT_TRUE(analytics->Texts("opinion_asked").empty());
    EXPECT_EQ(analytics->Texts("inappreview_called"),
              (std::vector<Event>(2, {"inappreview_called", {{"location", "LevelUpModal"}, {"status", "1"}}})));
    // Going straight to the store records neither an answer nor a pause, which is why the second
    // prompt above also got through.
    EXPECT_TRUE(manager->CanShowRateUs());
}

TEST_F(ReviewTest, TheFeedbackMailOpensEscapedWithSpacesAsPercent20)
{
    ::setenv("CRETAVALE_SUPPORT_EMAIL_ADDRESS", "help+dig@cretavale.com", 1);
    auto shell = std::make_shared<engine::RecordingShell>();
    engine::PlatformShell::Set(shell);
    ASSERT_NE(Prompt(), nullptr);
    ASSERT_TRUE(Press("Frame/Card/RateUsGroup/BoredButton"));
    // The answer swaps the groups inside the same popup, and the mail button pressed next lies in
    // the group that has just become active.
    EXPECT_FALSE(Popup()->rateUsGroup->activeSelf());
    EXPECT_TRUE(Popup()->emailUsGroup->activeSelf());
    ASSERT_TRUE(Press("Frame/Card/EmailUsGroup/EmailButton"));
    Frames(2);
    EXPECT_EQ(Popup(), nullptr);

    ASSERT_EQ(shell->OpenedUrls().size(), 1u);
    const std::string& mail = shell->OpenedUrls().front();
    const std::string start = "mailto:help+dig@cretavale.com?subject=Cretavale%202%20Feedback%2FSuggestion&body="
                              "Please%20Enter%20your%20message%20here%0A%0A%0A%0A________%0A%0APlease%20Do%20Not%20"
                              "Modify%20This%0A%0AModel%3A%20";
    // Searching backwards from position 0 can match only there, so this is a prefix test. It ends
    // at the model label because the text after it depends on the device.
    EXPECT_EQ(mail.rfind(start, 0), 0u) << mail;
    EXPECT_EQ(mail.find(' '), std::string::npos);
    // Nothing stands between the user ID label and the line breaks, as no ID is known in this
    // test.
    EXPECT_NE(mail.find("%0A%0AUser%20ID%3A%20%0A%0A________"), std::string::npos) << mail;
    EXPECT_EQ(analytics->Texts("contact_accepted"),
              (std::vector<Event>{{"contact_accepted", {{"location", "LevelUpModal"}}}}));
    EXPECT_EQ(analytics->Texts("opinion_answer"),
              (std::vector<Event>{{"opinion_answer", {{"opinion", "bored"}, {"location", "LevelUpModal"}}}}));
}

// In a mailto link a question mark ends the address and starts the header fields, so this value
// would add a second recipient. It must be refused with an error in the log.
TEST_F(ReviewTest, ASupportAddressThatIsNoMailAddressOpensNothing)
{
    ::setenv("CRETAVALE_SUPPORT_EMAIL_ADDRESS", "x@y.com?cc=someone@else.com", 1);
    auto shell = std::make_shared<engine::RecordingShell>();
    engine::PlatformShell::Set(shell);
    engine::ScopedLogCapture log;
    ASSERT_NE(Prompt(), nullptr);
    ASSERT_TRUE(Press("Frame/Card/RateUsGroup/AngryButton"));
    ASSERT_TRUE(Press("Frame/Card/EmailUsGroup/EmailButton"));
    EXPECT_TRUE(shell->OpenedUrls().empty());
    EXPECT_TRUE(log.Contains("is not a mail address", engine::LogLevel::Error));
    // The event counts the press on the button, not an opened mail, so it is recorded here as
    // well.
    EXPECT_EQ(analytics->Texts("contact_accepted").size(), 1u);
}

TEST(RateUsEscapeTest, PercentEncodesUtf8AndWritesSpacesAsPercent20)
{
    // Escaping works on bytes: é is two bytes in UTF-8 and becomes two escapes. Letters, digits
    // and - _ . ~ stay as they are, while a plus is escaped because some readers take a bare one
    // for a space.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a b", "a%20b"},
        {"a+b", "a%2Bb"},
        {"é", "%C3%A9"},
        {"x/y?z&w=1", "x%2Fy%3Fz%26w%3D1"},
        {"line\nnext", "line%0Anext"},
        {"Az09-_.~", "Az09-_.~"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(RateUsModal::MyEscapeURL(text), escaped) << text;
}

} // namespace
