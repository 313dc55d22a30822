// The museum's rooms, its scene controller and its stash screen in the whole game: the real start, then the
// Museum scene as the player has it.
#include "tests/shell/ShellTestSupport.h"
#include "back-key/BackKeyService.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/InventoryService.h"
#include "collection/pedestals/MuseumEditMode.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "museum/catalogue/MuseumConfigCaches.h"
#include "museum/decorations/DecorationConstruction.h"
#include "museum/decorations/DecorationItemModel.h"
#include "museum/decorations/DecorationPointsService.h"
#include "museum/grid/MuseumGrid.h"
#include "museum/grid/MuseumGridObject.h"
#include "museum/grid/MuseumObjectRewardPersistence.h"
#include "museum/grid/MuseumSeams.h"
#include "museum/rooms/MuseumRoomConfig.h"
#include "museum/rooms/MuseumRoomController.h"
#include "museum/rooms/MuseumRoomModel.h"
#include "museum/scene/DecorationShopScreen.h"
#include "museum/scene/FirstPersonPanel.h"
#include "museum/scene/MuseumHudWidgets.h"
#include "museum/scene/MuseumController.h"
#include "museum/scene/MuseumInventoryScreen.h"
#include "museum/scene/MuseumPanel.h"
#include "museum/walk/AvatarController.h"
#include "persistent-data/IPersistentData.h"
#include "popups/GenericModals.h"
#include "progression/cues/VisualCues.h"
#include "progression/levels/ExperienceManager.h"
#include "screens/ModalService.h"
#include "audio/AudioManager.h"
#include "engine/core/PlayerPrefs.h"
#include "shell/GameScenes.h"
#include "support/FakeTutorial.h"
#include "support/RecordingAnalytics.h"
#include "widgets/navigation/Navigation.h"
#include "widgets/MuseumSeams.h"

#include <gtest/gtest.h>

namespace
{

using namespace Cretavale;
using namespace Cretavale::Museum;
using ServiceLocator::GameServices;

// Runs the real start of the game, so the controllers, services and canvas are those of the loaded
// scene, and the tests act on them through saved records, button presses and direct calls. The
// usual order is to change the records, call Reload so that the scene is built from them, and then
// act. Pointers taken before a Reload belong to the scene that was left and must be fetched again.
class MuseumGameTest : public shelltest::ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ConsentAnsweredBefore();
        StartGame(Engine());
        // The start spreads over many frames. The order of the conditions matters: Rooms() can be
        // null until the scene is up, and && stops before using it.
        ASSERT_TRUE(RunUntil([] { return StartFinished() && Rooms() && Rooms()->IsSetUp(); }));
        // Registered after the start has finished, so the events of the start itself are not in
        // the record.
        analytics = std::make_shared<testing_support::RecordingAnalytics>();
        GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
    }

    // The Museum again (as from the lab), with the records as they stand now.
    void Reload()
    {
        SceneLoader::LoadScene("Museum");
        // While the scene changes there may be no room controller at all, so the wait covers the
        // loader, the instance and its setup, in this order.
        ASSERT_TRUE(RunUntil([] { return !SceneLoader::IsLoadingScene() && Rooms() && Rooms()->IsSetUp(); }));
        RunFrames(2);
    }
    // These accessors look the instance up on every call instead of keeping it, so they stay right
    // across a Reload.
    static MuseumRoomController* Rooms() { return MuseumRoomController::Instance(); }
    static MuseumRoomModel* Model() { return MuseumRoomModel::Instance(); }
    static MuseumController* Controller() { return MuseumController::Instance(); }
    static MuseumGrid* Grid() { return MuseumGrid::Instance(); }
    static MuseumRoomConfig* RoomAt(size_t index) { return Model()->expansionsList.at(index); }
    static std::vector<std::string> RoomIds()
    {
        std::vector<std::string> ids;
        for (auto* room : Model()->expansionsList)
            ids.push_back(room->id);
        return ids;
    }
    // The save counts levels from 0, so level 4 is stored as 3. Only the record changes and no
    // event goes out: code that shows the level has to be reloaded, asked again or told through
    // OnXpChanged.
    static void SetLevel(int level) { SaveManager::experienceSaveData.currentLevelIndex = level - 1; }
    static std::shared_ptr<CreditsService> Credits() { return GameServices::GetService<CreditsService>(); }
    // Reaches the exact balance by adding or spending the difference: from 40, a target of 150
    // adds 110. When the balance is already right, nothing is called.
    static void SetResearch(int amount)
    {
        const int now = Credits()->GetCreditAmount("RESEARCH");
        if (amount > now)
            Credits()->AddCredits("RESEARCH", amount - now, "Test");
        else if (amount < now)
            Credits()->SpendCredits("RESEARCH", now - amount, "Test");
    }
    static engine::GameObject* Ui(const std::string& path) { return engine::ui::UiQuery::Find(path); }
    // Invokes the button's click event directly instead of sending a pointer to it, so a test that
    // cares whether the button is shown or enabled checks that itself. A failed ASSERT leaves this
    // helper only; the calling test goes on.
    static void Press(const std::string& path)
    {
        auto* object = Ui(path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::ui::Button>()->onClick.Invoke();
    }
    // Runs frames until the task is done. It uses EXPECT because the ASSERT macros return without
    // a value and cannot stand in a function that returns one.
    template <class T> T Await(engine::Task<T> task)
    {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
    // Starts a new record, so entries from before are dropped. The floor does not change until the
    // scene is loaded again.
    static void SaveObjects(const std::vector<MuseumGridObjectSaveData>& entries)
    {
        auto& record = SaveManager::museumGridSaveData;
        record.CreateNewSave();
        for (const auto& e : entries)
            record.AddObject(e.objectId.value_or(""), e.uniqueId.value_or(""), e.x, e.z, e.rotation,
                             e.roomId.value_or(""), e.isDecoration);
    }
    // Takes the unique id first and the object id second, while the record's AddObject takes them
    // the other way round; both are strings, so a swap would compile. The rotation is always 0.
    static MuseumGridObjectSaveData Entry(std::string uniqueId, std::string objectId, int32_t x, int32_t z,
                                          std::string roomId = "ROOM_1", bool isDecoration = false)
    {
        return {std::move(uniqueId), std::move(objectId), std::move(roomId), 0, isDecoration, x, z};
    }
    // A list that was never written reads as empty here, so a test cannot tell the two apart
    // through this helper.
    static std::vector<std::string> StashIds()
    {
        const auto& list = SaveManager::museumInventorySaveData.museumInventoryIdList;
        return list ? *list : std::vector<std::string>{};
    }

    std::shared_ptr<testing_support::RecordingAnalytics> analytics;
};

// ---- rooms and expansions ----

TEST_F(MuseumGameTest, ANewPlayerHasOnlyTheFirstRoomAndTheStartRegistersTheMuseum)
{
    MuseumRoomModel* model = Model();
    ASSERT_EQ(model->expansionsList.size(), 5u);
    EXPECT_TRUE(model->IsRoomUnlocked(RoomAt(0)));
    for (size_t i = 1; i < 5; ++i)
        EXPECT_FALSE(model->IsRoomUnlocked(RoomAt(i))) << i;
    // An index into expansionsList, counted from 0, so 1 means the second room.
    EXPECT_EQ(model->GetNextUpgradeIndex(), 1);
    auto limits = GameServices::GetService<IMuseumRoomLimits>();
    ASSERT_NE(limits, nullptr) << "the room model stands for the museum-wide limits";
    EXPECT_EQ(limits->totalDinoLimit(), RoomAt(0)->dinoLimit);
    EXPECT_EQ(limits->totalDecorationLimit(), RoomAt(0)->decorationLimit);
    EXPECT_EQ(Grid()->currentRoomId, "ROOM_1");
    // The first room covers columns 0 to 11, which makes column 12 the first one beyond it.
    EXPECT_FALSE(Grid()->Cell(12, 0)->isUnlocked) << "a locked room's cells stay closed";
    EXPECT_TRUE(Ui("MuseumCanvas/RoomTabs/RoomTab0")->activeSelf());
    EXPECT_FALSE(Ui("MuseumCanvas/RoomTabs/RoomTab1")->activeSelf()) << "room 2 opens at level 4";
    // Levels reached here put it on sale at once.
    auto* experience = ProgressionTrack::ExperienceManager::Instance();
    // Goes through AddXp rather than SetLevel, so the change of level is announced and the tabs
    // react without a reload. The ASSERT that follows stops the test if three steps of 1000 no
    // longer lead from level 1 to level 4.
    for (int i = 0; i < 3; ++i)
        experience->AddXp(1000);
    ASSERT_EQ(experience->GetCurrentLevel(), 4);
    EXPECT_TRUE(Ui("MuseumCanvas/RoomTabs/RoomTab1")->activeSelf());
    EXPECT_TRUE(Ui("MuseumCanvas/ExhibitionUI/UpgradeButton")->activeSelf());

    // The controller stands for the museum's default screen and its edit mode.
    auto screen = GameServices::GetService<Widgets::IMuseumScreenState>();
    auto editMode = GameServices::GetService<Pedestals::IMuseumEditMode>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(editMode, nullptr);
    // The service and the controller have to agree both after entering edit mode and after the
    // reset, since other screens ask the service alone.
    Controller()->SetCustomizationMode(true);
    EXPECT_TRUE(editMode->InCustomizationMode());
    screen->SetMuseumToDefaultScreenState();
    EXPECT_FALSE(Controller()->InCustomizationMode());
    EXPECT_FALSE(editMode->InCustomizationMode());
}

TEST_F(MuseumGameTest, ASaveWithOldRoomIdsOpensAsManyRoomsStashesEveryObjectAndFlagsTheGiftOnce)
{
    // None of these ids belongs to a room of the museum. What carries over is the number of open
    // ones: three are true, so the first three rooms open.
    auto& rooms = SaveManager::museumUpgradeSaveData;
    rooms.museumUpgradeUnlockStatusDict =
        std::map<std::string, bool>{{"Sala_A", true}, {"Sala_B", true}, {"Sala_C", true}, {"Sala_D", false}};
    rooms.isInitialized = true;
    SaveObjects({Entry("11", "Triceratops", 2, 2, "Sala_A"), Entry("12", "Fern_Planter", 8, 8, "Sala_B", true)});
    // An empty stash at the start means that whatever is in it later was moved there from the
    // floor.
    SaveManager::museumInventorySaveData.CreateNewSave();
    // An absent key stands for a gift never flagged, while 0, as set further down, stands for one
    // already taken. Only the absent key may turn into 1.
    engine::PlayerPrefs::DeleteKey(MuseumRoomModel::NewRoomsGiftKey);
    Reload();

    const std::vector<bool> expected{true, true, true, false, false};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Model()->IsRoomUnlocked(RoomAt(i)), expected[i]) << i;
    // The old ids leave the dictionary, so the next load does not convert them a second time.
    EXPECT_FALSE(rooms.museumUpgradeUnlockStatusDict->contains("Sala_A"));
    EXPECT_EQ(Model()->GetNextUpgradeIndex(), 3);
    // The museum-wide limit is the sum over the open rooms, here three of the five.
    EXPECT_EQ(Model()->GetTotalDinoLimit(), RoomAt(0)->dinoLimit + RoomAt(1)->dinoLimit + RoomAt(2)->dinoLimit);
    EXPECT_TRUE(SaveManager::museumGridSaveData.museumObjectsList->empty());
    EXPECT_EQ(StashIds(), (std::vector<std::string>{"Triceratops", "Fern_Planter"})) << "every object kept";
    EXPECT_TRUE(Grid()->gridObjectsList.empty());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MuseumRoomModel::NewRoomsGiftKey), 1);

    // The gift was taken; another save written for other ids does not give it again.
    engine::PlayerPrefs::SetInt(MuseumRoomModel::NewRoomsGiftKey, 0);
    // One open room under an old id opens just the first room, and the same conversion has to
    // leave the gift's 0 alone.
    rooms.museumUpgradeUnlockStatusDict = std::map<std::string, bool>{{"Sala_A", true}};
    Reload();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MuseumRoomModel::NewRoomsGiftKey), 0);
    EXPECT_TRUE(Model()->IsRoomUnlocked(RoomAt(0)));
    EXPECT_FALSE(Model()->IsRoomUnlocked(RoomAt(1)));
}

