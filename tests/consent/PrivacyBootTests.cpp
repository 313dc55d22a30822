/*
 * Boots the whole game with a consent platform that offers no form, so the legacy privacy step has
 * to find an answer itself. One test supplies the answer through an older save and watches at
 * every reported boot row that no popup appears. The other has no answer, so the start must halt
 * at 35 until the popup's button is pressed and then run to its end. Both drive the start frame by
 * frame and read the result from the registered privacy service.
 */
#include "tests/shell/ShellTestSupport.h"
#include "engine/core/FileSystem.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "prompts/legacy-consent/GDPRModal.h"
#include "prompts/legacy-consent/IPrivacyPolicyGDPR.h"
#include "screens/ModalService.h"
#include "sdk/consent/ScriptedConsentPlatform.h"
#include "services/consent/CMP.h"
#include "shell/GameScenes.h"

#include <gtest/gtest.h>

namespace
{
using Cretavale::GameInitialization;
using Cretavale::GDPRModal;
using QuillGames::ConsentStatus;
using ServiceLocator::GameServices;

// The whole start, with a consent platform that has no form for the player: the legacy privacy step decides.
class PrivacyBootTest : public shelltest::ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The popup's wording is compared as English text, so the language must not depend on the
        // machine.
        engine::DeviceLocale::Set({engine::SystemLanguage::English, true, '.'});
        // Both calls must come before StartGame, which is when the consent step begins to use the
        // platform.
        platform->SetFormAvailable(false);
        QuillGames::CMP::CMP::UsePlatform(platform);
    }
    void TearDown() override
    {
        engine::DeviceLocale::Reset();
        ShellTest::TearDown();
    }
    // Null as long as the modal service is not registered or the popup is not open, so it can be
    // polled from the first frame of the start.
    GDPRModal* OpenPopup() const
    {
        auto modals = GameServices::GetService<Cretavale::ModalService>();
        return modals ? dynamic_cast<GDPRModal*>(modals->OpenModalAt(GDPRModal::Address)) : nullptr;
    }
    // Reads through the service the game registered, so it works only after the start has got far
    // enough to register it.
    ConsentStatus StoredAnswer()
    {
        auto answer = GameServices::GetService<QuillGames::IPrivacyPolicyGDPR>()->GetConsent();
        EXPECT_TRUE(RunUntil([&] { return answer.IsCompleted(); }));
        return answer.Result();
    }
    // Stops on a failure as well as on success, so a broken start does not use up its 2000 frames.
    // True therefore does not mean success, and the callers check FailureMessage() next.
    bool Started()
    {
        return RunUntil(
            [] { return GameInitialization::Initialized().IsCompleted() || GameInitialization::FailureMessage(); },
            2000);
    }

    std::shared_ptr<sdk::ScriptedConsentPlatform> platform = std::make_shared<sdk::ScriptedConsentPlatform>();
};

TEST_F(PrivacyBootTest, AnOlderSavesAnswerIsKeptWithoutAPopup)
{
    // Player.data of an older version, whose player agreed.
    engine::FileSystem::WriteFileAtomic(
        DataDir() / "Player.data",
        *engine::FileSystem::ReadFile(std::filesystem::path(CRETAVALE_TEST_DATA_DIR) / "legacy-saves" / "Player.data"));
    // Once set it stays set, because the row callback combines with |=. A popup that opened and
    // closed again during the start would still be noticed.
    bool popupSeen = false;
    GameInitialization::Configure(
        {[this] { return Platforms(); }, [&](const Cretavale::BootRow&) { popupSeen |= OpenPopup() != nullptr; }});
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(Started());
    ASSERT_FALSE(GameInitialization::FailureMessage()) << *GameInitialization::FailureMessage();
    EXPECT_FALSE(popupSeen);
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(StoredAnswer(), ConsentStatus::Agreed);
    // UNAVAILABLE shows that the consent platform gave no answer, so the Agreed above came from
    // the older save.
    EXPECT_EQ(QuillGames::CMP::CMP::ConsentFormResult(), QuillGames::CMP::ConsentFormStatus::UNAVAILABLE);
}

TEST_F(PrivacyBootTest, WithoutAnyAnswerTheStartWaitsAt35ForThePopup)
{
    Cretavale::StartGame(Engine());
    // The start is not awaited here, since it cannot finish before the popup is answered; only the
    // popup's appearance is.
    ASSERT_TRUE(RunUntil([&] { return OpenPopup() != nullptr; }, 2000));
    auto* popup = OpenPopup();
    // The condition is never true, so this simply runs 30 frames. A start that went on without an
    // answer would have moved past 35 by then.
    RunUntil([] { return false; }, 30);
    EXPECT_EQ(GameInitialization::Completeness(), 35.0f);
    EXPECT_FALSE(GameInitialization::Initialized().IsCompleted());

    // The service's texts, without a title.
    EXPECT_EQ(engine::ui::UiQuery::FindWidget<engine::ui::Text>(popup->gameObject(), "Frame/Card/Title"), nullptr);
    auto* body = engine::ui::UiQuery::FindWidget<engine::ui::Text>(popup->gameObject(), "Frame/Card/BodyText");
    ASSERT_NE(body, nullptr);
    // rfind from position 0 can match only at the very beginning, so this checks how the text
    // starts and leaves the rest of it open.
    EXPECT_EQ(body->text().rfind("Cretavale uses data from this device", 0), 0u) << body->text();
    auto* agree = engine::ui::UiQuery::FindWidget<engine::ui::Button>(popup->gameObject(), "Frame/Card/AgreeButton");
    ASSERT_NE(agree, nullptr);
    EXPECT_EQ(agree->gameObject().GetComponentInChildren<engine::ui::Text>()->text(), "I agree");
    EXPECT_TRUE(engine::ui::PlayerTouch::Press(*agree));

    ASSERT_TRUE(Started());
    ASSERT_FALSE(GameInitialization::FailureMessage()) << *GameInitialization::FailureMessage();
    auto percentages = LoadingPercentages();
    // The value 40 among the shown percentages proves that the start went on from 35 after the
    // press.
    EXPECT_NE(std::find(percentages.begin(), percentages.end(), "40"), percentages.end());
    EXPECT_EQ(StoredAnswer(), ConsentStatus::Agreed);
}

} // namespace
