/*
 * Plays the whole game in an OpenGL window, with mouse and keyboard, and checks the result in the
 * game's objects, in the save and in the drawn pixels. The tests start the game, wait until the
 * museum is ready, adjust the save or the credits, then click widgets and run frames so that
 * animations can finish. The first fixture builds its SDL events and owns its window itself; the
 * second leans on WindowFixture for both. Points are kept in pixels with y upward and are flipped
 * against 960 for SDL events and captured rows.
 */
#include "tests/shell/ShellTestSupport.h"
#include "GlTestSupport.h"
#include "collection/catalogue/MuseumHooks.h"
#include "collection/pedestals/MuseumEditMode.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/window/Window.h"
#include "legacy-save/SaveManager.h"
#include "museum/grid/MuseumGrid.h"
#include "museum/grid/MuseumGridObject.h"
#include "camera/CameraController.h"
#include "economy/game-credits/CreditsService.h"
#include "museum/decorations/DecorationConstruction.h"
#include "museum/grid/MuseumGridObjectConfig.h"
#include "museum/rooms/MuseumRoomController.h"
#include "museum/rooms/MuseumRoomModel.h"
#include "progression/levels/ExperienceManager.h"
#include "museum/scene/DecorationShopScreen.h"
#include "museum/scene/FirstPersonPanel.h"
#include "museum/scene/MuseumController.h"
#include "museum/scene/MuseumScene.h"
#include "museum/walk/AvatarController.h"
#include "popups/GenericModals.h"
#include "screens/ModalService.h"
#include "support/FakeTutorial.h"
#include "support/WindowFixture.h"
#include "screens/SceneLoader.h"
#include "shell/GameInitialization.h"
#include "shell/GameScenes.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
using Cretavale::Museum::MuseumGrid;
using Cretavale::Museum::MuseumGridObject;