TEST_F(MuseumGameTest, BuyingTheNextRoomSpendsResearchOpensItAndSendsTheEventsInOrder)
{
    // Two dinosaurs and the same decoration twice: the dinosaurs are reported one by one, the
    // decorations as one event per id with a count.
    SaveObjects({Entry("21", "Triceratops", 2, 2), Entry("22", "Fern_Planter", 9, 9, "ROOM_1", true),
                 Entry("23", "Velociraptor", 6, 2), Entry("24", "Fern_Planter", 10, 10, "ROOM_1", true)});
    // Set before the reload, because the scene decides from the saved level whether the next
    // room's tab is shown.
    SetLevel(4);
    Reload();
    // The room costs 100, so 50 has to be left after the purchase.
    SetResearch(150);
    ASSERT_TRUE(Ui("MuseumCanvas/RoomTabs/RoomTab1")->activeSelf()) << "the next room is offered at level 4";
    Press("MuseumCanvas/RoomTabs/RoomTab1");
    ASSERT_TRUE(Ui("MuseumCanvas/MuseumUpgradePopup")->activeSelf());
    EXPECT_EQ(Ui("MuseumCanvas/MuseumUpgradePopup/CostText")->GetComponent<engine::ui::Text>()->text(), "100");
    Press("MuseumCanvas/MuseumUpgradePopup/BuyButton");

    EXPECT_EQ(Credits()->GetCreditAmount("RESEARCH"), 50);
    EXPECT_TRUE(SaveManager::museumUpgradeSaveData.GetStatus("ROOM_2"));
    EXPECT_EQ(Rooms()->SelectedRoomId(), "ROOM_2");
    EXPECT_EQ(Grid()->currentRoomId, "ROOM_2");
    EXPECT_TRUE(Grid()->Cell(12, 0)->isUnlocked);
    EXPECT_FALSE(Ui("MuseumCanvas/MuseumUpgradePopup")->activeSelf());
    EXPECT_EQ(GameServices::GetService<IMuseumRoomLimits>()->totalDinoLimit(), RoomAt(0)->dinoLimit + RoomAt(1)->dinoLimit);

    // Works out the expected stars from the catalogue's rarity instead of a fixed number, so a
    // changed rarity does not break the test. The result is a double to match the event's numeric
    // values.
    auto stars = [](const char* dino)
    {
        auto rarity = Catalogue::DinossaurFossilManager::Instance()->GetDinossaurRarity(dino);
        return static_cast<double>(Catalogue::DinossaurFossilManager::RarityToStars.at(rarity));
    };
    // Keeps only the names with one of the two prefixes, because other events may fall in between.
    // A call to rfind with position 0 matches at the start of the string and nowhere else.
    std::vector<std::string> names;
    for (const auto& name : analytics->Names())
        if (name.rfind("upgrade_museum", 0) == 0 || name.rfind("museum_upgrade", 0) == 0)
            names.push_back(name);
    // The purchase comes first, then one event per dinosaur in the order of the saved list, then
    // the decorations.
    EXPECT_EQ(names, (std::vector<std::string>{"upgrade_museum_purchased", "museum_upgrade_dino_state",
                                               "museum_upgrade_dino_state", "museum_upgrade_decoration_count"}));
    // Sent as the room's index counted from 0, so buying ROOM_2 reports 1.
    EXPECT_EQ(analytics->Named("upgrade_museum_purchased").at(0).Number("level_purchased"), 1);
    const auto dinos = analytics->Named("museum_upgrade_dino_state");
    EXPECT_EQ(dinos.at(0).Text("dino_name"), "Triceratops");
    EXPECT_EQ(dinos.at(0).Number("stars"), stars("Triceratops"));
    EXPECT_EQ(dinos.at(1).Text("dino_name"), "Velociraptor");
    const auto decorations = analytics->Named("museum_upgrade_decoration_count");
    EXPECT_EQ(decorations.at(0).Text("decoration_id"), "Fern_Planter");
    EXPECT_EQ(decorations.at(0).Number("amount"), 2);

    // The opening plays with the HUD hidden, then the HUD comes back.
    EXPECT_FALSE(Ui("MuseumCanvas/EditButton")->activeSelf());
    // Turns the animation's seconds into frames at 60 a second and adds ten for the steps around
    // it.
    RunFrames(Rooms()->unlockAnimationTime * 60 + 10);
    EXPECT_TRUE(Ui("MuseumCanvas/EditButton")->activeSelf());
}

TEST_F(MuseumGameTest, ARoomThatCannotBeBoughtNowCostsNothingAndOpensNothing)
{
    struct Case
    {
        const char* name;
        int level;
        int research;
        bool purchaseOffer;
    };
    // Each case fails on one condition alone: level 3 with plenty of research, then level 4 with
    // 99, one short of the price.
    for (const Case& c : {Case{"below the room's level", 3, 500, false}, Case{"research short", 4, 99, true}})
    {
        // No reload is needed, since BuyNextRoom reads the level and the balance when it is
        // called.
        SetLevel(c.level);
        SetResearch(c.research);
        int offers = 0;
        auto offer = Credits()->CurrencyPurchaseModalRequested().Subscribe(
            [&](const CreditsService::CurrencyPurchaseRequest&) { ++offers; });
        EXPECT_FALSE(Rooms()->BuyNextRoom()) << c.name;
        EXPECT_EQ(Credits()->GetCreditAmount("RESEARCH"), c.research) << c.name;
        EXPECT_FALSE(SaveManager::museumUpgradeSaveData.GetStatus("ROOM_2")) << c.name;
        EXPECT_EQ(Model()->GetNextUpgradeIndex(), 1) << c.name;
        // Only a shortage of research leads to the offer to buy some; a level that is too low
        // cannot be paid for.
        EXPECT_EQ(offers, c.purchaseOffer ? 1 : 0) << c.name;
        EXPECT_TRUE(analytics->Named("upgrade_museum_purchased").empty()) << c.name;
    }
}

TEST_F(MuseumGameTest, TheLargerHallReplacesTheFourthRoomAndTakesItsObjects)
{
    auto& rooms = SaveManager::museumUpgradeSaveData;
    // A record with all five ids, of which the first four end up open, so the next upgrade is the
    // hall at index 4.
    rooms.CreateNewSave(RoomIds());
    for (const char* id : {"ROOM_2", "ROOM_3", "ROOM_4"})
        rooms.UnlockUpgrade(id);
    SaveObjects({Entry("31", "Triceratops", 13, 13, "ROOM_4"), Entry("32", "Bench_Oak", 20, 20, "ROOM_4", true)});
    Reload();
    EXPECT_FALSE(RoomAt(4)->gameObject().activeSelf()) << "the hall is not built yet";
    Rooms()->ChangeRoom("ROOM_4", false);
    ASSERT_EQ(Grid()->currentRoomId, "ROOM_4");

    // Opens the next room without a purchase: neither the level nor the research has been prepared
    // here.
    Rooms()->UpgradeMuseum(true);
    EXPECT_EQ(Rooms()->SelectedRoomId(), "ROOM_5");
    EXPECT_EQ(Grid()->currentRoomId, "ROOM_5");
    // The grid has to take over the hall's own width of 20 columns, not keep that of the room it
    // replaces.
    EXPECT_EQ(Grid()->currentRoomSize.x, 20);
    EXPECT_FALSE(RoomAt(3)->gameObject().activeSelf());
    EXPECT_TRUE(RoomAt(4)->gameObject().activeSelf());
    // A room that has been replaced no longer counts as part of the museum, although its id was
    // unlocked in the save.
    EXPECT_FALSE(Model()->IsRoomInMuseum(RoomAt(3)));
    MuseumGridObject* triceratops = Grid()->FindObject("31");
    ASSERT_NE(triceratops, nullptr);
    EXPECT_EQ(triceratops->roomId, "ROOM_5");
    EXPECT_TRUE(triceratops->gameObject().activeSelf());
    // The saved entries have to change along with the live objects; otherwise the next load would
    // look for their old room.
    for (const auto& entry : *SaveManager::museumGridSaveData.museumObjectsList)
        EXPECT_EQ(entry.roomId, "ROOM_5");
    // The cell under the pedestal gets the new room's id and yet stays occupied, so opening the
    // hall over a furnished room frees nothing.
    EXPECT_EQ(Grid()->Cell(13, 13)->roomId, "ROOM_5");
    EXPECT_TRUE(Grid()->Cell(30, 20)->isUnlocked);
    EXPECT_FALSE(Grid()->Cell(13, 13)->empty) << "the pedestal still holds its cells";

    // Building the scene again from the records shows that the replacement and the object's place
    // were saved and do not only live in the running scene.
    Reload();
    EXPECT_FALSE(RoomAt(3)->gameObject().activeSelf());
    EXPECT_TRUE(RoomAt(4)->gameObject().activeSelf());
    ASSERT_NE(Grid()->FindObject("31"), nullptr);
    EXPECT_EQ(Grid()->FindObject("31")->currentCoordinates.x, 13);
}

