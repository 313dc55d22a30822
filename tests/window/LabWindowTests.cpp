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
#include "lab-screens/RevealPopups.h"
#include "lab/LabBoxService.h"
#include "lab/LabBoxes.h"
#include "lab/LabService.h"
#include "shell/GameScenes.h"
#include "support/WindowFixture.h"
#include "support/XvfbDisplay.h"
#include "tests/shell/ShellTestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
using ServiceLocator::GameServices;
namespace Lab = Cretavale::Lab;
namespace LabScreens = Cretavale::LabScreens;

// The game in the real window, 540x960 pixels for the 1080x1920 design: on SDL's dummy driver (its 2D renderer)
// and through OpenGL on a private Xvfb server.
class LabWindowTest : public testing_support::WindowFixture<shelltest::ShellTest>,
                      public ::testing::WithParamInterface<std::string>
{
protected:
    bool OpenGL() const { return GetParam() == "opengl"; }
    void SetUp() override
    {
        if (OpenGL())
            testing_support::XvfbDisplay::Shared();
        else
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        ShellTest::SetUp();
        OpenWindow();
        if (OpenGL())
            testing_support::KeepGraphicsDriversLoaded();
    }
    uint32_t ColourAt(engine::GameObject& widget)
    {
        Step();
        return CentreColour(widget);
    }
    // Gold, also under the screen blocker's dimming that the reveal holds up.
    static bool Gold(uint32_t argb)
    {
        const int r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
        return r > 140 && r > g && g > 2 * b && g > r / 2;
    }
};

TEST_P(LabWindowTest, TheLabStartsAnAnalysisAndRevealsTheFinishedFossilBox)
{
    ConsentAnsweredBefore(); // else the consent form waits for the player
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil(StartFinished, 1500));
    auto lab = GameServices::GetService<Lab::LabService>();
    auto boxes = GameServices::GetService<Lab::LabBoxService>();
    auto inventory = GameServices::GetService<Cretavale::Inventory::InventoryService>();
    ASSERT_TRUE(lab && boxes && inventory);
    // A box from a dig: one superb skull of Allosaurus, analysed for 30 seconds.
    auto box = Lab::LabBoxFossil::Create(*boxes, 2, 0, 30);
    Cretavale::Inventory::CollectedFossilsDao row;
    row.Dinosaur = "Allosaurus";
    row.DinosaurId = 2;
    row.NameLocaleKey = GameServices::GetService<Cretavale::Catalogue::DinossaurFossilManager>()->GetDino(2)->nameString;
    row.Fossil = "Skull";
    row.Rarity = Cretavale::Inventory::FossilRarity::SUPERB;
    auto fossil = Cretavale::Inventory::FossilData::Create(std::move(row), -1, inventory.get());
    box->AddCollectable(fossil);
    lab->AddCollectableToLab(fossil);

    auto* tab = engine::ui::UiQuery::Find("MuseumCanvas/MuseumShell/NavigationBar/LabTab");
    ASSERT_NE(tab, nullptr);
    Click(*tab);
    auto* screen = engine::ui::UiQuery::Find("MuseumCanvas/MuseumShell/Screens/LabScreen");
    ASSERT_TRUE(screen && screen->activeInHierarchy()) << "the lab tab shows the lab";
    auto* panel = screen->GetComponent<LabScreens::LabPanel>();
    auto* card = panel->Cards().at(box->Id());
    Step();
    Click(*card->startAnalysisButton);
    ASSERT_TRUE(box->InAnalysis());
    Screenshot("lab-analysing-" + GetParam() + ".bmp");

    // Half a minute of play: the wall clock and the game's time go on together.
    for (int second = 0; second < 31 && card->Look() != LabScreens::CardLook::Completed; ++second)
    {
        clock_->Advance(std::chrono::seconds(1));
        Step(1.0);
    }
    ASSERT_EQ(card->Look(), LabScreens::CardLook::Completed);
    Step();
    Click(*card->collectButton);
    auto* controller = LabScreens::CollectableRevealController::Instance();
    ASSERT_TRUE(controller && controller->IsRevealing());

    // The fossil's popup: its three stars light up in gold over the reveal room.
    auto* popup = controller->fossilRevealStrategy->unboxAnimation;
    ASSERT_TRUE(RunUntil([&] { return popup->LitStars() == 3; }, 60 * 30));
    Step();
    Screenshot("lab-reveal-" + GetParam() + ".bmp");
    for (auto* star : popup->qualityStars)
        EXPECT_TRUE(Gold(ColourAt(*star))) << std::hex << ColourAt(*star);
    // Around the stars the reveal room stays dark.
    EXPECT_FALSE(Gold(ColourAt(*popup->titleHolder)));
    auto* title = popup->newFossilText;
    ASSERT_TRUE(title->gameObject().activeInHierarchy());
    EXPECT_EQ(title->text(), "New fossil!");
    EXPECT_EQ(popup->dinoName->text(), "Allosaurus");
}

INSTANTIATE_TEST_SUITE_P(Drivers, LabWindowTest, ::testing::Values("dummy", "opengl"),
                         [](const ::testing::TestParamInfo<std::string>& driver) { return driver.param; });

} // namespace
