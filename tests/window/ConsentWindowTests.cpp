/*
 * Follows the privacy form from a first start, and from the settings, to the answer stored in
 * PlayerPrefs. Form finds the open form through the local consent platform, and InTheMuseum marks
 * the point where a start has run to its end. The first test agrees, then restarts on the same
 * data to see that the stored answer is used without asking; the second replaces an earlier answer
 * with a refusal.
 */
#include "tests/shell/ShellTestSupport.h"
#include "support/WindowFixture.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/window/Window.h"
#include "screens/ModalService.h"
#include "sdk/consent/LocalConsentPlatform.h"
#include "services/consent/CMP.h"
#include "settings/SettingsModal.h"
#include "shell/GameScenes.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
using QuillGames::CMP::CMP;

// The game in the real window on SDL's dummy driver, 540x960 pixels for the 1080x1920 design, as a first start
// on the desktop consent platform would see it.
class ConsentWindowTest : public testing_support::DummyWindowFixture<shelltest::ShellTest>
{
protected:
    // Quits this start and begins the next one on the same data folder.
    void Restart()
    {
        // The window goes before the engine it was opened for is restarted. Configure then
        // supplies the platforms for the new start, so it has to precede the test's own StartGame
        // call.
        window.reset();
        RestartEngine();
        QuillGames::ThreadingUtility::MainThreadInitialize();
        Cretavale::GameInitialization::Configure({[this] { return Platforms(); }, nullptr});
        OpenWindow();
    }
    // Null means either that no form is open or that the current platform is not a
    // LocalConsentPlatform; callers can't tell the two apart.
    engine::GameObject* Form() const
    {
        auto platform = std::dynamic_pointer_cast<sdk::LocalConsentPlatform>(CMP::Platform());
        return platform ? platform->OpenForm() : nullptr;
    }
    // Returns false if the limit of 2000 runs out first. The active scene is tested for null
    // before its name is read.
    bool InTheMuseum()
    {
        return RunUntil(
            [&]
            {
                auto* active = Engine().Scenes().GetActiveScene();
                return Cretavale::GameInitialization::Initialized().IsCompleted() &&
                       !Cretavale::SceneLoader::IsLoadingScene() && active && active->name() == "Museum";
            },
            2000);
    }
};

TEST_F(ConsentWindowTest, AFirstStartAsksBeforeTheLoadingScreenAndTheAnswerIsKeptForTheNextStart)
{
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil([&] { return Form() != nullptr; }));
    // The condition is never true, so this just lets the game run on. It gives a start that failed
    // to wait for the answer the time to show itself in the checks below.
    RunUntil([] { return false; }, 60);

    // The form is drawn over the first scene; the loading screen and the start wait for the answer.
    auto* form = Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Engine().Scenes().GetSceneByName(Cretavale::SceneLoader::LoadScreenScene), nullptr);
    EXPECT_EQ(Cretavale::GameInitialization::Completeness(), 0.0f);
    auto* title = engine::ui::UiQuery::FindWidget<engine::ui::Text>(*form, "Card/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Your privacy choices");
    auto frame = window->CaptureFrame();
    // At counts rows from the top, so this is 60 pixels above the middle: column 270, row 420. The
    // shift picks out one channel, which is above 200 on the bright card.
    const uint32_t centre = frame.At(frame.width / 2, frame.height / 2 - 60);
    EXPECT_GT((centre >> 16) & 0xff, 200u) << "the form's card is not drawn at the centre";
    Screenshot("consent-form.bmp");

    auto* agree = engine::ui::UiQuery::FindWidget<engine::ui::Button>(*form, "Card/AgreeButton");
    ASSERT_NE(agree, nullptr);
    Click(*agree);
    ASSERT_TRUE(InTheMuseum());
    EXPECT_EQ(Form(), nullptr);
    EXPECT_EQ(CMP::ConsentFormResult(), QuillGames::CMP::ConsentFormStatus::HAS_CONSENT);
    EXPECT_EQ(engine::PlayerPrefs::GetString(CMP::PPSaveKey), "HAS_CONSENT");

    Restart();
    Cretavale::StartGame(Engine());
    // The wait is written out instead of calling InTheMuseum because each pass must also look for
    // the form. One that opened and closed again during the start would be missed by a single look
    // at the end.
    bool asked = false;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            asked |= Form() != nullptr;
            auto* active = Engine().Scenes().GetActiveScene();
            return Cretavale::GameInitialization::Initialized().IsCompleted() &&
                   !Cretavale::SceneLoader::IsLoadingScene() && active && active->name() == "Museum";
        },
        2000));
    EXPECT_FALSE(asked);
    EXPECT_EQ(CMP::ConsentFormResult(), QuillGames::CMP::ConsentFormStatus::HAS_CONSENT);
    EXPECT_TRUE(CMP::HasAdsConsent());
}

// The earlier answer lets the start run through without stopping at the form, so the form seen
// later can only come from the settings button.
TEST_F(ConsentWindowTest, ARefusalFromTheSettingsPrivacyChoicesIsKept)
{
    ConsentAnsweredBefore();
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(InTheMuseum());
    auto modals = ServiceLocator::GameServices::GetService<Cretavale::ModalService>();
    modals->ShowSettingsModal();
    Cretavale::SettingsModal* settings = nullptr;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            settings = dynamic_cast<Cretavale::SettingsModal*>(modals->OpenModalAt(Cretavale::SettingsModal::Address));
            return settings != nullptr;
        }));
    Step();
    auto* choices =
        engine::ui::UiQuery::FindWidget<engine::ui::Button>(settings->gameObject(), "Frame/Card/ConsentButton");
    ASSERT_NE(choices, nullptr);
    Click(*choices);
    ASSERT_TRUE(RunUntil([&] { return Form() != nullptr; }));
    Step();
    auto* refuse = engine::ui::UiQuery::FindWidget<engine::ui::Button>(*Form(), "Card/RefuseButton");
    ASSERT_NE(refuse, nullptr);
    Click(*refuse);
    // Gives the form a few frames to close before it is looked for.
    RunUntil([] { return false; }, 3);
    EXPECT_EQ(Form(), nullptr);
    // The refusal must have replaced the stored answer, and ads consent must follow it.
    EXPECT_EQ(engine::PlayerPrefs::GetString(CMP::PPSaveKey), "NO_CONSENT");
    EXPECT_FALSE(CMP::HasAdsConsent());
}

} // namespace
