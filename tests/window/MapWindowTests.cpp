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
        OpenGlPortraitWindow();
    }
    // A drag with the left button held, in window pixels (rows from the top).
    void LeftDrag(int fromX, int toX, int y)
    {
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.windowID = SDL_GetWindowID(window->sdlWindow());
        down.button.button = SDL_BUTTON_LEFT;
        down.button.state = SDL_PRESSED;
        down.button.x = fromX;
        down.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&down), 1);
        Step();
        for (int x = fromX + 20; x <= toX; x += 20)
        {
            SDL_Event move{};
            move.type = SDL_MOUSEMOTION;
            move.motion.windowID = SDL_GetWindowID(window->sdlWindow());
            move.motion.x = x;
            move.motion.y = y;
            move.motion.state = SDL_BUTTON_LMASK;
            ASSERT_EQ(SDL_PushEvent(&move), 1);
            Step();
        }
        RunFrames(30); // held still before letting go: no fling
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        up.button.state = SDL_RELEASED;
        up.button.x = toX;
        ASSERT_EQ(SDL_PushEvent(&up), 1);
        Step();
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

    // The strip opens on the newest card; a drag with the mouse to the right brings the first card in, and the
    // strip snaps onto it once let go.
    const std::string card0 = "MuseumCanvas/MuseumShell/Screens/ExpeditionScreen/CardStrip/Content/ExpeditionCard0";
    ASSERT_NE(map->focusCard, map->expeditionCardsList.front());
    LeftDrag(60, 500, 720);
    RunFrames(60);
    ASSERT_EQ(map->focusCard, map->expeditionCardsList.front());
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