// The whole game in an OpenGL window (540x960 for the 1080x1920 design) on the test's own Xvfb, with a museum
// saved: a Triceratops on its pedestal and a fern in a corner.
class MuseumWindowTest : public shelltest::ShellTest
{
protected:
    // The display comes first, then the game's engine, then the window that is opened on that
    // engine.
    void SetUp() override
    {
        testing_support::XvfbDisplay::Shared();
        ShellTest::SetUp();
        engine::window::WindowOptions options;
        // Logical and real size are equal, so a mouse position, a screen point and a captured
        // pixel share one scale.
        options.width = options.logicalWidth = 540;
        options.height = options.logicalHeight = 960;
        options.vsync = false;
        window = engine::window::Window::Open(Engine(), options);
        ASSERT_TRUE(window->UsesOpenGL());
        testing_support::KeepGraphicsDriversLoaded();
    }
    // The window was opened on the engine, so it has to go before the base class takes the engine
    // down.
    void TearDown() override
    {
        window.reset();
        ShellTest::TearDown();
    }
    static void SaveMuseum()
    {
        auto& record = Cretavale::SaveManager::museumGridSaveData;
        // Starts from a fresh record, so the two objects added here are all that the museum holds;
        // the size check at the end of the test relies on this.
        record.CreateNewSave();
        // The pedestal's pivot cell is x = 5, z = 3, the pair that the test later expects to have
        // changed.
        record.AddObject("Triceratops", "1001", 5, 3, 0, "ROOM_1", false);
        record.AddObject("Fern_Planter", "1002", 9, 9, 0, "ROOM_1", true);
        Cretavale::SaveManager::Flush();
    }
    // Queues one event and runs a frame, so a press, each move and a release are seen in separate
    // frames. SDL copies the event, so the local parameter may go out of scope afterwards.
    void Push(SDL_Event event)
    {
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        Step();
    }
    SDL_Event Button(Uint32 type, engine::Vector2 point)
    {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window->sdlWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(point.x);
        // SDL counts y from the top of the window: a point 200 up is sent as 760.
        e.button.y = static_cast<int>(960 - point.y);
        return e;
    }
    void Click(engine::Vector2 point)
    {
        Push(Button(SDL_MOUSEBUTTONDOWN, point));
        Push(Button(SDL_MOUSEBUTTONUP, point));
    }
    // Clicks the centre of the widget's screen rectangle, wherever the layout has put it.
    void ClickWidget(const char* path)
    {
        auto* widget = engine::ui::UiQuery::Find(path);
        ASSERT_NE(widget, nullptr) << path;
        auto rect = widget->GetComponent<engine::ui::RectTransform>()->GetScreenRect();
        Click({rect.x + rect.width / 2, rect.y + rect.height / 2});
    }
    // Presses at the start, moves in twelve equal steps and releases at the end. The frames
    // between let the game follow the pointer as it would a hand, instead of seeing one jump.
    void Drag(engine::Vector2 from, engine::Vector2 to)
    {
        Push(Button(SDL_MOUSEBUTTONDOWN, from));
        for (int i = 1; i <= 12; ++i)
        {
            // Dividing by 12.0f keeps the fraction; whole-number division would give 0 until the
            // last step. From x = 100 to 220 the moves come at 110, 120 and so on up to 220.
            const engine::Vector2 at = from + (to - from) * (i / 12.0f);
            SDL_Event move{};
            move.type = SDL_MOUSEMOTION;
            move.motion.windowID = SDL_GetWindowID(window->sdlWindow());
            move.motion.x = static_cast<int>(at.x);
            move.motion.y = static_cast<int>(960 - at.y);
            move.motion.state = SDL_BUTTON_LMASK;
            Push(move);
        }
        Push(Button(SDL_MOUSEBUTTONUP, to));
    }
    // Projects through the main camera as it stands now, so a point has to be computed again once
    // the camera has moved.
    static engine::Vector2 ScreenOf(engine::Vector3 world)
    {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    std::unique_ptr<engine::window::Window> window;
};

TEST_F(MuseumWindowTest, TheMouseDragsADinosaurToAnotherCellAndTheSaveHoldsIt)
{
    ConsentAnsweredBefore();
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil(
        [] {
            return Cretavale::GameInitialization::Initialized().IsCompleted() &&
                   !Cretavale::SceneLoader::IsLoadingScene();
        }));
    // A new player's first start empties the museum; the museum saved, the scene comes again (as from the lab).
    SaveMuseum();
    Cretavale::SceneLoader::LoadScene("Museum");
    ASSERT_TRUE(RunUntil(
        [] {
            // The grid instance is tested before it is asked for the object, as it may not exist
            // while the scene is still coming up.
            return !Cretavale::SceneLoader::IsLoadingScene() && MuseumGrid::Instance() &&
                   MuseumGrid::Instance()->FindObject("1001") != nullptr;
        }));
    for (int i = 0; i < 40; ++i) // the objects settle
        Step();
    // Grid and object are looked up only after the reload, since the new scene brings its own.
    MuseumGrid* grid = MuseumGrid::Instance();
    MuseumGridObject* triceratops = grid->FindObject("1001");
    ASSERT_NE(triceratops, nullptr);
    ASSERT_NE(grid->FindObject("1002"), nullptr);
    // Captured before editing starts, with the pedestal still on its saved cell; it is compared
    // with the last capture of the test.
    const auto before = window->CaptureFrame();

    // The loaded museum is the fossil manager's stash and the pedestals' edit mode.
    using ServiceLocator::GameServices;
    EXPECT_NE(GameServices::GetService<Cretavale::Catalogue::IMuseumInventory>(), nullptr);
    auto editMode = GameServices::GetService<Cretavale::Pedestals::IMuseumEditMode>();
    ASSERT_NE(editMode, nullptr);
    ClickWidget("MuseumCanvas/EditButton");
    ASSERT_TRUE(grid->InCustomizationMode());
    EXPECT_TRUE(editMode->InCustomizationMode());
    // The pedestal's middle: 2 cells across and 4 along from its pivot cell.
    auto middle = [&] { return triceratops->gameObject().transform().position() + engine::Vector3{0.5f, 0.2f, 1.5f}; };
    // middle() reads the transform at each call, so it keeps giving the right point while the
    // object rises or moves.
    Click(ScreenOf(middle()));
    ASSERT_TRUE(triceratops->isSelected) << "a click picks it up";
    for (int i = 0; i < 30; ++i)
        Step();
    EXPECT_TRUE(engine::ui::UiQuery::Find("MuseumCanvas/SelectionBar")->activeInHierarchy());