TEST_F(MuseumGameTest, TheWallsAndNeighboursFollowTheCamerasYaw)
{
    struct Case
    {
        float yaw;
        bool forward, back, left, right;
    };
    // The ranges overlap, so a view between two directions sets both flags: 59.9 is forward and
    // left, 120 is back and left. The ends are tested too: 60 is no longer forward, 120 already
    // counts as back, 150 is no longer left, and -30 is not yet right.
    for (const Case& c : {Case{0, true, false, false, false}, Case{59.9f, true, false, true, false},
                          Case{60, false, false, true, false}, Case{120, false, true, true, false},
                          Case{150, false, true, false, false}, Case{-90, false, false, false, true},
                          Case{-30, true, false, false, false}, Case{180, false, true, false, false}})
    {
        const auto d = CameraDirections::FromYaw(c.yaw);
        EXPECT_EQ(d.lookingForward, c.forward) << c.yaw;
        EXPECT_EQ(d.lookingBack, c.back) << c.yaw;
        EXPECT_EQ(d.lookingLeft, c.left) << c.yaw;
        EXPECT_EQ(d.lookingRight, c.right) << c.yaw;
    }

    MuseumRoomConfig* first = RoomAt(0);
    MuseumRoomConfig* second = RoomAt(1); // the first room's right neighbour
    EXPECT_FALSE(first->backWall->activeSelf()) << "the wall towards the camera is cut away";
    EXPECT_TRUE(first->frontWall->activeSelf());
    EXPECT_TRUE(first->rightWall->activeSelf());
    EXPECT_FALSE(first->ceiling->activeSelf());
    EXPECT_TRUE(second->foundation->activeSelf()) << "a locked neighbour is drawn closed";
    EXPECT_FALSE(second->rooftop->activeSelf());

    // The upgrade selects the new room and plays its opening. Ending that at once and going back
    // to ROOM_1 makes the second room an open neighbour, the case the next lines look at.
    Rooms()->UpgradeMuseum(true);
    Rooms()->FinishUpgradeAnimation();
    Rooms()->ChangeRoom("ROOM_1", false);
    RunFrames(30);
    EXPECT_TRUE(second->rooftop->activeSelf()) << "an open neighbour behind a standing wall is drawn whole";
    EXPECT_FALSE(second->foundation->activeSelf());

    // The camera turned to look left: the right wall goes and the neighbour there is drawn closed.
    Controller()->cameraController->pivot->localRotation = engine::Quaternion::Euler(0, -90, 0);
    // The pivot turned to -90 looks left here, while FromYaw answers right for -90 in the table
    // above, so the two angles must not be mixed up.
    RunFrames(2);
    ASSERT_TRUE(Rooms()->Directions().lookingLeft);
    EXPECT_FALSE(first->rightWall->activeSelf());
    // The back wall was cut away in the forward view and now has to come back: the walls are
    // chosen anew from the direction, not just hidden one after another.
    EXPECT_TRUE(first->backWall->activeSelf());
    EXPECT_FALSE(second->rooftop->activeSelf());
    EXPECT_TRUE(second->foundation->activeSelf());
}

// ---- the scene controller ----

TEST_F(MuseumGameTest, ADinosaurFromTheLabPastTheLimitShowsTheFeedbackAndAddsNothing)
{
    std::vector<MuseumGridObjectSaveData> six;
    // Fills the floor exactly to the limit, whatever its value. Each Velociraptor gets its own
    // column on row 0 and extends along the rows, so none of them overlap.
    for (int i = 0; i < RoomAt(0)->dinoLimit; ++i)
        six.push_back(Entry(std::to_string(50 + i), "Velociraptor", i, 0));
    SaveObjects(six);
    SaveManager::museumInventorySaveData.CreateNewSave();
    // Stands for what the lab has done already: the new dinosaur lies in the stash before it is
    // offered to the floor.
    SaveManager::museumInventorySaveData.AddObject("Oviraptor");
    Reload();
    // Both counts are taken beforehand and compared relatively, so objects or modals that are
    // there for other reasons do not matter.
    const size_t before = Grid()->gridObjectsList.size();
    const size_t modals = GameServices::GetService<ModalService>()->OpenCount();

    Await(Controller()->TryAddNewFossilFromLab("Oviraptor"));
    EXPECT_EQ(Grid()->gridObjectsList.size(), before);
    EXPECT_FALSE(Grid()->hasObjectSelected);
    EXPECT_FALSE(Controller()->InCustomizationMode());
    EXPECT_EQ(StashIds(), std::vector<std::string>{"Oviraptor"}) << "it stays where the lab put it";
    // The modal opens over the following frames, not inside the call, so it is counted after a
    // short run.
    RunFrames(5);
    EXPECT_EQ(GameServices::GetService<ModalService>()->OpenCount(), modals + 1) << "the limit's warning";

    // The stash's card says the same and keeps the stash as it is.
    Controller()->SetCustomizationMode(true);
    Press("MuseumCanvas/CustomizationUI/StashScreenButton");
    ASSERT_TRUE(Ui("MuseumCanvas/StashScreen")->activeSelf());
    // Calls the card's own handler. This second way onto the floor has to respect the same limit
    // as the lab's.
    Ui("MuseumCanvas/StashScreen/StashPanel/StashList/Content/Card0")->GetComponent<InventoryItemCard>()->OnItemCardPressed();
    EXPECT_EQ(StashIds(), std::vector<std::string>{"Oviraptor"});
    EXPECT_FALSE(Grid()->hasObjectSelected);
}

TEST_F(MuseumGameTest, ThePlayersOnlyDinosaurGoesOntoTheFloorWithoutTheStashButton)
{
    auto fossils = Catalogue::DinossaurFossilManager::Instance();
    // Makes the Velociraptor the one dinosaur this player owns, which is the condition for the
    // disabled stash button.
    GameServices::GetService<Inventory::InventoryService>()->TryMarkDinoAsUnlocked(fossils->GetDino("Velociraptor")->id);
    SaveManager::museumInventorySaveData.CreateNewSave();
    SaveManager::museumInventorySaveData.AddObject("Velociraptor");
    Reload();

    Await(Controller()->TryAddNewFossilFromLab("Velociraptor"));
    ASSERT_TRUE(Grid()->hasObjectSelected);
    EXPECT_TRUE(Controller()->InCustomizationMode());
    EXPECT_TRUE(Ui("MuseumCanvas/SelectionBar")->activeSelf());
    // The bar is up but its stash button takes no press, so a player with a single dinosaur is led
    // to put it down.
    EXPECT_FALSE(Ui("MuseumCanvas/SelectionBar/StashButton")->GetComponent<engine::ui::Button>()->interactable());
    Controller()->PlaceObject();
    EXPECT_FALSE(Grid()->hasObjectSelected);
    // The stash gives its copy up only now, when the object is placed, and the grid's list gains
    // one entry in exchange.
    EXPECT_TRUE(StashIds().empty());
    EXPECT_EQ(SaveManager::museumGridSaveData.museumObjectsList->size(), 1u);
}

TEST_F(MuseumGameTest, AFootprintWithoutAFreeRectangleCannotBePlaced)
{
    // Only single cells free in the first room: every other cell taken.
    for (int x = 0; x < 12; ++x)
        for (int z = 0; z < 12; ++z)
            Grid()->Cell(x, z)->empty = (x + z) % 2 == 0;
    // The loops leave a cell empty where x + z is even, like the squares of one colour on a
    // chessboard: 72 of 144 are free, but no two of them share a side. A 2 by 2 footprint cannot
    // fit, while a 1 by 1 can.
    const size_t modals = GameServices::GetService<ModalService>()->OpenCount();
    EXPECT_FALSE(Controller()->CanPlaceObjectInMuseum("Fountain_Stone")); // 2 × 2
    RunFrames(5);
    EXPECT_EQ(GameServices::GetService<ModalService>()->OpenCount(), modals + 1) << "the no-space warning";
    // A single free cell is enough for the fern, so the refusal above depends on the size and not
    // on a full room.
    EXPECT_TRUE(Controller()->CanPlaceObjectInMuseum("Fern_Planter"));
}

