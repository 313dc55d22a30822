/*
 * Drives the starter offer through the running game, from the button on the museum HUD to the
 * popup, the purchase and the end of the countdown. SetUp starts the game and looks up the button
 * and the services; OpenOffer then reveals twelve fossils, resumes the game and taps the button
 * until the popup is there. The fossils have to come before the resume, because the tests rely on
 * the resume to refresh the button. After that each test presses a control of the popup or moves
 * the clock, and runs frames so that animations and countdown can finish.
 */
#include "tests/shell/ShellTestSupport.h"
#include "bundles/BundleService.h"
#include "bundles/BundlesSave.h"
#include "bundles/starter/BundleIds.h"
#include "bundles/ui/BundleUi.h"
#include "collection/inventory/CollectableData.h"
#include "collection/inventory/InventoryService.h"
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/core/GameObject.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "screens/ModalService.h"
#include "shell/GameScenes.h"

#include <gtest/gtest.h>

namespace
{
using namespace Cretavale::Bundles;
using engine::ui::PlayerTouch;
using engine::ui::UiQuery;
using ServiceLocator::GameServices;

// The whole game started headless to the Museum, with its shipped starter bundle (12 revealed fossils, 48 hours,
// 600 SOFT, 15 HARD, 2 scientists, no ads).
class BundlesHudTest : public shelltest::ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ConsentAnsweredBefore();
        Cretavale::StartGame(Engine());
        // Start-up takes many frames, so the HUD is looked up only when initialization has
        // completed and no scene is loading. A fatal failure in SetUp makes gtest skip the test
        // body, so the bodies can rely on these pointers.
        ASSERT_TRUE(RunUntil(
            [] {
                return Cretavale::GameInitialization::Initialized().IsCompleted() &&
                       !Cretavale::SceneLoader::IsLoadingScene();
            }));
        hud = UiQuery::Find("MuseumCanvas/BundlesHud");
        ASSERT_NE(hud, nullptr);
        button = UiQuery::Find(*hud, "BundlesButton");
        ASSERT_NE(button, nullptr);
        credits = GameServices::GetService<Cretavale::CreditsService>();
        modals = GameServices::GetService<Cretavale::ModalService>();
    }

    // Each fossil gets its own bone name, and its status is set before it is added, so the
    // inventory receives it already revealed.
    void RevealFossils(int count)
    {
        auto inventory = GameServices::GetService<Cretavale::Inventory::InventoryService>();
        for (int i = 0; i < count; ++i)
        {
            Cretavale::Inventory::CollectedFossilsDao row;
            row.DinosaurId = 1;
            row.Fossil = "Bone" + std::to_string(i);
            auto fossil = Cretavale::Inventory::FossilData::Create(std::move(row), -1, inventory.get());
            fossil->UpdateStatus(Cretavale::Inventory::CollectableAnalysisState::REVEALED);
            inventory->AddCollectableToInventory(fossil);
        }
    }
    // The game goes to the background and comes back.
    void Resume()
    {
        // The frame between the two calls lets the game run once while paused, so the return is a
        // real change of state.
        Engine().SetPaused(true);
        Step();
        Engine().SetPaused(false);
        Step();
    }
    // Null when nothing is open at the address or when the open modal is of another type, which
    // lets the tests use it as an "is it open" check.
    BundleModal* OpenModal() const { return dynamic_cast<BundleModal*>(modals->OpenModalAt(BundleModal::Address)); }
    // The popup opens over several frames, hence the wait at the end. A failed ASSERT leaves this
    // helper only, not the test that called it.
    void OpenOffer()
    {
        RevealFossils(12);
        Resume();
        ASSERT_TRUE(button->activeSelf());
        ASSERT_TRUE(PlayerTouch::Press(*button));
        ASSERT_TRUE(RunUntil([this] { return OpenModal() != nullptr; }));
    }
    std::string TimerText(engine::GameObject& root) const
    {
        auto* timer = root.GetComponentInChildren<BundleTimer>(true);
        // A missing timer or label reads as empty text, so the comparison fails with a message and
        // nothing null is dereferenced.
        return timer && timer->label ? timer->label->text() : "";
    }

    engine::GameObject* hud = nullptr;
    engine::GameObject* button = nullptr;
    std::shared_ptr<Cretavale::CreditsService> credits;
    std::shared_ptr<Cretavale::ModalService> modals;
};