    // Held at its middle, dragged three cells left and one nearer; the pivot follows the tile under the pointer.
    const engine::Vector2 from = ScreenOf(middle() + engine::Vector3{0, 1, 0});
    // Cell (2, 2) is three less in x and one less in z than the saved (5, 3). The added 0.5 and
    // 1.5 aim at the middle of a 2 by 4 footprint instead of its pivot.
    Drag(from, ScreenOf(grid->GetPositionByCoordinates(2, 2) + engine::Vector3{0.5f, 0, 1.5f}));
    EXPECT_NE(triceratops->currentCoordinates.x, 5) << "it moved";
    // The cell actually reached is recorded and later compared with the file, so the test doesn't
    // depend on the drag ending on one exact tile.
    const auto target = triceratops->currentCoordinates;
    ClickWidget("MuseumCanvas/SelectionBar/PlaceButton");
    ASSERT_FALSE(triceratops->isSelected);
    for (int i = 0; i < 40; ++i)
        Step();
    EXPECT_FALSE(engine::ui::UiQuery::Find("MuseumCanvas/SelectionBar")->activeInHierarchy());
    // The picture is written only when the environment variable names a folder; otherwise this
    // step does nothing.
    if (const char* folder = std::getenv("CRETAVALE_TEST_SCREENSHOTS"))
        window->SaveScreenshot(std::string(folder) + "/museum-moved.bmp");

    Cretavale::SaveManager::Flush();
    // Reads the file into a separate object, so the checks see what reached the disk and not the
    // record held in memory.
    Cretavale::MuseumGridSaveData saved;
    ASSERT_TRUE(Cretavale::LoadUtils::TryLoad(Cretavale::SaveManager::PathOf(Cretavale::MuseumGridSaveData::FileName),
                                              saved));
    ASSERT_TRUE(saved.museumObjectsList);
    ASSERT_EQ(saved.museumObjectsList->size(), 2u);
    // The Triceratops was saved first but is expected last: after the move its entry stands at the
    // end of the list, behind the fern.
    const auto& moved = saved.museumObjectsList->back();
    EXPECT_EQ(moved.uniqueId, "1001");
    EXPECT_EQ(moved.x, target.x);
    EXPECT_EQ(moved.z, target.z);
    EXPECT_NE(std::make_pair(moved.x, moved.z), std::make_pair(5, 3));

    // The picture changed where the pedestal stood.
    const auto after = window->CaptureFrame();
    // Projects the middle of the old footprint, cell (5, 3), where the pedestal was drawn in the
    // first capture.
    const engine::Vector2 old = ScreenOf(grid->GetPositionByCoordinates(5, 3) + engine::Vector3{0.5f, 0.2f, 1.5f});
    EXPECT_NE(before.At(static_cast<int>(old.x), static_cast<int>(960 - old.y)),
              after.At(static_cast<int>(old.x), static_cast<int>(960 - old.y)));
}

} // namespace

namespace
{

using namespace Cretavale::Museum;

// The whole game in a window on Xvfb, clicked as the player does: the stash, the rooms and the walk.
class MuseumRoomsWindowTest : public testing_support::WindowFixture<shelltest::ShellTest>
{
protected:
    void SetUp() override
    {
        testing_support::XvfbDisplay::Shared();
        ShellTest::SetUp();
        OpenGlPortraitWindow();
    }
    // Asks for the instance at each use, because loading the scene again may replace it and a
    // stored pointer would go stale.
    static MuseumRoomController* Rooms() { return MuseumRoomController::Instance(); }
    static MuseumController* Controller() { return MuseumController::Instance(); }
    static engine::Vector2 ScreenOf(engine::Vector3 world)
    {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // This overload hides the one in WindowFixture, so code that already holds a GameObject has to
    // call WindowFixture::Click by its full name.
    void Click(const char* path)
    {
        engine::GameObject* widget = engine::ui::UiQuery::Find(path);
        ASSERT_NE(widget, nullptr) << path;
        // An inactive widget still has a rectangle, and a click there would land on whatever is
        // shown in its place, so that is reported here with the path.
        ASSERT_TRUE(widget->activeInHierarchy()) << path;
        WindowFixture::Click(*widget);
    }
    static Cretavale::DialogueModal* Dialogue()
    {
        auto modals = ServiceLocator::GameServices::GetService<Cretavale::ModalService>();
        return dynamic_cast<Cretavale::DialogueModal*>(modals->OpenModalAt(Cretavale::DialogueModal::Address));
    }
    // Clicks the dialogue's Next button until it closes.
    void ReadDialogue()
    {
        ASSERT_TRUE(RunUntil([] { return Dialogue() != nullptr; }));
        // At most eight clicks, so a dialogue that never closes ends in the failed check below
        // instead of an endless loop.
        for (int clicks = 0; clicks < 8 && Dialogue(); ++clicks)
        {
            Step();
            engine::GameObject* next = engine::ui::UiQuery::Find(Dialogue()->gameObject(), "Frame/Card/NextButton");
            ASSERT_NE(next, nullptr);
            WindowFixture::Click(*next);
            RunFrames(2);
        }
        ASSERT_EQ(Dialogue(), nullptr);
    }
    // The share of points on a 24 × 40 lattice where two pictures differ.
    static double Changed(const engine::window::Window::Capture& a, const engine::window::Window::Capture& b)
    {
        int changed = 0, total = 0;
        // The steps are whole numbers: 540 / 24 gives 22 and 960 / 40 gives 24, so a 540x960 frame
        // is sampled at 25 by 40 = 1000 points. A result of 0.2 therefore means 200 differing
        // points. Both captures must have the same size.
        for (int x = 10; x < a.width; x += a.width / 24)
            for (int y = 10; y < a.height; y += a.height / 40, ++total)
                changed += a.At(x, y) != b.At(x, y);
        return static_cast<double>(changed) / total;
    }
};

TEST_F(MuseumRoomsWindowTest, TheStashPlacesADinosaurThenANewRoomOpensAndThePlayerWalksIntoIt)
{
    ConsentAnsweredBefore();
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil([] { return StartFinished() && Rooms() && Rooms()->IsSetUp(); }));
    // A player at level 4 with a Triceratops in the stash and the research for the second room.
    Cretavale::SaveManager::museumInventorySaveData.AddObject("Triceratops");
    // The index starts at 0, so 3 is level 4.
    Cretavale::SaveManager::experienceSaveData.currentLevelIndex = 3;
    // The stash and the level were written straight into the save data; loading the scene again
    // builds the museum from them.
    Cretavale::SceneLoader::LoadScene("Museum");
    ASSERT_TRUE(RunUntil([] { return !Cretavale::SceneLoader::IsLoadingScene() && Rooms() && Rooms()->IsSetUp(); }));
    ServiceLocator::GameServices::GetService<Cretavale::CreditsService>()->AddCredits("RESEARCH", 100, "Test");
    RunFrames(40);
    const auto empty = window->CaptureFrame();