TEST_F(MuseumGameTest, NoRoomOrALimitUsedUpOffersTheNextRoomWhenItCanOpenAndWarnsOtherwise)
{
    auto modals = GameServices::GetService<ModalService>();
    // Looks the warning up anew each time, because every message opens a modal of its own. The
    // result is null when none is open, as a dynamic_cast of null stays null.
    auto warning = [&] { return dynamic_cast<WarningModal*>(modals->OpenModalAt(WarningModal::Address)); };
    MuseumPanel* panel = Controller()->museumPanel;
    ASSERT_NE(panel, nullptr);
    MuseumUpgradePopup* popup = panel->upgradePopup;
    ASSERT_NE(popup, nullptr);
    enum class Feedback { NoSpace, DecorationLimit, DinosaurLimit };
    struct Case
    {
        Feedback feedback;
        std::string offer, warning;
    };
    const Case cases[] = {
        {Feedback::NoSpace, "There is no room for it here. Open the next room?",
         "There is no room for it here. Make space in this room first."},
        {Feedback::DecorationLimit, "The museum holds no more decorations. Open the next room to show more?",
         "The museum holds no more decorations. Store one in the stash first."},
        {Feedback::DinosaurLimit, "The museum holds no more dinosaurs. Open the next room to show more?",
         "The museum holds no more dinosaurs. Store one in the stash first."},
    };
    // The flag of ShowLimitReachedFeedback picks the message: true for decorations, false for
    // dinosaurs.
    auto show = [&](Feedback feedback)
    {
        if (feedback == Feedback::NoSpace)
            panel->ShowNotEnoughGridSpaceFeedback();
        else
            panel->ShowLimitReachedFeedback(feedback == Feedback::DecorationLimit);
    };
    // Goes through the three messages when no room can be offered. Each warning is closed and
    // waited out before the next is shown, so that a case cannot read the text of the one before.
    auto expectWarnings = [&](const char* when)
    {
        for (const Case& c : cases)
        {
            show(c.feedback);
            ASSERT_TRUE(RunUntil([&] { return warning() != nullptr; })) << when << ": " << c.warning;
            EXPECT_EQ(warning()->bodyText->text(), c.warning) << when;
            EXPECT_FALSE(popup->IsShown()) << when;
            warning()->ClosePopup();
            ASSERT_TRUE(RunUntil([&] { return warning() == nullptr; }));
        }
    };

    // A new player's next room waits for level 4: nothing to offer yet.
    expectWarnings("before the next room can open");

    // The panel reads the level when it gives the feedback, so changing the record is enough to
    // turn the warnings into offers.
    SetLevel(4);
    for (const Case& c : cases)
    {
        show(c.feedback);
        ASSERT_TRUE(popup->IsShown()) << c.offer;
        EXPECT_EQ(popup->messageText->text(), c.offer);
        EXPECT_TRUE(popup->upgradeButton->gameObject().activeSelf()) << "it can be bought from there";
        // Gives a warning that was opened by mistake the frames it needs to appear before its
        // absence is checked.
        RunFrames(2);
        EXPECT_EQ(warning(), nullptr);
        popup->Hide();
    }

    // Starts at 1 because the first room is open already; the four calls open the rest without
    // research.
    for (size_t i = 1; i < Model()->expansionsList.size(); ++i)
        Rooms()->UpgradeMuseum(true);
    // The openings were started one right after the other, and the time of a single animation,
    // with some frames to spare, is enough for them.
    RunFrames(Rooms()->unlockAnimationTime * 60 + 20);
    ASSERT_TRUE(Model()->IsRoomUpgradeMaxed());
    expectWarnings("every room open");
}

TEST_F(MuseumGameTest, TheBackKeyLeavesEditModeAndIsNotTheControllersOutsideIt)
{
    // The concrete class is needed because the entry count and the top entry are read here
    // directly.
    auto backKey = std::dynamic_pointer_cast<BackKey::BackKeyService>(GameServices::GetService<BackKey::IBackKeyService>());
    ASSERT_NE(backKey, nullptr);
    // Compared relatively, since the shell may have entries of its own on the stack.
    const size_t entries = backKey->EntryCount();
    Controller()->SetCustomizationMode(true);
    EXPECT_EQ(backKey->EntryCount(), entries + 1);
    EXPECT_EQ(backKey->Top()->Owner, Controller());
    backKey->ExecuteBackKey();
    EXPECT_FALSE(Controller()->InCustomizationMode());
    EXPECT_EQ(backKey->EntryCount(), entries);
    // The stack may be empty at this point, so its top is checked for null before the owner is
    // read.
    EXPECT_NE(backKey->Top() ? backKey->Top()->Owner : nullptr, Controller());
    // In again with the edit button, out with the key after its pause.
    RunFrames(20);
    Press("MuseumCanvas/EditButton");
    EXPECT_TRUE(Controller()->InCustomizationMode());
    backKey->ExecuteBackKey();
    EXPECT_FALSE(Controller()->InCustomizationMode());
}

TEST_F(MuseumGameTest, EditModeEndsSoundlyWhateverTheSelectionHolds)
{
    SaveObjects({Entry("41", "Triceratops", 2, 2), Entry("42", "Triceratops", 8, 2)});
    SaveManager::museumInventorySaveData.CreateNewSave();
    Reload();

    // A saved pedestal held over another goes back to its place when the screen is reset.
    Controller()->SetCustomizationMode(true);
    MuseumGridObject* held = Grid()->FindObject("41");
    held->OnTouchObject();
    ASSERT_TRUE(Grid()->hasObjectSelected);
    // Puts the held pedestal on top of 42 without a camera or a drag. It cannot be placed there,
    // so the reset has to take it back to its saved cell 2, 2.
    held->currentCoordinates = {8, 0, 2};
    Controller()->SetMuseumToDefaultScreenState();
    EXPECT_FALSE(Grid()->hasObjectSelected);
    EXPECT_EQ(held->currentCoordinates.x, 2);
    EXPECT_FALSE(Grid()->Cell(2, 2)->empty);
    // Both entries are still in the list: the failed placement neither dropped 41 nor wrote it
    // twice.
    EXPECT_EQ(SaveManager::museumGridSaveData.museumObjectsList->size(), 2u);

    // A bought decoration that fits nowhere it stands goes to the stash when first person begins.
    Await(Controller()->AddNewDecorationFromDecorationShop("Fern_Planter"));
    ASSERT_TRUE(Grid()->hasObjectSelected);
    MuseumGridObject* fern = Grid()->selectedObject;
    // Marks the cell under the fern as taken, which makes the placement fail. Unlike the saved
    // pedestal, the fern has no earlier place to go back to.
    Grid()->Cell(fern->currentCoordinates.x, fern->currentCoordinates.z)->empty = false;
    // Entering first person also ends edit mode, so the held object has to be settled on this path
    // as well as on the screen reset.
    Controller()->SetFirstPersonMode();
    ASSERT_TRUE(RunUntil([] { return Controller()->firstPersonPanel->IsWalking(); }));
    EXPECT_FALSE(Controller()->InCustomizationMode());
    EXPECT_FALSE(Grid()->hasObjectSelected);
    EXPECT_EQ(StashIds(), std::vector<std::string>{"Fern_Planter"}) << "bought, so never lost";
}

TEST_F(MuseumGameTest, LeavingTheSceneWhileABoughtDecorationIsHeldKeepsItInTheStash)
{
    SaveManager::museumInventorySaveData.CreateNewSave();
    Reload();
    Await(Controller()->AddNewDecorationFromDecorationShop("Bench_Oak"));
    ASSERT_TRUE(Grid()->hasObjectSelected);
    MuseumGridObject* bench = Grid()->selectedObject;
    // With its cell taken, the bench cannot simply be put down when the scene ends.
    Grid()->Cell(bench->currentCoordinates.x, bench->currentCoordinates.z)->empty = false;
    // Loads the scene again with the bench still in hand and without a cancel or a reset before
    // it, so the rescue has to happen as the scene is left.
    Reload();
    EXPECT_EQ(StashIds(), std::vector<std::string>{"Bench_Oak"});
    // The bench must be in one place only: in the stash, with no entry for the floor.
    EXPECT_TRUE(SaveManager::museumGridSaveData.museumObjectsList->empty());
}

TEST_F(MuseumGameTest, FirstPersonRunsInOrderWalksAndReportsTheWalk)
{
    std::vector<bool> editToggles, walkToggles;
    auto edit = Controller()->OnMuseumEditModeToggled.Subscribe([&](bool on) { editToggles.push_back(on); });
    auto walk = Controller()->OnFirstPersonModeToggled.Subscribe([&](bool on) { walkToggles.push_back(on); });
    Controller()->SetCustomizationMode(true);
    // Drops the true that came from entering edit mode just above, so the list shows only what
    // first person sends.
    editToggles.clear();

    Controller()->SetFirstPersonMode();
    // Read before any frame has run, so the event belongs to the click itself and not to the end
    // of the change of view.
    EXPECT_EQ(analytics->Names().back(), "pov_clicked");
    ASSERT_TRUE(RunUntil([] { return Controller()->firstPersonPanel->IsWalking(); }));
    EXPECT_FALSE(Controller()->InCustomizationMode());
    EXPECT_TRUE(editToggles.empty()) << "entering first person ends edit mode without its event";
    AvatarController* avatar = Controller()->avatarController;
    EXPECT_TRUE(avatar->IsWalking());
    // Compares the camera objects themselves: during the walk the main camera is the one on the
    // avatar, and after the exit it is another one again.
    EXPECT_EQ(engine::Camera::main(), avatar->CameraPosition->gameObject().GetComponent<engine::Camera>());
    EXPECT_TRUE(RoomAt(0)->backWall->activeSelf()) << "every wall stands in first person";
    EXPECT_TRUE(RoomAt(0)->ceiling->activeSelf());
    ASSERT_NE(Controller()->commomPanel, nullptr) << "the start hands the shell's bars to the museum";
    EXPECT_FALSE(Controller()->commomPanel->activeSelf());

    const float startZ = avatar->gameObject().transform().position().z;
    // The key is held for thirty frames, half a second at 60 a second. The frame after the release
    // lets the avatar see that the key is up.
    engine::Input::PressKey(engine::KeyCode::W);
    RunFrames(30);
    engine::Input::ReleaseKey(engine::KeyCode::W);
    RunFrames(1);
    EXPECT_GT(avatar->gameObject().transform().position().z, startZ + 1) << "half a second forward";
    const float walked = avatar->WalkedDistance;
    // 2.5 in half a second means a pace of about 5 a second; the tolerance leaves room for a few
    // frames at either end.
    EXPECT_NEAR(walked, 2.5f, 0.2f);

    // The exit also takes several frames, so the events and cameras are looked at only once the
    // mode has ended.
    Press("MuseumCanvas/FirstPersonOverlay/ExitFirstPersonButton");
    ASSERT_TRUE(RunUntil([] { return !Controller()->IsInFirstPersonMode(); }));
    const auto exits = analytics->Named("pov_exit");
    ASSERT_EQ(exits.size(), 1u);
    // The distance is reported as the avatar counted it. Both are compared with a small tolerance
    // because one is a float and the other a double.
    EXPECT_NEAR(exits[0].Number("walk_meters"), walked, 1e-3);
    EXPECT_GE(exits[0].Number("pov_duration"), 0);
    // One true and one false: the steps in between must not send the event again.
    EXPECT_EQ(walkToggles, (std::vector<bool>{true, false}));
    EXPECT_FALSE(avatar->IsWalking());
    EXPECT_NE(engine::Camera::main(), avatar->CameraPosition->gameObject().GetComponent<engine::Camera>());
    EXPECT_TRUE(Ui("MuseumCanvas/EditButton")->activeSelf());
    EXPECT_FALSE(RoomAt(0)->ceiling->activeSelf());
    EXPECT_TRUE(Controller()->commomPanel->activeSelf());
}

