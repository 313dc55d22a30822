/*
 * Drives the legacy privacy service over a real database file and presses the buttons of its popup
 * as a player would. A press goes from the button through the popup to the service, which reads
 * the old answer, queues the new row and reports an event and a change callback only if the two
 * differ. Database work ends on another thread and continues on the main one, so the tests must
 * run frames between a press and its checks. Further tests reopen the file to look at the stored
 * row and record the addresses that the popup's links open.
 */
#include "ConsentTestSupport.h"
#include "database/DataMigrationOptions.h"
#include "database/DatabaseProvider.h"
#include "database/SQLDatabase.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/platform/PlatformShell.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "prompts/legacy-consent/GDPRModal.h"
#include "prompts/legacy-consent/PrivacyPolicyGDPR.h"
#include "prompts/legacy-consent/UserConsentDao.h"
#include "screens/ModalService.h"
#include "settings/SettingsModal.h"
#include "support/RecordingAnalytics.h"

#include <gtest/gtest.h>

namespace
{
using Cretavale::GDPRModal;
using Cretavale::ModalService;
using QuillGames::ConsentStatus;
using QuillGames::PrivacyPolicyGDPR;
using ServiceLocator::GameServices;

// The privacy service over a real game database, and its popup on a main canvas.
class LegacyConsentTest : public consenttest::ConsentTest
{
protected:
    // The order follows the dependencies: the service takes the provider, the popup needs a tagged
    // canvas and the modal service, and the change counter is attached last.
    void SetUp() override
    {
        ConsentTest::SetUp();
        // Ignore leaves migrations out, so the provider opens a new, plain database in the test's
        // folder.
        provider = std::make_shared<QuillGames::Database::DatabaseProvider>(
            "GamePersistence", (DataDir() / "GamePersistence.db").string(),
            QuillGames::Database::DataMigrationOptions::Ignore, false, QuillGames::Database::DataMigrationSettings{});
        Await(provider->Initialized());
        privacy = std::make_shared<PrivacyPolicyGDPR>(provider, nullptr, analytics);
        GameServices::RegisterService<QuillGames::IPrivacyPolicyGDPR>(privacy);
        engine::ui::UiBuilder::CreateCanvas("MuseumCanvas")->gameObject().SetTag("MainCanvas");
        modals = ModalService::Create();
        GameServices::RegisterService<ModalService>(modals);
        Cretavale::RegisterGDPRModal();
        changes = 0;
        privacy->AddOnConsentChanged([this] { ++changes; });
    }

    // Runs frames until the task completes, for at most 5000, then returns its result. Blocking
    // the thread instead would hang, because continuations are posted to this same thread. The two
    // branches exist because a void task has no value to return.
    template <class T> T Await(const engine::Task<T>& task)
    {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }, 5000)) << "the task did not end";
        if constexpr (!std::is_void_v<T>)
            return task.Result();
        else
            task.Result();
    }

    // Showing the popup does not hand back an instance, so it is fetched by its address and
    // awaited. Both callbacks may be null, as the test of the links passes them.
    GDPRModal* OpenPopup(std::function<void()> agreed, std::function<void()> refused)
    {
        modals->ShowGDPR(std::move(agreed), std::move(refused));
        return Await(modals->GetModalInstance<GDPRModal>(GDPRModal::Address));
    }

    // Kept as the concrete recording type so that a test can read and clear the events the service
    // sends.
    std::shared_ptr<testing_support::RecordingAnalytics> analytics =
        std::make_shared<testing_support::RecordingAnalytics>();
    std::shared_ptr<QuillGames::Database::DatabaseProvider> provider;
    std::shared_ptr<PrivacyPolicyGDPR> privacy;
    std::shared_ptr<ModalService> modals;
    // Counts consent-changed callbacks, which the service must raise only when the stored answer
    // really changes.
    int changes = 0;
};