    // Edit (Professor Tricia points at the stashed dinosaur), the stash, its card: the pedestal floats at the
    // middle of the screen; Place puts it down.
    Click("MuseumCanvas/EditButton");
    // The dialogue has to be read to its end before the stash button is clicked.
    ReadDialogue();
    Click("MuseumCanvas/CustomizationUI/StashScreenButton");
    RunFrames(2);
    Click("MuseumCanvas/StashScreen/StashPanel/StashList/Content/Card0");
    // The card's click leads to a selected object over some frames, so the test waits for the grid
    // to report one before it looks for the Place button.
    ASSERT_TRUE(RunUntil([] { return MuseumGrid::Instance()->hasObjectSelected; }));
    RunFrames(30);
    Click("MuseumCanvas/SelectionBar/PlaceButton");
    ASSERT_FALSE(MuseumGrid::Instance()->hasObjectSelected);
    // The first press began editing and this one ends it, so the next capture is taken in the same
    // mode as the empty one.
    Click("MuseumCanvas/EditButton");
    RunFrames(40);
    EXPECT_TRUE(Cretavale::SaveManager::museumInventorySaveData.museumInventoryIdList->empty());
    // The museum held nothing before, so the single object in the list must be the pedestal just
    // placed, and front() is sure to find it.
    ASSERT_EQ(MuseumGrid::Instance()->gridObjectsList.size(), 1u);
    const auto placed = window->CaptureFrame();
    MuseumGridObject* pedestal = MuseumGrid::Instance()->gridObjectsList.front();
    const engine::Vector2 at = ScreenOf(pedestal->gameObject().transform().position() + engine::Vector3{0.5f, 0.3f, 1.5f});
    EXPECT_NE(empty.At(static_cast<int>(at.x), static_cast<int>(960 - at.y)),
              placed.At(static_cast<int>(at.x), static_cast<int>(960 - at.y)))
        << "the pedestal stands where the floor was";
    Screenshot("museum-placed.bmp");

    // The second room's tab offers it; the popup buys it; the opening flies the camera there.
    Click("MuseumCanvas/RoomTabs/RoomTab1");
    Click("MuseumCanvas/MuseumUpgradePopup/BuyButton");
    // The room counts as selected as soon as it is bought, before the opening animation has run.
    EXPECT_EQ(Rooms()->SelectedRoomId(), "ROOM_2");
    // The animation time is in seconds and the frames run at 60 a second; a time of 2 would give
    // 140 frames, the last 20 being a margin.
    RunFrames(Rooms()->unlockAnimationTime * 60 + 20);
    ASSERT_TRUE(engine::ui::UiQuery::Find("MuseumCanvas/ExhibitionUI/FirstPersonButton")->activeInHierarchy());
    const auto thirdPerson = window->CaptureFrame();
    EXPECT_GT(Changed(placed, thirdPerson), 0.2) << "the view moved to the new room";

