#include "tests/digging/DigVisitSupport.h"
#include "GlTestSupport.h"
#include "collection/research/ResearchSeams.h"
#include "digsite/map/ExpeditionCanvas.h"
#include "digsite/powerups/PowerUpRadar.h"
#include "digsite/powerups/PowerUpRadarUi.h"
#include "digsite/powerups/PowerUpService.h"
#include "engine/window/Window.h"
#include "legacy-save/SaveManager.h"
#include "persistent-data/IPersistentData.h"
#include "support/WindowFixture.h"
#include "support/XvfbDisplay.h"

#include <gtest/gtest.h>

namespace
{

using Cretavale::Expedition::ExpeditionCanvas;
using Cretavale::PowerUps::PowerUpType;
using ServiceLocator::GameServices;

// The whole game in an OpenGL window on the test's own Xvfb, played with the mouse from the museum into a dig.
class MapWindowTest : public testing_support::WindowFixture<digvisit::DigVisitTest>
{
protected:
    void SetUp() override
    {
        testing_support::XvfbDisplay::Shared();
        DigVisitTest::SetUp();
        auto options = Portrait();
        options.vsync = false;
        OpenWindow(options);
        ASSERT_TRUE(window->UsesOpenGL());
        testing_support::KeepGraphicsDriversLoaded();
    }
    engine::GameObject& Widget(const std::string& path)
    {
        engine::GameObject* widget = engine::ui::UiQuery::Find(path);
        EXPECT_NE(widget, nullptr) << path;
        return *widget;
    }
};

TEST_F(MapWindowTest, TheMapButtonOpensTheMapACardItsDetailsAndTheEnterButtonTheDig)
{
    auto levels = GameServices::GetService<Cretavale::Research::IPlayerLevels>();
    Cretavale::SaveManager::experienceSaveData.currentLevelIndex = levels->GetFeatureUnlockLevel("PowerUpRadar") - 1;
    auto powerUps = GameServices::GetService<Cretavale::PowerUps::PowerUpService>();
    powerUps->SetPowerUpAmount(PowerUpType::RADAR, 1);
    GameServices::GetService<QuillGames::Persistence::IPersistentData>()->SetValue<bool>(
        Cretavale::PowerUps::PowerUpRadar::radarOnboardingSeenKey, true);
    const int cost = Cretavale::Expedition::ExpeditionConfig::ShippedById(0)->expeditionCost();
    credits->GetQlCredits()->SetCredits("SOFT", cost, "Debug");
    RunFrames(5);

    Click(Widget("MuseumCanvas/MuseumShell/NavigationBar/ExpeditionTab"));
    RunFrames(3);
    auto* map = engine::FindObjectOfType<ExpeditionCanvas>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->gameObject().activeInHierarchy());
    Screenshot("expedition-map.bmp");

    const std::string card0 = "MuseumCanvas/MuseumShell/Screens/ExpeditionScreen/CardStrip/Content/ExpeditionCard0";
    RunFrames(60);
    Click(Widget(card0));
    RunFrames(2);
    ASSERT_TRUE(map->expeditionDetailsPopup->IsShown());
    Click(Widget("MuseumCanvas/MuseumShell/Screens/ExpeditionScreen/ExpeditionDetailsPopup/Frame/Card/EnterButton"));
    ASSERT_TRUE(RunUntil(
        [this]
        {
            controller = engine::FindObjectOfType<digvisit::DigsiteController>();
            return controller && !Cretavale::SceneLoader::IsLoadingScene() &&
                   controller->State() == digvisit::VisitState::Digging;
        }));
    EXPECT_EQ(credits->GetCreditAmount("SOFT"), 0);
    RunFrames(5);

    // In the dig, the radar button flies the camera out and back to a hidden find.
    auto* radar = engine::FindObjectOfType<Cretavale::PowerUps::PowerUpRadarUi>();
    ASSERT_TRUE(radar && radar->buttonRoot->activeInHierarchy());
    Click(Widget("DigsiteCanvas/DigsiteHud/RadarPowerUp/RadarButton/RadarUseButton"));
    EXPECT_TRUE(radar->IsShowingTarget());
    EXPECT_EQ(powerUps->GetPowerUpAmount(PowerUpType::RADAR), 0);
    RunFrames(90);
    Screenshot("radar-flight.bmp");
    ASSERT_TRUE(RunUntil([radar] { return !radar->IsShowingTarget(); }, 400));
    EXPECT_EQ(analytics->Named("radar_used").size(), 1u);
}

} // namespace