struct PressCase
{
    const char* name;
    // Empty means that no row is written beforehand, which reads back as NotAnswered and appears
    // as 0 in the event's old value.
    std::optional<bool> storedAgree; // the answer stored before the popup opens
    int press;                       // 1 agree, 2 refuse, anything else
    ConsentStatus row;
    // "old->new" of each "gdpr_consent_changed"
    std::vector<std::string> events;
    int changed;
    const char* callback; // "agree", "refuse" or ""
};

class GDPRPressTest : public LegacyConsentTest, public ::testing::WithParamInterface<PressCase>
{
};

TEST_P(GDPRPressTest, APressStoresTheAnswerAndReportsOnlyAChange)
{
    const PressCase& c = GetParam();
    // The earlier answer goes through the service itself, which may report a change too. The
    // events and the counter are therefore cleared afterwards, leaving only what the press causes.
    if (c.storedAgree)
        Await(privacy->SetConsent(*c.storedAgree));
    analytics->events.clear();
    changes = 0;

    // The callbacks append rather than assign, so a callback run twice would show as "agreeagree"
    // and fail the comparison.
    std::string called;
    auto* popup = OpenPopup([&] { called += "agree"; }, [&] { called += "refuse"; });
    ASSERT_NE(popup, nullptr);
    // An index such as 3 has no button, so it can only be handed to the popup directly; the two
    // real answers go through their widgets.
    if (c.press == GDPRModal::AgreeIndex || c.press == GDPRModal::RefuseIndex)
    {
        // Pressed as a player would.
        auto* button = engine::ui::UiQuery::FindWidget<engine::ui::Button>(
            popup->gameObject(),
            c.press == GDPRModal::AgreeIndex ? "Frame/Card/AgreeButton" : "Frame/Card/RefuseButton");
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(engine::ui::PlayerTouch::Press(*button));
    }
    else
        popup->Pressed(c.press);

    // The press reads the stored answer, then queues its write. A read queued now ends after that first read,
    // whose continuation (queuing the write) is then posted to the main thread: one frame runs it, and a read
    // queued after that sees the new row.
    (void)Await(privacy->GetConsent());
    Step();
    EXPECT_EQ(Await(privacy->GetConsent()), c.row);
    std::vector<std::string> events;
    // Each event becomes one short text: refusing after an agreement gives "1->2", and agreeing
    // with nothing stored gives "0->1".
    for (const auto& event : analytics->Texts(PrivacyPolicyGDPR::ConsentChangedEvent))
        events.push_back(event.parameters.at("old_consent") + "->" + event.parameters.at("new_consent"));
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(changes, c.changed);
    EXPECT_EQ(called, c.callback);
    const bool answered = c.press == GDPRModal::AgreeIndex || c.press == GDPRModal::RefuseIndex;
    // Gives the popup one more frame to close before the modal service is asked whether it is
    // still open. For index 3 it must still be there.
    Step();
    EXPECT_EQ(modals->OpenModalAt(GDPRModal::Address) != nullptr, !answered) << "an answer closes the popup";
}

// Agreeing again is the telling case: the row stays Agreed, with no event and no change, yet the
// agree callback still runs because the player did answer. Index 3 must touch neither the row nor
// a callback and must leave the popup open.
INSTANTIATE_TEST_SUITE_P(
    Presses, GDPRPressTest,
    ::testing::Values(PressCase{"AgreeWithNothingStored", std::nullopt, 1, ConsentStatus::Agreed, {"0->1"}, 1, "agree"},
                      PressCase{
                          "RefuseWithNothingStored", std::nullopt, 2, ConsentStatus::Refused, {"0->2"}, 1, "refuse"},
                      PressCase{"AgreeAgain", true, 1, ConsentStatus::Agreed, {}, 0, "agree"},
                      PressCase{"RefuseAfterAgreeing", true, 2, ConsentStatus::Refused, {"1->2"}, 1, "refuse"},
                      PressCase{"AgreeAfterRefusing", false, 1, ConsentStatus::Agreed, {"2->1"}, 1, "agree"},
                      PressCase{"AnotherIndexDoesNothing", std::nullopt, 3, ConsentStatus::NotAnswered, {}, 0, ""}),
    [](const ::testing::TestParamInfo<PressCase>& press) { return std::string(press.param.name); });