    // First person in the new room: W walks forward.
    Click("MuseumCanvas/ExhibitionUI/FirstPersonButton");
    ASSERT_TRUE(RunUntil([] { return Controller()->firstPersonPanel->IsWalking(); }));
    RunFrames(5);
    const auto standing = window->CaptureFrame();
    EXPECT_GT(Changed(thirdPerson, standing), 0.3) << "the eye of the walker, not the museum's camera";
    AvatarController* avatar = Controller()->avatarController;
    // Each key press adds a little to the walk; 24 of them must carry the player more than 1.5
    // units without leaving the room.
    for (int i = 0; i < 24; ++i)
        Key(SDLK_w);
    RunFrames(5);
    const engine::Vector3 body = avatar->gameObject().transform().position();
    EXPECT_GT(avatar->WalkedDistance, 1.5f);
    // Together the two limits hold the body to the second room's stretch along x, from 11.5 to
    // 23.5, so walking back into the first room or through the far wall would fail.
    EXPECT_GT(body.x, 11.5f) << "inside the second room";
    EXPECT_LT(body.x, 23.5f);
    const auto walked = window->CaptureFrame();
    // A short walk along the view changes the picture far less than a switch of camera, so 20
    // points of the 1000 are enough here.
    EXPECT_GT(Changed(standing, walked), 0.02) << "the far wall comes nearer";
    Screenshot("museum-first-person.bmp");

    Click("MuseumCanvas/FirstPersonOverlay/ExitFirstPersonButton");
    ASSERT_TRUE(RunUntil([] { return !Controller()->IsInFirstPersonMode(); }));
    EXPECT_TRUE(engine::ui::UiQuery::Find("MuseumCanvas/EditButton")->activeInHierarchy());
}

TEST_F(MuseumRoomsWindowTest, TheMouseBuysADecorationPlacesItAndOpensItWhenBuilt)
{
    ConsentAnsweredBefore();
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil([] { return StartFinished() && Rooms() && Rooms()->IsSetUp(); }));
    // A player past the first dinosaur, with coins for a fern planter.
    auto tutorial = std::make_shared<testing_support::FakeTutorial>(true);
    // With the first dinosaur marked as done, this test goes from the edit button straight to the
    // store, with no dialogue to read.
    tutorial->firstDinoDone = true;
    ServiceLocator::GameServices::RegisterService<Cretavale::ITutorialService>(tutorial);
    auto credits = ServiceLocator::GameServices::GetService<Cretavale::CreditsService>();
    credits->AddCredits("SOFT", 500, "Test");
    // Read after the 500 are added, so the price is checked as a difference and the starting
    // balance doesn't matter.
    const int coins = credits->GetCreditAmount("SOFT");
    RunFrames(20);

    Click("MuseumCanvas/EditButton");
    Click("MuseumCanvas/CustomizationUI/DecorStoreButton");
    RunFrames(2);
    auto* shop = engine::ui::UiQuery::Find("MuseumCanvas/DecorationShop")->GetComponent<DecorationShopScreen>();
    const auto& ids = shop->ItemCardsOrder();
    // The position in the shop's order is also the number in the card's name: a fern at index 3 is
    // bought through Card3. The check below must come before the subtraction, since a missing fern
    // has no index.
    const auto fern = std::find(ids.begin(), ids.end(), "Fern_Planter");
    ASSERT_NE(fern, ids.end());
    const std::string card = "MuseumCanvas/DecorationShop/ShopPanel/ShopList/Content/Card" +
                             std::to_string(fern - ids.begin()) + "/BuyButton";
    Click(card.c_str());
    ASSERT_TRUE(RunUntil([] { return MuseumGrid::Instance()->hasObjectSelected; }));
    EXPECT_EQ(credits->GetCreditAmount("SOFT"), coins) << "nothing spent before it is put down";
    RunFrames(30);
    Click("MuseumCanvas/SelectionBar/PlaceButton");
    ASSERT_FALSE(MuseumGrid::Instance()->hasObjectSelected);
    // The price of 200 is taken when the planter is put down, not when it is chosen.
    EXPECT_EQ(credits->GetCreditAmount("SOFT"), coins - 200);
    // The newest object is the last in the list.
    MuseumGridObject* placed = MuseumGrid::Instance()->gridObjectsList.back();
    auto* construction = placed->gameObject().GetComponent<DecorationConstructionController>();
    ASSERT_NE(construction, nullptr);
    ASSERT_NE(construction->Fence(), nullptr) << "a fence while it builds";
    Click("MuseumCanvas/EditButton");
    RunFrames(10);
    Screenshot("museum-decoration-building.bmp");

