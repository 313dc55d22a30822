// A tap on a dinosaur standing in the museum opens the collection's information panel for it.
#include "CollectionScreensTestSupport.h"
#include "collection-screens/CosmeticsScreens.h"
#include "engine/ui/widgets/Button.h"
#include "legacy-save/SaveManager.h"
#include "museum/grid/MuseumGrid.h"
#include "museum/grid/MuseumGridObject.h"
#include "museum/rooms/MuseumRoomController.h"
#include "museum/scene/MuseumController.h"

#include <gtest/gtest.h>

namespace
{

using namespace screenstest;
using Cretavale::CollectionScreens::DinossaurInformationPanel;
namespace Museum = Cretavale::Museum;

// The base fixture has already brought the museum up once; this one rewrites the grid record and
// loads the scene again, so both tests tap objects that the museum built from its save.
class MuseumDinoTapTest : public CollectionScreensTest
{
protected:
    // The museum again with a Velociraptor and a planter on the first room's floor.
    void SetUp() override
    {
        CollectionScreensTest::SetUp();
        // The first load has to finish before its record is replaced. Rooms() can still be null
        // while it runs, hence the check before IsSetUp.
        ASSERT_TRUE(RunUntil([] { return Rooms() && Rooms()->IsSetUp(); }));
        inventory->TryMarkDinoAsUnlocked(
            Cretavale::Catalogue::DinossaurFossilManager::Instance()->GetDino("Velociraptor")->id);
        const std::string room = "ROOM_1"; // the first room, open from the start
        auto& record = Cretavale::SaveManager::museumGridSaveData;
        // The record is filled before LoadScene, because the reload turns its rows into grid
        // objects.
        record.CreateNewSave();
        record.AddObject("Velociraptor", "21", 2, 2, 0, room, false);
        record.AddObject("Fern_Planter", "22", 6, 6, 0, room, true);
        Cretavale::SceneLoader::LoadScene("Museum");
        ASSERT_TRUE(
            RunUntil([] { return !Cretavale::SceneLoader::IsLoadingScene() && Rooms() && Rooms()->IsSetUp(); }));
        RunFrames(2);
    }
    static Museum::MuseumRoomController* Rooms() { return Museum::MuseumRoomController::Instance(); }
    // The first match wins, and null means nothing of that type stands on the grid.
    static Museum::MuseumGridObject* Placed(const std::string& objectId)
    {
        for (auto* object : Museum::MuseumGrid::Instance()->gridObjectsList)
            if (object->GetItemTypeId() == objectId)
                return object;
        return nullptr;
    }
    // Null when no modal is open at the address and also when the one there has another type.
    DinossaurInformationPanel* Panel() const
    {
        return dynamic_cast<DinossaurInformationPanel*>(modals->OpenModalAt(DinossaurInformationPanel::Address));
    }
};

TEST_F(MuseumDinoTapTest, TappingAPlacedDinosaurOpensItsInformationPanel)
{
    auto* raptor = Placed("Velociraptor");
    ASSERT_NE(raptor, nullptr);
    raptor->OnTouchObject();
    ASSERT_TRUE(RunUntil([this] { return Panel() != nullptr; }, 120)) << "the panel opens";
    EXPECT_EQ(Panel()->DinoId(), Cretavale::Catalogue::DinossaurFossilManager::Instance()->GetDino("Velociraptor")->id);
    bool hasBuyButton = false;
    for (auto* button : Panel()->gameObject().GetComponentsInChildren<engine::ui::Button>(true))
        hasBuyButton = hasBuyButton || button->gameObject().name() == "BuyButton";
    EXPECT_TRUE(hasBuyButton) << "the collection's own panel";
}

TEST_F(MuseumDinoTapTest, InEditModeOrOnADecorationATapOpensNoPanel)
{
    auto* planter = Placed("Fern_Planter");
    ASSERT_NE(planter, nullptr);
    planter->OnTouchObject();
    // A panel can take some frames to open, so a check straight after the tap could pass with one
    // still on its way.
    RunFrames(30);
    EXPECT_EQ(Panel(), nullptr) << "a decoration has no details";

    Museum::MuseumController::Instance()->SetCustomizationMode(true);
    auto* raptor = Placed("Velociraptor");
    raptor->OnTouchObject();
    RunFrames(30);
    EXPECT_EQ(Panel(), nullptr) << "edit mode picks the dinosaur up instead";
    // A tap that did nothing would also leave the panel closed; the selection proves that the tap
    // was handled.
    EXPECT_TRUE(raptor->isSelected);
}

} // namespace