TEST_F(MuseumGameTest, TheWalkStaysInTheRoomAndOutOfThePedestals)
{
    SaveObjects({Entry("61", "Triceratops", 5, 5)}); // cells 5-6 × 5-8
    Reload();
    MuseumWalkableArea* area = Rooms()->gameObject().GetComponent<MuseumWalkableArea>();
    ASSERT_NE(area, nullptr);
    // The second argument is how far the point may be moved to reach walkable floor; without any
    // in that range the answer is empty.
    EXPECT_TRUE(area->SamplePosition({3, 0, 3}, 0.3f).has_value());
    EXPECT_FALSE(area->SamplePosition({5.5f, 0, 6}, 0.3f).has_value()) << "on the pedestal";
    // Cell 5 begins at 4.5, so this point is 0.3 away from the pedestal and still refused: the
    // clearance round a pedestal is wider than that.
    EXPECT_FALSE(area->SamplePosition({4.2f, 0, 6}, 0.3f).has_value()) << "within its walk-around space";
    EXPECT_FALSE(area->SamplePosition({3, 0, 13}, 0.3f).has_value()) << "through the front wall";
    // The last of the twelve rows ends at 11.5 and the walk stops 0.3 before it, at 11.2. The
    // point 11.4 is 0.2 too far, within the allowed 0.3, so it is moved back and not refused; z =
    // 13 in the line above is far beyond that reach.
    const auto edge = area->SamplePosition({3, 0, 11.4f}, 0.3f);
    ASSERT_TRUE(edge.has_value());
    EXPECT_NEAR(edge->z, 11.2f, 1e-4f) << "kept off the wall";
}

// ---- the stash screen ----

TEST_F(MuseumGameTest, TheStashLaysItsCardsOutCentredAndAttachesItsHandlersOnce)
{
    // The middle of the row is at 0. Four cards sit at -420, -140, 140 and 420, three at -280, 0
    // and 280, and a single one at 0. With no cards the inner loop does not run.
    for (int n : {0, 1, 3, 4})
    {
        const float pitch = 280;
        for (int i = 0; i < n; ++i)
            EXPECT_FLOAT_EQ(MuseumInventoryScreen::CardX(i, n, 280), (i - (n - 1) / 2.0f) * pitch) << n << " " << i;
    }
    SaveManager::museumInventorySaveData.CreateNewSave();
    for (const char* id : {"Velociraptor", "Oviraptor", "Protoceratops"})
        SaveManager::museumInventorySaveData.AddObject(id);
    Reload();
    Controller()->SetCustomizationMode(true);
    auto* screen = Ui("MuseumCanvas/StashScreen")->GetComponent<MuseumInventoryScreen>();
    // Opens and closes the screen five times. If the handlers were attached at every opening,
    // their number would grow with each round.
    for (int i = 0; i < 5; ++i)
    {
        Press("MuseumCanvas/CustomizationUI/StashScreenButton");
        Press("MuseumCanvas/StashScreen/StashPanel/ExitButton");
    }
    EXPECT_EQ(screen->HandlerCount(), 3u) << "begin drag, end drag, backdrop";
    Press("MuseumCanvas/CustomizationUI/StashScreenButton");
    ASSERT_EQ(screen->itemCardsList.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(screen->itemCardsList[static_cast<size_t>(i)]->gameObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition.x,
                        (i - 1) * 280.0f);
    auto* content = screen->listScroll->content;
    // The width is the number of cards plus one and a half, times the pitch of 280: three cards
    // give 1260, an empty tab 420.
    EXPECT_FLOAT_EQ(content->sizeDelta.x, 4.5f * 280);
    screen->OnDecorationTabPressed();
    EXPECT_TRUE(screen->itemCardsList.empty());
    EXPECT_FLOAT_EQ(content->sizeDelta.x, 1.5f * 280) << "an empty tab";

    // A card brings its dinosaur back onto the floor.
    screen->OnFossilTabPressed();
    // Index 1 is the Oviraptor, because the cards keep the order in which the stash was filled.
    screen->itemCardsList[1]->OnItemCardPressed();
    EXPECT_FALSE(Ui("MuseumCanvas/StashScreen")->activeSelf());
    EXPECT_EQ(analytics->Named("museum_dino_add_from_inventory").at(0).Text("dino_name"), "Oviraptor");
    // The card only starts the adding, which finishes over later frames, so the test waits for the
    // selection before it places the object.
    ASSERT_TRUE(RunUntil([] { return Grid()->hasObjectSelected; }));
    Controller()->PlaceObject();
    // The copy leaves the stash when it is placed, and the two that remain keep their order.
    EXPECT_EQ(StashIds(), (std::vector<std::string>{"Velociraptor", "Protoceratops"}));
}

} // namespace

// ---- decorations in the whole game ----

namespace
{
std::vector<std::string> ShopIds(const DecorationShopScreen& shop)
{
    return shop.ItemCardsOrder();
}
} // namespace

TEST_F(MuseumGameTest, TheStartRegistersTheDecorationCatalogueAndItsPoints)
{
    auto model = GameServices::GetService<DecorationItemModel>();
    ASSERT_NE(model, nullptr);
    // The interface and the concrete type have to give the same object. Two separate ones would
    // disagree about which decorations are built.
    EXPECT_EQ(GameServices::GetService<IDecorationItemModel>(), model);
    EXPECT_NE(GameServices::GetService<IDecorationPointsService>(), nullptr);
    EXPECT_NE(GameServices::GetService<MuseumDecorationConfigCache>(), nullptr);
    EXPECT_NE(GameServices::GetService<IDecorationConstructionHud>(), nullptr) << "the museum's HUD, while it is loaded";
    EXPECT_FALSE(model->OrderedIdsByUnlockLevel().empty());
    EXPECT_EQ(model->FindConfig("Bench_Oak")->Price(), 150) << "the balance joined into the shared configuration";
}

TEST_F(MuseumGameTest, TheShopLaysItsCardsOutAndTellsEachDecorationsNumbers)
{
    // With three cards the middle one sits at 0, so the first is at (0 - 1) * 200 = -200 and the
    // last at 200.
    EXPECT_EQ(DecorationShopScreen::CardX(0, 3, 200), -200);
    EXPECT_EQ(DecorationShopScreen::CardX(1, 3, 200), 0);
    EXPECT_EQ(DecorationShopScreen::CardX(2, 3, 200), 200);
    struct Time
    {
        int64_t seconds;
        const char* text;
    };
    // Hours are written only when there are any: 7200 seconds give 2h00m00s, while 90 split into
    // 01m30s. Zero still shows minutes and seconds.
    for (const Time& t : {Time{7200, "2h00m00s"}, Time{90, "01m30s"}, Time{0, "00m00s"}})
        EXPECT_EQ(DecorationItemShopCard::TimeText(t.seconds), t.text);

    Press("MuseumCanvas/EditButton");
    Press("MuseumCanvas/CustomizationUI/DecorStoreButton");
    ASSERT_TRUE(Ui("MuseumCanvas/DecorationShop")->activeSelf());
    auto* shop = Ui("MuseumCanvas/DecorationShop")->GetComponent<DecorationShopScreen>();
    const auto ids = ShopIds(*shop);
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "Statue_Anning"), 0) << "a collection's reward is not sold";
    DecorationItemShopCard* bench = shop->Card("Bench_Oak");
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(bench->sizeText->text(), "2x1");
    EXPECT_EQ(bench->timeText->text(), "01m00s");
    EXPECT_TRUE(bench->purchaseButton->gameObject().activeSelf()) << "level 1 decoration";
    DecorationItemShopCard* lamp = shop->Card("Lamp_Brass");
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(lamp->lockedGroup->activeSelf()) << "the lamp unlocks at level 4";
    auto* content = Ui("MuseumCanvas/DecorationShop/ShopPanel/ShopList/Content")->GetComponent<engine::ui::RectTransform>();
    // Same rule as in the stash: one and a half card widths on top of the cards themselves.
    EXPECT_EQ(content->sizeDelta.x, (static_cast<float>(ids.size()) + 1.5f) * shop->cardSize);
}

