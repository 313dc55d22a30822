#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/CollectableDaos.h"
#include "collection/inventory/CollectableData.h"
#include "collection/inventory/InventoryService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/window/Window.h"
#include "framework/GameServices.h"
#include "lab-screens/BoxReveal.h"
#include "lab-screens/LabPanel.h"
#include "lab/LabBoxService.h"
#include "lab/LabBoxes.h"
#include "lab/LabService.h"
#include "popups/GenericModals.h"
#include "progression/tutorial/TutorialController.h"
#include "progression/tutorial/TutorialFingerService.h"
#include "progression/tutorial/TutorialService.h"
#include "screens/ModalService.h"
#include "shell/GameScenes.h"
#include "support/WindowFixture.h"
#include "tests/shell/ShellTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

using ServiceLocator::GameServices;
namespace Lab = Cretavale::Lab;
namespace Tutorial = Cretavale::Tutorial;

// A new player in the real window (SDL's dummy driver), come back from the first dig with one box: the museum's
// half of the tutorial points the finger at the lab's card, the hurry and the card again, and the player follows it
// with the mouse.
class TutorialWindowTest : public testing_support::WindowFixture<shelltest::ShellTest>
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ShellTest::SetUp();
        newPlayer = true;
        OpenWindow();
    }
    Cretavale::DialogueModal* Dialogue() const
    {
        auto modals = GameServices::GetService<Cretavale::ModalService>();
        return dynamic_cast<Cretavale::DialogueModal*>(modals->OpenModalAt(Cretavale::DialogueModal::Address));
    }
    void ReadDialogue()
    {
        ASSERT_TRUE(RunUntil([this] { return Dialogue() != nullptr; }, 120));
        const size_t lines = Dialogue()->Lines().size();
        for (size_t i = 0; i < lines; ++i)
        {
            Step();
            engine::GameObject* next = engine::ui::UiQuery::Find(Dialogue()->gameObject(), "Frame/Card/NextButton");
            ASSERT_NE(next, nullptr);
            Click(*next);
        }
        RunFrames(2);
    }
    // The finger is up, near the widget (within its rectangle plus the finger's offset), and a click on it goes on.
    void FollowFinger(engine::GameObject& widget, int nextStep)
    {
        auto finger = GameServices::GetService<Tutorial::TutorialFingerService>();
        ASSERT_TRUE(RunUntil([&] { return finger->CurrentFinger() != nullptr; }, 120)) << "the finger shows";
        Step();
        const engine::Vector2 at = Centre(*finger->CurrentFinger()), target = Centre(widget);
        EXPECT_LT(std::hypot(at.x - target.x, at.y - target.y), 60.0f) << "the finger points at the widget";
        PushClick(at);
        Step();
        EXPECT_EQ(controller->CurrentStep(), nextStep);
        EXPECT_EQ(finger->CurrentFinger(), nullptr) << "the finger goes with the tap";
        EXPECT_FALSE(controller->TapZone()->IsShown()) << "the opening's tap goes with it";
    }

    std::shared_ptr<Tutorial::TutorialController> controller;
};

TEST_F(TutorialWindowTest, TheFingerLeadsThroughTheFirstLabVisitWithTheMouse)
{
    ConsentAnsweredBefore();
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil(StartFinished, 1500));
    controller = GameServices::GetService<Tutorial::TutorialController>();
    ASSERT_TRUE(controller);
    EXPECT_NE(engine::Engine::Current().Scenes().GetSceneByName("Digsite"), nullptr) << "a new player digs first";

    // Back from the first dig with a box of Allosaurus bones, analysed for a minute.
    auto lab = GameServices::GetService<Lab::LabService>();
    auto boxes = GameServices::GetService<Lab::LabBoxService>();
    auto inventory = GameServices::GetService<Cretavale::Inventory::InventoryService>();
    auto box = Lab::LabBoxFossil::Create(*boxes, 2, 0, 60);
    Cretavale::Inventory::CollectedFossilsDao row;
    row.Dinosaur = "Allosaurus";
    row.DinosaurId = 2;
    row.NameLocaleKey = GameServices::GetService<Cretavale::Catalogue::DinossaurFossilManager>()->GetDino(2)->nameString;
    row.Fossil = "Skull";
    row.Rarity = Cretavale::Inventory::FossilRarity::AVERAGE;
    auto fossil = Cretavale::Inventory::FossilData::Create(std::move(row), -1, inventory.get());
    box->AddCollectable(fossil);
    lab->AddCollectableToLab(fossil);
    controller->ChangeTutorialSceneRelatedPart(true);
    Cretavale::SceneLoader::LoadScene("Museum");
    ASSERT_TRUE(RunUntil([] { return !Cretavale::SceneLoader::IsLoadingScene(); }, 1500));
    EXPECT_TRUE(controller->IsHoldingBackKey()) << "the back key waits in the museum's tutorial";

    // Step 1: the scientist explains the lab, which opens.
    ReadDialogue();
    ASSERT_EQ(controller->CurrentStep(), 2);
    auto* screen = engine::ui::UiQuery::Find("MuseumCanvas/MuseumShell/Screens/LabScreen");
    ASSERT_TRUE(screen && screen->activeInHierarchy()) << "the tutorial opened the lab";
    auto* panel = screen->GetComponent<Cretavale::LabScreens::LabPanel>();
    auto* card = panel->GetResearchItemAtIndex(0);
    ASSERT_NE(card, nullptr);

    // The finger's first step: the card; a click there starts the analysis.
    FollowFinger(card->gameObject(), 3);
    EXPECT_TRUE(box->InAnalysis());
    Screenshot("tutorial-lab-started.bmp");

    // Three seconds with the whole screen held, then the scientist again.
    EXPECT_TRUE(controller->IsHoldingScreenBlocker());
    RunFrames(200);
    EXPECT_FALSE(controller->IsHoldingScreenBlocker());
    ReadDialogue();
    ASSERT_EQ(controller->CurrentStep(), 4);

    // The second: the hurry's price; the click hurries the analysis (free during the tutorial).
    FollowFinger(card->hurryCostText->gameObject(), 5);
    ReadDialogue();
    ASSERT_EQ(controller->CurrentStep(), 6);

    // The third: the card again, now finished; the click opens the box.
    ASSERT_TRUE(RunUntil([&] { return card->Look() == Cretavale::LabScreens::CardLook::Completed; }, 120));
    FollowFinger(card->gameObject(), 7);
    auto* reveal = Cretavale::LabScreens::CollectableRevealController::Instance();
    EXPECT_TRUE(reveal && reveal->IsRevealing()) << "the box is being revealed";
}

} // namespace
