// The visitor boost in a window: the mouse opens its popup from the museum's button and takes it, and the coins
// arrive. An idle player is shown the safe's cue, and the next click hides it.
#include "tests/shell/ShellTestSupport.h"
#include "GlTestSupport.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/CollectableData.h"
#include "collection/inventory/InventoryService.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/window/Window.h"
#include "framework/GameServices.h"
#include "museum/scene/MuseumController.h"
#include "museum/visitors/VisitorOffersScreens.h"
#include "screens/ModalService.h"
#include "shell/GameScenes.h"
#include "support/WindowFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{

using namespace Cretavale;
using ServiceLocator::GameServices;

class VisitorOffersWindowTest : public testing_support::WindowFixture<shelltest::ShellTest>
{
protected:
    void SetUp() override
    {
        // The display server has to exist before a window can open on it, so this comes first and
        // the window last.
        testing_support::XvfbDisplay::Shared();
        ShellTest::SetUp();
        OpenGlPortraitWindow();
    }
    // Looks the popup up afresh on each call and gives null while it is not open, so the waits
    // below use it for both opening and closing. Being static, it can be called from lambdas that
    // capture nothing.
    static Modal* Popup()
    {
        return GameServices::GetService<ModalService>()->OpenModalAt(Museum::VisitorsBoostModal::Address);
    }
};

TEST_F(VisitorOffersWindowTest, TheMouseTakesTheVisitorBoostFromTheMuseumsButton)
{
    ConsentAnsweredBefore();
    StartGame(Engine());
    // The start being finished is not enough: the test also needs the museum's controller to
    // exist, so one wait covers both.
    ASSERT_TRUE(RunUntil([] { return StartFinished() && Museum::MuseumController::Instance(); }));
    auto credits = GameServices::GetService<CreditsService>();
    credits->AddCredits("NO_ADS_CURRENCY", 1, "Test"); // the ad button pays at once
    RunFrames(60);
    engine::GameObject* button =
        engine::ui::UiQuery::Find("MuseumCanvas/ExhibitionUI/VisitorOffers/VisitorsBoostButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy());
    // Read after the start and before the popup opens, so that the check below measures the boost
    // alone: from 100 coins it expects 250.
    const int soft = credits->GetCreditAmount("SOFT");

    Click(*button);
    ASSERT_TRUE(RunUntil([] { return Popup() != nullptr; }));
    RunFrames(30);
    Screenshot("visitor-boost-popup");
    engine::GameObject* ad = engine::ui::UiQuery::Find(Popup()->gameObject(), "Frame/Card/RewardedAdButton");
    ASSERT_NE(ad, nullptr);
    Click(*ad);
    // Checked before waiting for the popup to close, so the coins must not depend on its closing.
    EXPECT_EQ(credits->GetCreditAmount("SOFT"), soft + 150);
    ASSERT_TRUE(RunUntil([] { return Popup() == nullptr; }));
    RunFrames(30);
    // The button belongs to the museum and not to the popup, so its pointer is still used here
    // after the popup has gone.
    EXPECT_FALSE(button->activeInHierarchy()) << "the boost waits out its cooldown";
    Screenshot("visitor-boost-taken");
}

TEST_F(VisitorOffersWindowTest, AnIdlePlayerIsShownTheSafesCueAndTheNextClickHidesIt)
{
    ConsentAnsweredBefore();
    StartGame(Engine());
    ASSERT_TRUE(RunUntil([] { return StartFinished() && Museum::MuseumController::Instance(); }));
    // A revealed dinosaur, so the safe has something to fill it.
    auto dino = Catalogue::DinossaurFossilManager::Instance()->GetDino("Triceratops");
    auto inventory = GameServices::GetService<Inventory::InventoryService>();
    Inventory::CollectedFossilsDao row;
    row.Dinosaur = "Triceratops";
    // The id and the fossil's name come from the catalogue, so the row matches a real entry. If
    // the dinosaur had no fossils, at(0) would throw and the test would fail here.
    row.DinosaurId = dino->id;
    row.NameLocaleKey = "DinoName_Triceratops";
    row.Fossil = dino->fossilConfigs.at(0).name;
    row.Rarity = Inventory::FossilRarity::AVERAGE;
    row.AnalysisState = Inventory::CollectableAnalysisState::REVEALED;
    row.BoxId = 1;
    // The row is moved from here and must not be read afterwards.
    inventory->AddCollectableToInventory(Inventory::FossilData::Create(std::move(row), -1, inventory.get()));
    RunFrames(30);

    engine::GameObject* indicator = engine::ui::UiQuery::Find("MuseumCanvas/MuseumSafe/IdleCue/IdleCueIndicator");
    ASSERT_NE(indicator, nullptr);
    // Shows that the cue starts hidden, so finding it active later is due to the idle time.
    EXPECT_FALSE(indicator->activeInHierarchy());
    for (int i = 0; i < 13; ++i) // past the 12 s without a click
        Step(1.0);
    RunFrames(10);
    EXPECT_TRUE(indicator->activeInHierarchy());
    Screenshot("idle-cue-safe");

    // A press and a release a few frames apart, as a player's click.
    engine::GameObject* safe = engine::ui::UiQuery::Find("MuseumCanvas/MuseumSafe");
    ASSERT_NE(safe, nullptr);
    // This point counts y up from the bottom, as the UI does, while SDL's mouse events count it
    // down from the top, hence the subtraction below: in a window 960 high, y = 200 becomes 760.
    const engine::Vector2 at = Centre(*safe);
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdlWindow(), &width, &height);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.windowID = SDL_GetWindowID(window->sdlWindow());
    down.button.button = SDL_BUTTON_LEFT;
    down.button.state = SDL_PRESSED;
    down.button.x = static_cast<int>(at.x);
    down.button.y = static_cast<int>(static_cast<float>(height) - at.y);
    // Copying the press keeps the window, button and position the same, so only the type and the
    // state have to change.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.state = SDL_RELEASED;
    // SDL_PushEvent copies the event into its queue and returns 1 on success; 0 means that it was
    // filtered out, and a negative value is an error.
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    // These frames let the engine see the button held down before the release arrives.
    RunFrames(3);
    ASSERT_EQ(SDL_PushEvent(&up), 1) << SDL_GetError();
    RunFrames(2);
    EXPECT_FALSE(indicator->activeInHierarchy()) << "the click ends the idle time";
}

} // namespace