TEST_F(LegacyConsentTest, TheAnswerIsOneRowThatSurvivesARestartOfTheDatabase)
{
    EXPECT_EQ(Await(privacy->GetConsent()), ConsentStatus::NotAnswered);
    // Two different answers in a row show that the second replaces the first: one row is left,
    // with Id 0 and UserConsent 1.
    Await(privacy->SetConsent(false));
    Await(privacy->SetConsent(true));
    // Everything queued so far is written before the provider goes.
    Await(provider->CachedDatabase()->Execute("SELECT 1"));
    // The provider is shared with the privacy service and the service with the locator, so all
    // three must let go before the file is opened a second time.
    provider.reset();
    privacy.reset();
    GameServices::Clear();

    auto reopened = std::make_shared<QuillGames::Database::DatabaseProvider>(
        "GamePersistence", (DataDir() / "GamePersistence.db").string(),
        QuillGames::Database::DataMigrationOptions::Ignore, false, QuillGames::Database::DataMigrationSettings{});
    Await(reopened->Initialized());
    // Read through the new provider, so the row comes from the file and not from anything the old
    // service held.
    auto database = reopened->GetDatabase(false);
    auto rows = Await(database->GetTable<QuillGames::UserConsentDao>());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, 0);
    EXPECT_EQ(rows[0].UserConsent, 1);
}

TEST_F(LegacyConsentTest, ThePagesOpenWithTheApplicationAndTheDeviceLanguage)
{
    // The language's name ends up in both addresses, so it is fixed here instead of being taken
    // from the machine that runs the test.
    engine::DeviceLocale::Set({engine::SystemLanguage::Spanish, true, ','});
    // Takes the place of the real shell and records each address, so no browser opens.
    auto shell = std::make_shared<engine::RecordingShell>();
    engine::PlatformShell::Set(shell);
    auto* popup = OpenPopup(nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(engine::ui::PlayerTouch::Press(
        *engine::ui::UiQuery::FindWidget<engine::ui::Button>(popup->gameObject(), "Frame/Card/PrivacyPolicyButton")));
    EXPECT_TRUE(engine::ui::PlayerTouch::Press(
        *engine::ui::UiQuery::FindWidget<engine::ui::Button>(popup->gameObject(), "Frame/Card/TermsOfServiceButton")));
    // The list is compared in order: the privacy page was pressed first, the terms page second,
    // and each press opened one page.
    EXPECT_EQ(shell->OpenedUrls(),
              (std::vector<std::string>{"https://cretavale.com/privacy/?app=com.quillgames.cretavale&locale=Spanish",
                                        "https://cretavale.com/terms/?app=com.quillgames.cretavale&locale=Spanish"}));
    // The settings screen opens the same pages from the same settings.
    EXPECT_STREQ(PrivacyPolicyGDPR::PrivacyPolicyHostSetting, Cretavale::SettingsModal::PrivacyPolicyHostSetting);
    EXPECT_STREQ(PrivacyPolicyGDPR::TermsOfServiceHostSetting, Cretavale::SettingsModal::TermsOfServiceHostSetting);
    EXPECT_STREQ(PrivacyPolicyGDPR::DefaultPrivacyPolicyHost, Cretavale::SettingsModal::DefaultPrivacyPolicyHost);
    EXPECT_STREQ(PrivacyPolicyGDPR::DefaultTermsOfServiceHost, Cretavale::SettingsModal::DefaultTermsOfServiceHost);
    // The shell and the locale are static and would otherwise carry over into later tests.
    engine::PlatformShell::Set(nullptr);
    engine::DeviceLocale::Reset();
}

} // namespace