    // Two minutes later the timer says it is ready; a click opens it.
    clock_->Advance(std::chrono::seconds(121));
    // Moving the clock runs no frame by itself. These 70 frames, a little over a second of play,
    // let the construction notice that its two minutes have passed.
    RunFrames(70);
    ASSERT_TRUE(construction->IsReady());
    ASSERT_NE(construction->View(), nullptr);
    // The button belongs to the construction's own view, so it is reached through that object and
    // not by a path under the canvas.
    WindowFixture::Click(construction->View()->inaugurateButton->gameObject());
    RunFrames(90);
    // Opening swaps the two: the fence is gone and the decoration itself is switched on.
    EXPECT_EQ(construction->Fence(), nullptr);
    EXPECT_TRUE(placed->gridObjectConfig->DecorationGameObject()->activeSelf());
    Screenshot("museum-decoration-open.bmp");
}

TEST_F(MuseumRoomsWindowTest, TheUpgradeHudShowsTheTipThenOffersTheNextRoomWhoseButtonOpensIt)
{
    ConsentAnsweredBefore();
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil([] { return StartFinished() && Rooms() && Rooms()->IsSetUp(); }));
    ServiceLocator::GameServices::GetService<Cretavale::CreditsService>()->AddCredits("RESEARCH", 100, "Test");
    RunFrames(20);
    engine::GameObject* hud = engine::ui::UiQuery::Find("MuseumCanvas/UpgradeHud/Content");
    ASSERT_NE(hud, nullptr);
    // The pixels of the HUD's strip.
    auto strip = [&] {
        // The rectangle is read at each call, and the size check further down catches a HUD that
        // changed its size between the two captures.
        const auto rect = hud->GetComponent<engine::ui::RectTransform>()->GetScreenRect();
        const auto frame = window->CaptureFrame();
        std::vector<uint32_t> pixels;
        // Turns the rectangle over into rows from the top: with y = 100 and height 60 it covers
        // rows 800 to 859. Steps of 3 both ways sample about one pixel in nine.
        for (int y = static_cast<int>(960 - rect.y - rect.height); y < static_cast<int>(960 - rect.y); y += 3)
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); x += 3)
                pixels.push_back(frame.At(x, y));
        return pixels;
    };
    ASSERT_TRUE(engine::ui::UiQuery::Find("MuseumCanvas/UpgradeHud/Content/BottomTextHolder/TipText")->activeInHierarchy());
    const auto tip = strip();
    Screenshot("museum-upgrade-hud-tip.bmp");

    // Level 4 reached: the offer covers the bar.
    Cretavale::SaveManager::experienceSaveData.currentLevelIndex = 3;
    // Writing the level into the save data tells nobody, so the event is raised by hand to make
    // the HUD look again.
    Cretavale::ProgressionTrack::ExperienceManager::Instance()->OnXpChanged.Invoke();
    RunFrames(5);
    const auto offer = strip();
    // Has to hold before the loop, which reads both lists with one index.
    ASSERT_EQ(tip.size(), offer.size());
    size_t changed = 0;
    for (size_t i = 0; i < tip.size(); ++i)
        changed += tip[i] != offer[i];
    EXPECT_GT(static_cast<double>(changed) / static_cast<double>(tip.size()), 0.3) << "the offer is drawn over the bar";
    Screenshot("museum-upgrade-hud-offer.bmp");

    Click("MuseumCanvas/UpgradeHud/Content/UpgradeOverlay/MuseumUpgradeButton");
    EXPECT_EQ(Rooms()->SelectedRoomId(), "ROOM_2");
    RunFrames(Rooms()->unlockAnimationTime * 60 + 20);
    // Once the room is open the offer is gone and the tip is back, as at the start of the test.
    EXPECT_TRUE(engine::ui::UiQuery::Find("MuseumCanvas/UpgradeHud/Content/BottomTextHolder/TipText")->activeInHierarchy());
}

} // namespace
