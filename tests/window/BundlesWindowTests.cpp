/*
 * Plays the starter pack offer from start to finish: twelve revealed fossils are put into the
 * inventory, a pause and resume brings up the offer button, and mouse clicks open the modal and
 * take the pack. The outcome is read back from the modal service, the button and the save data.
 * Captions are compared in Spanish, and centre colours show that the controls are really painted.
 * Each stage relies on the one before it, so their order matters.
 */
#include "tests/shell/ShellTestSupport.h"
#include "support/WindowFixture.h"
#include "bundles/ui/BundleUi.h"
#include "collection/inventory/CollectableData.h"
#include "collection/inventory/InventoryService.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/window/Window.h"
#include "screens/ModalService.h"
#include "shell/GameScenes.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
// The game in the real window on SDL's dummy driver, 540x960 pixels for the 1080x1920 design, in Spanish.
class BundlesWindowTest : public testing_support::DummyWindowFixture<shelltest::ShellTest>
{
protected:
    BundlesWindowTest()
    {
        // Set in the constructor because GoogleTest runs it before SetUp, so the language is
        // already chosen when the fixture starts up.
        locale = {engine::SystemLanguage::Spanish, true, ','};
    }
    // Gives an empty string when the path or its text is missing, so a wrong path fails the
    // comparison instead of dereferencing null.
    std::string Label(engine::GameObject& root, const char* path)
    {
        auto* object = engine::ui::UiQuery::Find(root, path);
        auto* text = object ? object->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
        return text ? text->text() : "";
    }
};

TEST_F(BundlesWindowTest, TheStarterPackIsOfferedDrawnAndTakenWithTheMouse)
{
    ConsentAnsweredBefore(); // else the consent form waits for the player
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil(
        [] {
            return Cretavale::GameInitialization::Initialized().IsCompleted() &&
                   !Cretavale::SceneLoader::IsLoadingScene();
        },
        1500));
    auto* button = engine::ui::UiQuery::Find("MuseumCanvas/BundlesHud/BundlesButton");
    ASSERT_NE(button, nullptr);
    // The button exists but is hidden at first, which makes its later appearance proof that the
    // offer was found.
    ASSERT_FALSE(button->activeSelf());

    auto inventory = ServiceLocator::GameServices::GetService<Cretavale::Inventory::InventoryService>();
    for (int i = 0; i < 12; ++i)
    {
        // The row is built anew each time round because it is moved into the fossil. All twelve
        // belong to dinosaur 1 and differ by name, Bone0 to Bone11.
        Cretavale::Inventory::CollectedFossilsDao row;
        row.DinosaurId = 1;
        row.Fossil = "Bone" + std::to_string(i);
        auto fossil = Cretavale::Inventory::FossilData::Create(std::move(row), -1, inventory.get());
        fossil->UpdateStatus(Cretavale::Inventory::CollectableAnalysisState::REVEALED);
        inventory->AddCollectableToInventory(fossil);
    }
    // The player comes back to the game: the offer is found.
    Engine().SetPaused(true);
    // One frame runs while paused and another after resuming, so the game passes through both
    // states before the button is checked.
    Step();
    Engine().SetPaused(false);
    Step();
    ASSERT_TRUE(button->activeSelf());
    EXPECT_EQ(Label(*button, "Text"), "Pack inicial");
    auto* backdrop = engine::ui::UiQuery::Find("MuseumCanvas/Background");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_NE(CentreColour(*button), CentreColour(*backdrop)) << "the button is drawn";

    Click(*button);
    auto modals = ServiceLocator::GameServices::GetService<Cretavale::ModalService>();
    ASSERT_TRUE(RunUntil([&] { return modals->OpenModalAt("BundleModal") != nullptr; }, 60));
    Step();
    auto* modal = dynamic_cast<Cretavale::Bundles::BundleModal*>(modals->OpenModalAt("BundleModal"));
    // The cast gives null for a modal of another type, and the assertion stops the test before its
    // members are used.
    ASSERT_NE(modal, nullptr);
    auto& take = modal->purchaseButton->gameObject();
    EXPECT_EQ(Label(take, "Text"), "Lo quiero");
    EXPECT_EQ(Label(*modal->panel, "ScientistsRow/Caption"), "Científicos");
    EXPECT_NE(CentreColour(take), CentreColour(*modal->panel)) << "the take button is drawn on the card";
    Screenshot("starter-bundle.bmp");

    Click(take);
    Click(take);
    // These frames let the modal go away. From here on it is looked up by name again, as the
    // earlier pointer and the button reference may no longer be valid.
    for (int i = 0; i < 30; ++i)
        Step();
    EXPECT_EQ(modals->OpenModalAt("BundleModal"), nullptr);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(Cretavale::SaveManager::userInfoSaveData.HasNoAds());
}

} // namespace