TEST_F(MuseumGameTest, BuyingSpendsOnlyWhenThatDecorationIsPutDownAndCancellingSpendsNothing)
{
    auto credits = Credits();
    // The coins are added before the balance is read, so all later checks are differences from a
    // sum that surely covers the bench.
    credits->AddCredits("SOFT", 1000, "Test");
    const int before = credits->GetCreditAmount("SOFT");
    Press("MuseumCanvas/EditButton");
    Press("MuseumCanvas/CustomizationUI/DecorStoreButton");
    auto* shop = Ui("MuseumCanvas/DecorationShop")->GetComponent<DecorationShopScreen>();

    // Bought and cancelled: nothing spent, nothing placed.
    Await(shop->SelectItem("Bench_Oak"));
    EXPECT_FALSE(shop->IsVisible()) << "the shop closes while the decoration is placed";
    ASSERT_TRUE(Grid()->hasObjectSelected);
    // Cancelling drops the held decoration and its pending purchase together; the next purchase
    // starts from scratch.
    Press("MuseumCanvas/SelectionBar/CancelButton");
    EXPECT_EQ(credits->GetCreditAmount("SOFT"), before);
    EXPECT_FALSE(Grid()->hasObjectSelected);

    // Bought, and another object is put down meanwhile: still nothing spent for it.
    Await(shop->SelectItem("Bench_Oak"));
    MuseumGridObject* bench = Grid()->selectedObject;
    ASSERT_NE(bench, nullptr);
    // Sends the placed event for another object by hand. The pending purchase has to compare the
    // id and go on waiting for its own decoration.
    Grid()->OnObjectPlaced.Invoke("Velociraptor");
    EXPECT_EQ(credits->GetCreditAmount("SOFT"), before);
    Press("MuseumCanvas/SelectionBar/PlaceButton");
    // The difference equals the price once, although the bench was chosen twice and a foreign
    // event came in between.
    EXPECT_EQ(credits->GetCreditAmount("SOFT"), before - 150) << "paid once, when put down";
    ASSERT_EQ(analytics->Named("decoration_museum_purchased").size(), 1u);
    // The construction starts with the placement and lives on the placed object itself, while its
    // timer is a separate view on the canvas.
    auto* construction = bench->gameObject().GetComponent<DecorationConstructionController>();
    ASSERT_NE(construction, nullptr);
    EXPECT_NE(construction->View(), nullptr) << "its timer stands on the HUD";
    EXPECT_EQ(construction->View()->gameObject().parent()->name(), "ConstructionTimers");

    // Not enough coins: the purchase offer, nothing placed.
    credits->SpendCredits("SOFT", credits->GetCreditAmount("SOFT"), "Test");
    // The balance has just been brought to 0, so choosing an item has to stop before anything is
    // put into the player's hand.
    Await(shop->SelectItem("Fern_Planter"));
    EXPECT_FALSE(Grid()->hasObjectSelected);
}

TEST_F(MuseumGameTest, AFailedHardCurrencyHurryKeepsThePopupOpen)
{
    Credits()->AddCredits("SOFT", 1000, "Test");
    Press("MuseumCanvas/EditButton");
    Press("MuseumCanvas/CustomizationUI/DecorStoreButton");
    auto* shop = Ui("MuseumCanvas/DecorationShop")->GetComponent<DecorationShopScreen>();
    Await(shop->SelectItem("Fern_Planter"));
    MuseumGridObject* fern = Grid()->selectedObject;
    ASSERT_NE(fern, nullptr);
    Press("MuseumCanvas/SelectionBar/PlaceButton");
    auto* construction = fern->gameObject().GetComponent<DecorationConstructionController>();
    ASSERT_NE(construction, nullptr);
    // The fern is still being built, so its button opens the popup for speeding the work up
    // instead of finishing it.
    construction->View()->inaugurateButton->onClick.Invoke();
    auto* popup = Ui("MuseumCanvas/SpeedUpPopup")->GetComponent<SpeedUpDecorationPopup>();
    ASSERT_TRUE(popup->IsShown());
    // Brings the gems to 0 so that the first press cannot be paid for; the condition skips the
    // spending when there is nothing to spend.
    const int gems = Credits()->GetCreditAmount("HARD");
    if (gems > 0)
        Credits()->SpendCredits("HARD", gems, "Test");
    Press("MuseumCanvas/SpeedUpPopup/HurryButton");
    EXPECT_TRUE(popup->IsShown()) << "nothing spent, the offer stays";
    // The popup and the construction are checked together: a payment that fails must neither close
    // the offer nor complete the building.
    EXPECT_FALSE(construction->IsReady());
    // Reports a skipped ad directly, without showing one.
    popup->OnAdWatched(false);
    EXPECT_TRUE(popup->IsShown()) << "a skipped ad changes nothing";
    // Adds exactly the price asked for, so a balance of 0 at the end shows that it was charged
    // once and in full.
    Credits()->AddCredits("HARD", popup->HurryCost().Amount, "Test");
    Press("MuseumCanvas/SpeedUpPopup/HurryButton");
    EXPECT_FALSE(popup->IsShown());
    EXPECT_TRUE(construction->IsReady());
    EXPECT_EQ(Credits()->GetCreditAmount("HARD"), 0);
}

TEST_F(MuseumGameTest, TheShopsOnboardingRunsOnceFromLevelTwo)
{
    auto data = GameServices::GetService<QuillGames::Persistence::IPersistentData>();
    ASSERT_NE(data, nullptr);
    // Starts from 0, which makes both the missing top-up at level 1 and the later top-up visible.
    SetResearch(0);
    Press("MuseumCanvas/EditButton");
    Press("MuseumCanvas/CustomizationUI/DecorStoreButton");
    EXPECT_FALSE(data->GetValue<bool>(DecorationShopOnboarding::onboardingSeenKey, false)) << "level 1: not yet";
    EXPECT_EQ(Credits()->GetCreditAmount("RESEARCH"), 0);
    Press("MuseumCanvas/DecorationShop/ShopPanel/ExitButton");

    // The onboarding checks the level whenever the shop opens, so closing it, changing the record
    // and opening it again is enough.
    SetLevel(2);
    EXPECT_TRUE(DecorationShopOnboarding::ShouldTrigger());
    Press("MuseumCanvas/CustomizationUI/DecorStoreButton");
    // The research is given as soon as the shop opens, before the dialogue has been read, while
    // the seen flag waits for its end.
    EXPECT_EQ(Credits()->GetCreditAmount("RESEARCH"), 100) << "topped up to the configured minimum";
    auto modals = GameServices::GetService<ModalService>();
    auto dialogue = [&] { return dynamic_cast<DialogueModal*>(modals->OpenModalAt(DialogueModal::Address)); };
    ASSERT_TRUE(RunUntil([&] { return dialogue() != nullptr; }));
    EXPECT_FALSE(data->GetValue<bool>(DecorationShopOnboarding::onboardingSeenKey, false)) << "seen when it closes";
    auto cues = GameServices::GetService<Cues::VisualCueService>();
    ASSERT_TRUE(cues);
    EXPECT_TRUE(cues->IsBlocked()) << "no idle hint over the professor's words";
    // Counted before the loop, because the dialogue closes on the last press and could not be
    // asked any more.
    const size_t lines = dialogue()->Lines().size();
    for (size_t i = 0; i < lines; ++i)
    {
        Step();
        // Looked up again for each line: it has to be there still, since only the press after the
        // last line may close it.
        ASSERT_NE(dialogue(), nullptr);
        engine::GameObject* next = engine::ui::UiQuery::Find(dialogue()->gameObject(), "Frame/Card/NextButton");
        ASSERT_NE(next, nullptr);
        next->GetComponent<engine::ui::Button>()->onClick.Invoke();
    }
    RunFrames(5);
    EXPECT_TRUE(data->GetValue<bool>(DecorationShopOnboarding::onboardingSeenKey, false));
    // The hints have to be released when the dialogue closes, or they would stay blocked for the
    // rest of the visit.
    EXPECT_FALSE(cues->IsBlocked());
    EXPECT_FALSE(DecorationShopOnboarding::ShouldTrigger()) << "never again";
}

TEST_F(MuseumGameTest, TheHudsStateTablesAndTheProgressBar)
{
    using H = MuseumUpgradeHudState;
    struct Case
    {
        bool available, maxed, edit;
        H expected;
    };
    // The flags can be read off these rows one by one. The first needs an available room outside
    // edit mode, the second holds when no room is available, the third when none is available and
    // the museum is not maxed, the fourth repeats maxed and the fifth repeats edit.
    for (const Case& c : {Case{true, false, false, {true, false, false, false, false}},
                          Case{true, false, true, {false, false, false, false, true}},
                          Case{false, false, false, {false, true, true, false, false}},
                          Case{false, true, false, {false, true, false, true, false}},
                          Case{false, true, true, {false, true, false, true, true}}})
        EXPECT_EQ(H::Of(c.available, c.maxed, c.edit), c.expected);

    using S = DecorationPointsHolderState;
    // Maxed comes before the points: 5 of 10 would otherwise be incomplete.
    EXPECT_EQ(S::Of(5, 10, true, false).group, S::Group::Maxed);
    EXPECT_EQ(S::Of(10, 10, false, false), (S{S::Group::Complete, false, true}));
    EXPECT_EQ(S::Of(10, 10, false, true), (S{S::Group::Incomplete, true, true})) << "edit mode: complete background";
    // The second and third flags are both off because 4 is short of 10, whereas the line before
    // has the same group with the points reached.
    EXPECT_EQ(S::Of(4, 10, false, true), (S{S::Group::Incomplete, false, false}));

    // Each category counts for a quarter and is capped at full, so 12 of 10 adds no more than 10
    // of 10 does.
    EXPECT_EQ(MuseumUpgradeProgress::Text(MuseumUpgradeProgress::Fill({{10, 10}, {12, 10}, {5, 5}, {9, 9}})), "100%");
    EXPECT_EQ(MuseumUpgradeProgress::Text(MuseumUpgradeProgress::Fill({{5, 10}, {10, 10}, {5, 5}, {9, 9}})), "88%")
        << "87.5 rounds to even";
    // The mean of 0.5, 0, 1 and 1 is 62.5 percent, which goes down to the even 62, just as 87.5
    // above goes up to the even 88. Ordinary rounding would give 63.
    EXPECT_EQ(MuseumUpgradeProgress::Text(MuseumUpgradeProgress::Fill({{5, 10}, {0, 10}, {5, 5}, {9, 9}})), "62%");
    EXPECT_NE(Ui("MuseumCanvas/UpgradeHud/Content/UpgradeProgressBar"), nullptr);
    EXPECT_NE(Ui("MuseumCanvas/UpgradeHud/Content/PointsHolder_STAR"), nullptr);
}