TEST_F(BundlesHudTest, TheOfferShowsWhatItGivesGrantsItOnceAndTheButtonHidesForGood)
{
    EXPECT_FALSE(button->activeSelf()) << "no fossils yet";
    OpenOffer();
    // The window of 48 hours is shown as two full days.
    EXPECT_EQ(TimerText(*button), "02d00h00m");
    BundleModal* modal = OpenModal();
    EXPECT_EQ(modal->softText->text(), "+600");
    EXPECT_EQ(modal->hardText->text(), "+15");
    EXPECT_EQ(modal->scientistsText->text(), "+2");
    EXPECT_TRUE(modal->noAdsRow->activeSelf());
    EXPECT_EQ(TimerText(*modal->panel), "02d00h00m");

    // Noted before the purchase, so the checks measure the gain and do not depend on the starting
    // balances.
    const int soft = credits->GetCreditAmount(Cretavale::CreditsNames::SC);
    const int hard = credits->GetCreditAmount(Cretavale::CreditsNames::HC);
    const int scientists = credits->GetCreditAmount(Cretavale::CreditsNames::SCIENTISTS);
    ASSERT_TRUE(PlayerTouch::Press(*modal->purchaseButton));
    EXPECT_FALSE(PlayerTouch::Press(*modal->purchaseButton)) << "the second tap finds the button disabled";
    // Calls the handler directly, past the disabled button, so the purchase itself must refuse to
    // grant twice: the soft balance may rise by 600, not by 1200.
    modal->OnPurchaseButtonPressed(); // and a press that reaches it all the same
    EXPECT_EQ(credits->GetCreditAmount(Cretavale::CreditsNames::SC), soft + 600);
    EXPECT_EQ(credits->GetCreditAmount(Cretavale::CreditsNames::HC), hard + 15);
    EXPECT_EQ(credits->GetCreditAmount(Cretavale::CreditsNames::SCIENTISTS), scientists + 2);
    EXPECT_TRUE(Cretavale::SaveManager::userInfoSaveData.HasNoAds());
    EXPECT_FALSE(button->activeSelf()) << "hidden at once";

    // The card shrinks away, then the popup closes.
    EXPECT_TRUE(OpenModal());
    RunFrames(30);
    EXPECT_EQ(OpenModal(), nullptr);
    Resume();
    EXPECT_FALSE(button->activeSelf()) << "not back on the next resume";
}

TEST_F(BundlesHudTest, TheCloseButtonLeavesTheOfferOpen)
{
    OpenOffer();
    ASSERT_TRUE(PlayerTouch::Press(*OpenModal()->closeButton));
    RunFrames(30);
    EXPECT_EQ(OpenModal(), nullptr);
    // Closing is not declining: the offer stays on the HUD and nothing has been granted.
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(Cretavale::SaveManager::userInfoSaveData.HasNoAds());
}

TEST_F(BundlesHudTest, WhenTheOfferEndsAnOpenPopupClosesAndTheButtonHides)
{
    OpenOffer();
    // Three seconds of the window left.
    auto service = GameServices::GetService<QuillGames::OfferBundles::BundleService>();
    // The window in seconds: 2880 minutes times 60 is 172800. Setting the unlock 172797 seconds
    // back leaves 3.
    const int64_t window = 2880 * 60;
    service->Save()->SetBundleLastUnlockTime(
        BundleIds::STARTER(), engine::DateTime::UtcNow().AddTicks(-(window - 3) * engine::TimeSpan::TicksPerSecond));
    // The stored time was changed directly in the save, so a resume is needed before the HUD shows
    // it.
    Resume();
    EXPECT_EQ(hud->GetComponent<BundlesButton>()->Count(), 3);
    EXPECT_EQ(TimerText(*button), "00:00:03");
    // Clock and frames are moved separately. The clock goes one second past the three that were
    // left, and the 250 frames give the countdown time to notice and the popup time to close.
    clock_->Advance(std::chrono::seconds(4));
    RunFrames(60 * 4 + 10);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(OpenModal(), nullptr);
    Resume();
    EXPECT_FALSE(button->activeSelf()) << "the window is closed";
    EXPECT_FALSE(Cretavale::SaveManager::userInfoSaveData.HasNoAds());
}

} // namespace
