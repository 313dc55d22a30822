#include "MuseumTestSupport.h"
#include "collection/catalogue/MuseumHooks.h"
#include "collection/pedestals/MuseumEditMode.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "museum/scene/MuseumScene.h"
#include "screens/SceneLoader.h"

namespace
{
using namespace museumtest;

class MuseumSceneTest : public MuseumTest
{
protected:
    void Open()
    {
        Engine().Scenes().Register("MuseumTest",
                                   [](engine::Scene& scene)
                                   {
                                       auto* canvas = engine::ui::UiBuilder::CreateCanvasIn(scene, "MuseumCanvas");
                                       BuildMuseumWorld(scene, canvas->gameObject());
                                   });
        Engine().Scenes().LoadScene("MuseumTest");
        WaitForTheScene();
        grid = MuseumGrid::Instance();
    }
    // The scene's grid is there and everything it loads has arrived.
    void WaitForTheScene()
    {
        ASSERT_TRUE(Engine().RunUntil([] { return MuseumGrid::Instance() != nullptr; }, 10));
        for (auto& task : SceneLoader::LoadTasks())
            Await(task);
        Step();
    }
    static engine::ui::Button* Button(const char* path)
    {
        auto* object = engine::ui::UiQuery::Find(path);
        return object ? object->GetComponent<engine::ui::Button>() : nullptr;
    }
};

TEST_F(MuseumSceneTest, TheSceneOpensTheFirstRoomWithItsObjectsAndStandsForTheStashAndTheEditMode)
{
    Save({Entry("1", "Triceratops", 2, 2), Entry("2", "Bench_Oak", 8, 10)});
    Open();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->currentRoomId, "ROOM_1");
    EXPECT_TRUE(grid->Cell(11, 11)->isUnlocked);
    EXPECT_FALSE(grid->Cell(12, 0)->isUnlocked) << "the next rooms open with the expansions";
    EXPECT_EQ(grid->gridObjectsList.size(), 2u);

    // While the scene is loaded, a dinosaur the lab unlocks goes into its stash.
    auto stash = GameServices::GetService<Catalogue::IMuseumInventory>();
    ASSERT_NE(stash, nullptr);
    stash->AddToInventory("Oviraptor");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MuseumInventoryManager::AlertKey), 1);

    auto editMode = GameServices::GetService<Pedestals::IMuseumEditMode>();
    ASSERT_NE(editMode, nullptr);
    std::vector<bool> toggles;
    auto subscription = editMode->OnMuseumEditModeToggled().Subscribe([&](bool on) { toggles.push_back(on); });

    // The edit button, then a tap on the pedestal: the selection's buttons come.
    Button("MuseumCanvas/EditButton")->onClick.Invoke();
    EXPECT_TRUE(editMode->InCustomizationMode());
    EXPECT_FALSE(engine::ui::UiQuery::Find("MuseumCanvas/SelectionBar")->activeSelf());
    grid->FindObject("1")->OnTouchObject();
    EXPECT_TRUE(engine::ui::UiQuery::Find("MuseumCanvas/SelectionBar")->activeSelf());
    EXPECT_TRUE(Button("MuseumCanvas/SelectionBar/StashButton")->interactable());
    Button("MuseumCanvas/SelectionBar/RotateButton")->onClick.Invoke();
    EXPECT_EQ(grid->selectedObject->GetRotation(), 90);
    // Leaving edit mode puts the selection down where it fits.
    Button("MuseumCanvas/EditButton")->onClick.Invoke();
    EXPECT_FALSE(grid->hasObjectSelected);
    EXPECT_FALSE(editMode->InCustomizationMode());
    EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
    EXPECT_EQ(GridFile().museumObjectsList->back().rotation, 90);

    // Gone with the scene.
    Engine().Scenes().LoadScene("MuseumTest");
    Step();
    Step();
    EXPECT_NE(GameServices::GetService<Catalogue::IMuseumInventory>(), stash);
    // The new scene's objects finish loading before the run ends: a run torn down while the objects' looks are
    // still on their way leaves their loads unfinished.
    WaitForTheScene();
}

} // namespace