TEST(MuseumHudRulesTest, TheAmbienceFollowsTheLevel)
{
    // The steps are at levels 3, 5 and 7, each tested from both sides; level 40 shows that the
    // last one has no upper end.
    const std::pair<int, MuseumAmbience> cases[] = {{1, MuseumAmbience::Empty},  {2, MuseumAmbience::Empty},
                                                    {3, MuseumAmbience::Soft},   {4, MuseumAmbience::Soft},
                                                    {5, MuseumAmbience::Medium}, {6, MuseumAmbience::Medium},
                                                    {7, MuseumAmbience::Full},   {40, MuseumAmbience::Full}};
    for (const auto& [level, ambience] : cases)
        EXPECT_EQ(MuseumAmbienceForLevel(level), ambience) << level;
    EXPECT_STREQ(MuseumAmbienceClipPath(MuseumAmbience::Soft), "Audio/MuseumAmbienceSoft");
    // Loads each of the four clips, so a path that no longer matches its audio resource is noticed
    // here and not as silence in the game.
    for (auto ambience : {MuseumAmbience::Empty, MuseumAmbience::Soft, MuseumAmbience::Medium, MuseumAmbience::Full})
        EXPECT_NE(AudioManager::LoadClip(MuseumAmbienceClipPath(ambience)), nullptr) << MuseumAmbienceClipPath(ambience);
}

TEST(MuseumHudRulesTest, OneNoveltyMessageTheMostImportantFirstAndNoneDuringTheOnboarding)
{
    using M = MuseumNoveltyMessage;
    struct Case
    {
        bool onboardingDone, carpets, apology, gift;
        M expected;
    };
    // Each row takes away the most important message left, which lets the next one through: first
    // the refund, then the apology, then the gift. An unfinished onboarding beats all three.
    for (const Case& c : {Case{false, true, true, true, M::None}, Case{true, true, true, true, M::CarpetRefund},
                          Case{true, false, true, true, M::Apology}, Case{true, false, false, true, M::NewRoomsGift},
                          Case{true, false, false, false, M::None}})
        EXPECT_EQ(PickMuseumNoveltyMessage(c.onboardingDone, c.carpets, c.apology, c.gift), c.expected)
            << c.onboardingDone << c.carpets << c.apology << c.gift;
}

TEST(MuseumHudRulesTest, TheStashReminderSpeaksOnlyInEditModeAfterTheOnboardingWithADinosaurStashed)
{
    using Lines = std::vector<std::string>;
    const Lines both{"HasStashedRewardDialogue1LocaleKey", "HasStashedRewardDialogue2LocaleKey"};
    const Lines waiting{"HasStashedRewardDialogue2LocaleKey"};
    struct Case
    {
        bool edit, onboardingDone, dinosaur, blocked;
        Lines expected;
    };
    // Edit mode, a finished onboarding and a stashed dinosaur are all needed, and each of the last
    // three rows leaves one of them out. Being blocked only puts a line in front of the usual one;
    // alone it says nothing.
    for (const Case& c : {Case{true, true, true, false, waiting}, Case{true, true, true, true, both},
                          Case{false, true, true, true, {}}, Case{true, false, true, true, {}},
                          Case{true, true, false, false, {}}})
        EXPECT_EQ(StashReminderLines(c.edit, c.onboardingDone, c.dinosaur, c.blocked), c.expected)
            << c.edit << c.onboardingDone << c.dinosaur << c.blocked;
}

TEST_F(MuseumGameTest, TheUpgradeHudShowsTheTipTheOfferTheCountersAndOnlyOnTheMuseumsTab)
{
    auto* hud = Ui("MuseumCanvas/UpgradeHud")->GetComponent<MuseumUpgradeHUD>();
    ASSERT_NE(hud, nullptr);
    const std::string content = "MuseumCanvas/UpgradeHud/Content/";
    // Asks for activeInHierarchy, so a part whose own flag is on still counts as hidden when a
    // parent is switched off.
    auto shown = [&](const std::string& part) { return Ui(content + part)->activeInHierarchy(); };
    // A new player: the next room opens at level 4.
    EXPECT_TRUE(shown("BottomTextHolder/TipText"));
    EXPECT_EQ(Ui(content + "BottomTextHolder/TipText")->GetComponent<engine::ui::Text>()->text(),
              "Reach level 4 to open the next room.");
    EXPECT_FALSE(shown("UpgradeOverlay"));
    EXPECT_FALSE(shown("BottomTextHolder/MaxedText"));
    EXPECT_FALSE(shown("GridObjectCounterUI"));

    // Edit mode: the counters.
    Press("MuseumCanvas/EditButton");
    EXPECT_TRUE(shown("GridObjectCounterUI"));
    EXPECT_TRUE(hud->State().gridObjectCounterUI);
    EXPECT_TRUE(Ui(content + "PointsHolder_STAR")->GetComponent<DecorationPointsHolder>()->editMode);
    // The same button leads out of edit mode, and the counters have to go with it.
    Press("MuseumCanvas/EditButton");
    EXPECT_FALSE(shown("GridObjectCounterUI"));

    // Level 4 reached here: the offer with its price, the tip gone.
    SetLevel(4);
    ProgressionTrack::ExperienceManager::Instance()->OnXpChanged.Invoke();
    // SetLevel changes only the record, so it is the event invoked just before that makes the HUD
    // read the level again.
    ASSERT_TRUE(shown("UpgradeOverlay"));
    EXPECT_FALSE(shown("BottomTextHolder"));
    EXPECT_EQ(Ui(content + "UpgradeOverlay/CostText")->GetComponent<engine::ui::Text>()->text(), "100 Research");

    // Another tab hides it, the museum's shows it again.
    auto* bar = Widgets::NavigationBar::Instance();
    ASSERT_NE(bar, nullptr);
    bar->ToggleScreen(Widgets::PanelType::STORE);
    // Changing the tab switches the Content child, not the HUD object itself, so the HUD can still
    // react when the museum's tab comes back.
    EXPECT_FALSE(Ui("MuseumCanvas/UpgradeHud/Content")->activeSelf());
    bar->ToggleScreen(Widgets::PanelType::MUSEUM);
    EXPECT_TRUE(Ui("MuseumCanvas/UpgradeHud/Content")->activeSelf());

    // Its button buys the room with research: short of it nothing opens, with it the room opens.
    SetResearch(0);
    // With no research the press must change nothing; the same press with exactly 100 then buys
    // the room and leaves 0.
    Press(content + "UpgradeOverlay/MuseumUpgradeButton");
    EXPECT_FALSE(Model()->IsRoomInMuseum(RoomAt(1)));
    SetResearch(100);
    Press(content + "UpgradeOverlay/MuseumUpgradeButton");
    EXPECT_TRUE(Model()->IsRoomInMuseum(RoomAt(1)));
    EXPECT_EQ(Credits()->GetCreditAmount("RESEARCH"), 0);
    // Here the whole HUD object is switched off, unlike with the tabs, which only touch its
    // Content.
    EXPECT_FALSE(Ui("MuseumCanvas/UpgradeHud")->activeSelf()) << "hidden while the camera flies to the new room";
    RunFrames(Rooms()->unlockAnimationTime * 60 + 20);
    ASSERT_TRUE(Ui("MuseumCanvas/UpgradeHud")->activeSelf());
    EXPECT_TRUE(shown("BottomTextHolder/TipText"));
    // Room 2 is open now, so the tip speaks of the following room and its own level.
    EXPECT_EQ(Ui(content + "BottomTextHolder/TipText")->GetComponent<engine::ui::Text>()->text(),
              "Reach level 7 to open the next room.");

    // Every room open: only the maxed text below.
    for (int i = 0; i < 3; ++i)
        Rooms()->UpgradeMuseum(true);
    // Three more rooms after the bought one make all five. The wait lets the HUD return after the
    // openings, which hide it.
    RunFrames(Rooms()->unlockAnimationTime * 60 + 20);
    ASSERT_TRUE(Model()->IsRoomUpgradeMaxed());
    EXPECT_TRUE(shown("BottomTextHolder/MaxedText"));
    EXPECT_FALSE(shown("BottomTextHolder/TipText"));
    EXPECT_FALSE(shown("UpgradeOverlay"));
}

TEST_F(MuseumGameTest, TheMuseumPlaysItsMusicAndTheAmbienceOfTheLevelAndStopsItWhenLeft)
{
    // Gives one word for every kind of silence, whether the source, its clip or the playing is
    // missing, so each check is a comparison of two strings.
    auto ambience = [] {
        auto* source = AudioManager::GetInstance().ambSource();
        return source && source->clip && source->isPlaying() ? source->clip->name() : std::string("none");
    };
    EXPECT_EQ(AudioManager::GetBGSName(), "MuseumMusic");
    EXPECT_EQ(ambience(), "MuseumAmbienceEmpty");
    SetLevel(3);
    // The ambience is chosen as the scene loads, which is why each change of level is followed by
    // a reload.
    Reload();
    EXPECT_EQ(ambience(), "MuseumAmbienceSoft");
    SetLevel(7);
    Reload();
    EXPECT_EQ(ambience(), "MuseumAmbienceFull");
    EXPECT_EQ(Controller()->museumPanel->ambience, MuseumAmbience::Full);
    SceneLoader::LoadScene("Digsite");
    ASSERT_TRUE(RunUntil([] { return !SceneLoader::IsLoadingScene(); }));
    // The ambient source outlives the museum's scene, so leaving has to stop the clip explicitly.
    EXPECT_EQ(ambience(), "none");
}

