/*
 * Starts the whole game in a window and answers two of its popups with mouse clicks. Both tests
 * run frames until the modal service reports the popup at its address, find widgets by their path
 * below the popup, click them and then check the state behind the popup. The first polls for its
 * popup straight after the start, while the second waits for the start and the scene loading to
 * end before it asks for the popup itself.
 */
#include "tests/shell/ShellTestSupport.h"
#include "support/WindowFixture.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/window/Window.h"
#include "legacy-save/SaveManager.h"
#include "prompts/legacy-consent/GDPRModal.h"
#include "prompts/legacy-consent/IPrivacyPolicyGDPR.h"
#include "prompts/review/InAppReviewManager.h"
#include "prompts/review/RateUsModal.h"
#include "screens/ModalService.h"
#include "sdk/consent/ScriptedConsentPlatform.h"
#include "services/consent/CMP.h"
#include "shell/GameScenes.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
using ServiceLocator::GameServices;

// The game's own popups of the privacy and review flows, drawn in the window (SDL's dummy driver) and answered
// with the mouse.
class PopupWindowTest : public testing_support::DummyWindowFixture<shelltest::ShellTest>
{
};

TEST_F(PopupWindowTest, TheLegacyPrivacyPopupIsAnsweredWithTheMouse)
{
    // The scripted platform is installed before StartGame, so the start already finds one that has
    // no consent form to offer. That is the case in which the legacy popup is expected.
    auto platform = std::make_shared<sdk::ScriptedConsentPlatform>();
    platform->SetFormAvailable(false);
    QuillGames::CMP::CMP::UsePlatform(platform);
    Cretavale::StartGame(Engine());
    // The service is looked up again on each call, because polling begins right after StartGame
    // and the lookup may still give null then.
    auto modals = [] { return GameServices::GetService<Cretavale::ModalService>(); };
    Cretavale::GDPRModal* popup = nullptr;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            // The cast gives null both when nothing is open at the address and when the open modal
            // has another type, so the wait goes on in either case.
            popup = modals() ? dynamic_cast<Cretavale::GDPRModal*>(modals()->OpenModalAt(Cretavale::GDPRModal::Address))
                             : nullptr;
            return popup != nullptr;
        },
        2000));
    Step();
    Screenshot("gdpr-popup.bmp");
    auto* refuse = engine::ui::UiQuery::FindWidget<engine::ui::Button>(popup->gameObject(), "Frame/Card/RefuseButton");
    ASSERT_NE(refuse, nullptr);
    Click(*refuse);
    ASSERT_TRUE(RunUntil([] { return Cretavale::GameInitialization::Initialized().IsCompleted(); }, 2000));
    // GetConsent hands back a pending answer. Result is read only once IsCompleted holds, hence
    // the second wait.
    auto answer = GameServices::GetService<QuillGames::IPrivacyPolicyGDPR>()->GetConsent();
    ASSERT_TRUE(RunUntil([&] { return answer.IsCompleted(); }));
    EXPECT_EQ(answer.Result(), QuillGames::ConsentStatus::Refused);
}

TEST_F(PopupWindowTest, TheRateUsPopupShowsItsTwoPanelsInTurn)
{
    ConsentAnsweredBefore();
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil(
        [] {
            return Cretavale::GameInitialization::Initialized().IsCompleted() &&
                   !Cretavale::SceneLoader::IsLoadingScene();
        },
        2000));
    // Set after the start has finished and before the manager is asked, since CanShowRateUs is
    // expected to say yes with this level.
    Cretavale::SaveManager::experienceSaveData.currentLevelIndex = 10;
    auto* manager = Cretavale::InAppReviewManager::Instance();
    ASSERT_TRUE(manager->CanShowRateUs());
    manager->TryShowingRateUsPopup("LevelUpModal");
    auto modals = GameServices::GetService<Cretavale::ModalService>();
    Cretavale::RateUsModal* popup = nullptr;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            popup = dynamic_cast<Cretavale::RateUsModal*>(modals->OpenModalAt(Cretavale::RateUsModal::Address));
            return popup != nullptr;
        }));
    Step();
    Screenshot("rate-us.bmp");
    auto* question =
        engine::ui::UiQuery::FindWidget<engine::ui::Text>(popup->gameObject(), "Frame/Card/RateUsGroup/Question");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "Are you enjoying Cretavale?");

    // This answer keeps the popup open and swaps its panels, so the popup pointer stays usable for
    // the checks and the exit click below.
    Click(*engine::ui::UiQuery::FindWidget<engine::ui::Button>(popup->gameObject(),
                                                               "Frame/Card/RateUsGroup/AngryButton"));
    EXPECT_FALSE(popup->rateUsGroup->activeSelf());
    EXPECT_TRUE(popup->emailUsGroup->activeSelf());
    Step();
    Screenshot("rate-us-email.bmp");
    Click(*engine::ui::UiQuery::FindWidget<engine::ui::Button>(popup->gameObject(), "Frame/Card/ExitButton"));
    Step();
    // The close is checked one step after the click. The level index is still 10 here, so the
    // manager's refusal comes from the popup having been shown.
    EXPECT_EQ(modals->OpenModalAt(Cretavale::RateUsModal::Address), nullptr);
    EXPECT_FALSE(manager->CanShowRateUs());
}

} // namespace