TEST_F(MuseumGameTest, NoveltyMessagesWaitForTheOnboardingAndShowOneAtATimeEachPayingOnce)
{
    auto modals = GameServices::GetService<ModalService>();
    auto warning = [&] { return dynamic_cast<WarningModal*>(modals->OpenModalAt(WarningModal::Address)); };
    // Two messages are waiting at once, which shows both their order and that a single visit
    // brings only one of them.
    engine::PlayerPrefs::SetInt("ShouldShowApologyPopup", 1);
    engine::PlayerPrefs::SetInt(MuseumRoomModel::NewRoomsGiftKey, 1);
    GameServices::RegisterService<ITutorialService>(std::make_shared<testing_support::FakeTutorial>(false));
    Reload();
    RunFrames(5);
    EXPECT_EQ(warning(), nullptr) << "not during the guided onboarding";

    GameServices::RegisterService<ITutorialService>(std::make_shared<testing_support::FakeTutorial>(true));
    // Read before the message opens, since closing it is what pays.
    const int gems = Credits()->GetCreditAmount("HARD");
    Reload();
    ASSERT_TRUE(RunUntil([&] { return warning() != nullptr; }));
    EXPECT_NE(warning()->bodyText->text().find("We are sorry!"), std::string::npos) << "the apology first";
    warning()->ClosePopup();
    EXPECT_EQ(Credits()->GetCreditAmount("HARD"), gems + 10);
    // The flag is cleared together with the payment, so a later visit can neither show the apology
    // nor pay for it again.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShouldShowApologyPopup"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MuseumRoomModel::NewRoomsGiftKey), 1) << "the gift waits its turn";

    // The second message needs another visit; closing the first does not bring it up.
    Reload();
    ASSERT_TRUE(RunUntil([&] { return warning() != nullptr; }));
    EXPECT_NE(warning()->bodyText->text().find("new rooms"), std::string::npos);
    warning()->ClosePopup();
    // Ten for the apology and ten for the gift, each paid once.
    EXPECT_EQ(Credits()->GetCreditAmount("HARD"), gems + 20);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MuseumRoomModel::NewRoomsGiftKey), 0);
    Reload();
    RunFrames(5);
    EXPECT_EQ(warning(), nullptr) << "each message once";
}

TEST_F(MuseumGameTest, EnteringEditModeWithADinosaurStashedRemindsOfItAndOfItsRewardsWhenItCannotBePlaced)
{
    auto modals = GameServices::GetService<ModalService>();
    auto dialogue = [&] { return dynamic_cast<DialogueModal*>(modals->OpenModalAt(DialogueModal::Address)); };
    // Closes the dialogue if one is open and then runs two frames, so that the next check does not
    // find the old one on its way out.
    auto closeDialogue = [&] {
        if (auto* open = dialogue())
            open->ClosePopup();
        RunFrames(2);
    };
    const std::string waiting =
        "Your stash has dinosaurs waiting! Put them on show and they will earn coins for the museum.";
    SaveManager::museumInventorySaveData.CreateNewSave();
    SaveManager::museumInventorySaveData.AddObject("Oviraptor");
    GameServices::RegisterService<ITutorialService>(std::make_shared<testing_support::FakeTutorial>(false));
    Reload();
    Press("MuseumCanvas/EditButton");
    RunFrames(2);
    EXPECT_EQ(dialogue(), nullptr) << "not during the guided onboarding";
    // Leaves edit mode again, because the reminder is tied to entering it and the next press has
    // to be an entry.
    Press("MuseumCanvas/EditButton");

    GameServices::RegisterService<ITutorialService>(std::make_shared<testing_support::FakeTutorial>(true));
    Press("MuseumCanvas/EditButton");
    ASSERT_TRUE(RunUntil([&] { return dialogue() != nullptr; }));
    EXPECT_EQ(dialogue()->CharacterName(), "profTriciaCharacterName");
    // The dinosaur holds no rewards yet, so the reminder has just its usual line.
    EXPECT_EQ(dialogue()->Lines(), std::vector<std::string>{waiting});
    closeDialogue();
    Press("MuseumCanvas/EditButton");
    RunFrames(2);
    EXPECT_EQ(dialogue(), nullptr) << "leaving edit mode says nothing";

    // The dinosaur holds rewards and the museum's dinosaur limit is used up.
    GameServices::GetService<IMuseumObjectRewardPersistence>()->AddRewardToObject("Oviraptor", "HARD", "NewFossil", 5);
    std::vector<MuseumGridObjectSaveData> full;
    // Places as many dinosaurs as the limit allows, each in its own column, which leaves the
    // stashed one no way onto the floor.
    for (int i = 0; i < RoomAt(0)->dinoLimit; ++i)
        full.push_back(Entry(std::to_string(70 + i), "Velociraptor", i, 0));
    SaveObjects(full);
    Reload();
    Press("MuseumCanvas/EditButton");
    ASSERT_TRUE(RunUntil([&] { return dialogue() != nullptr; }));
    // The line about the rewards comes first and the usual reminder after it, as
    // StashReminderLines orders them when blocked.
    ASSERT_EQ(dialogue()->Lines().size(), 2u);
    EXPECT_EQ(dialogue()->Lines()[0],
              "A dinosaur in your stash holds rewards, but there is no place for it on the floor right now.");
    EXPECT_EQ(dialogue()->Lines()[1], waiting);
    closeDialogue();
}

TEST_F(MuseumGameTest, AMuseumSessionPlacesStashesAndBuildsADecorationAndOpensARoom)
{
    Credits()->AddCredits("SOFT", 2000, "Test");
    Press("MuseumCanvas/EditButton");
    Press("MuseumCanvas/CustomizationUI/DecorStoreButton");
    auto* shop = Ui("MuseumCanvas/DecorationShop")->GetComponent<DecorationShopScreen>();
    Await(shop->SelectItem("Fern_Planter"));
    MuseumGridObject* fern = Grid()->selectedObject;
    ASSERT_NE(fern, nullptr);
    // Copied while the object exists: storing the fern takes it off the floor, and the checks
    // after that still need its id.
    const std::string firstId = fern->uniqueId;
    Press("MuseumCanvas/SelectionBar/PlaceButton");
    auto model = GameServices::GetService<DecorationItemModel>();
    auto* construction = fern->gameObject().GetComponent<DecorationConstructionController>();
    ASSERT_NE(construction, nullptr);
    // It builds in two minutes of the clock.
    clock_->Advance(std::chrono::seconds(121));
    // The clock was moved to 121 seconds, one past the two minutes. The construction notices that
    // in a later frame, and seventy frames are a little over a second.
    RunFrames(70);
    ASSERT_TRUE(construction->IsReady());
    // A finished building still has to be inaugurated; only this press marks it as such in the
    // model, and the points are checked after it.
    construction->View()->inaugurateButton->onClick.Invoke();
    EXPECT_TRUE(model->GetIsDecorationInaugurated(firstId));
    auto points = GameServices::GetService<IDecorationPointsService>();
    EXPECT_EQ(points->GetCategoryPoints(DecorationPointCategory::NATURE), 6);

    // Built, it can be stored, and comes back from the stash built.
    fern->OnTouchObject();
    ASSERT_TRUE(Grid()->CanStashSelectedObject());
    Press("MuseumCanvas/SelectionBar/StashButton");
    // The building data is kept per unique id and goes with the object, so no leftover entry can
    // go on giving points.
    EXPECT_FALSE(model->DecorationHasEntryInSave(firstId));
    EXPECT_EQ(points->GetCategoryPoints(DecorationPointCategory::NATURE), 0);
    Await(Controller()->AddInventoryItem("Fern_Planter", true));
    ASSERT_TRUE(Grid()->hasObjectSelected);
    Press("MuseumCanvas/SelectionBar/PlaceButton");
    // The points are back as soon as it is put down, without a wait or a second inauguration: a
    // decoration from the stash counts as built.
    EXPECT_EQ(points->GetCategoryPoints(DecorationPointCategory::NATURE), 6);

    // The next room opens at level 4 for 100 research.
    Press("MuseumCanvas/EditButton");
    // Neither value needs a reload, since the purchase reads the level and the balance at the
    // moment of buying.
    SetLevel(4);
    SetResearch(100);
    Press("MuseumCanvas/ExhibitionUI/UpgradeButton");
    Press("MuseumCanvas/MuseumUpgradePopup/BuyButton");
    EXPECT_TRUE(Model()->IsRoomInMuseum(RoomAt(1)));
}

TEST_F(MuseumGameTest, TheWalksHideButtonHidesItsButtonsUntilPressedAgainAndGoesWithTheWalk)
{
    auto* panel = Controller()->firstPersonPanel;
    EXPECT_FALSE(Ui("MuseumCanvas/FirstPersonOverlay/HideUiButton")->activeSelf());
    Controller()->SetFirstPersonMode();
    // The button belongs to the walk, so the change of view has to be over before it can be
    // expected.
    ASSERT_TRUE(RunUntil([panel] { return panel->IsWalking(); }));
    EXPECT_TRUE(Ui("MuseumCanvas/FirstPersonOverlay/HideUiButton")->activeSelf());
    EXPECT_TRUE(Ui("MuseumCanvas/FirstPersonOverlay/WalkButtons")->activeSelf());

    Press("MuseumCanvas/FirstPersonOverlay/HideUiButton");
    EXPECT_TRUE(panel->isUIHidden);
    EXPECT_FALSE(Ui("MuseumCanvas/FirstPersonOverlay/WalkButtons")->activeSelf());
    EXPECT_TRUE(Ui("MuseumCanvas/FirstPersonOverlay/ExitFirstPersonButton")->activeSelf()) << "the way out stays";
    // The same button brings the others back, so it has to stay visible itself while they are
    // hidden.
    Press("MuseumCanvas/FirstPersonOverlay/HideUiButton");
    EXPECT_FALSE(panel->isUIHidden);
    EXPECT_TRUE(Ui("MuseumCanvas/FirstPersonOverlay/WalkButtons")->activeSelf());

    Press("MuseumCanvas/FirstPersonOverlay/HideUiButton");
    // Leaves with the buttons still hidden, the state that must not carry over into the next walk.
    Press("MuseumCanvas/FirstPersonOverlay/ExitFirstPersonButton");
    ASSERT_TRUE(RunUntil([] { return !Controller()->IsInFirstPersonMode(); }));
    EXPECT_FALSE(Ui("MuseumCanvas/FirstPersonOverlay/HideUiButton")->activeSelf());
    // A new walk starts with its buttons shown.
    Controller()->SetFirstPersonMode();
    ASSERT_TRUE(RunUntil([panel] { return panel->IsWalking(); }));
    EXPECT_FALSE(panel->isUIHidden);
    EXPECT_TRUE(Ui("MuseumCanvas/FirstPersonOverlay/WalkButtons")->activeSelf());
}
