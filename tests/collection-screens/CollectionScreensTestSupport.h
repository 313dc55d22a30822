/*
 * Gives the collection screen tests a running game and the means to change and drive it. Set-up
 * starts the game, keeps the services the tests work with and registers a fake tutorial. A test
 * then adds fossils or collection items to the inventory, rebuilds the Museum so its screens read
 * them, and presses widgets found by path. Each press that finds its widget also steps the game
 * once, so the test sees the state after that step.
 */
#pragma once

#include "collection-screens/CollectionsMenu.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/CollectableData.h"
#include "collection/inventory/InventoryService.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "framework/GameServices.h"
#include "screens/ModalService.h"
#include "screens/SceneLoader.h"
#include "shell/GameScenes.h"
#include "support/FakeTutorial.h"
#include "tests/shell/ShellTestSupport.h"
#include "tutorial-gate/ITutorialService.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace screenstest
{

using Cretavale::Inventory::FossilRarity;
using engine::ui::PlayerTouch;
using engine::ui::UiQuery;
using ServiceLocator::GameServices;

// Prefix for paths given to Find and Press; OpenMenu, for one, appends "/CollectionsButton".
inline constexpr const char* MuseumScreen = "MuseumCanvas/MuseumShell/Screens/MuseumScreen";

// The whole game started headless to the Museum, its player past the tutorial's first dinosaur.
class CollectionScreensTest : public shelltest::ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The consent has to be answered before the game starts, and the services are looked up
        // only once the start has finished.
        ConsentAnsweredBefore();
        Cretavale::StartGame(Engine());
        // A failed assertion here ends the set-up, and the test body is then not run, so tests
        // need not check the services for null.
        ASSERT_TRUE(RunUntil(StartFinished));
        inventory = GameServices::GetService<Cretavale::Inventory::InventoryService>();
        credits = GameServices::GetService<Cretavale::CreditsService>();
        modals = GameServices::GetService<Cretavale::ModalService>();
        ASSERT_TRUE(inventory && credits && modals);
        tutorial->firstDinoDone = true;
        // The locator and the fixture share this object, so a test can still change the tutorial's
        // answers through `tutorial`.
        GameServices::RegisterService<Cretavale::ITutorialService>(tutorial);
    }

    // Revealed fossils of a dinosaur of the shipped catalogue, which is then unlocked.
    void Reveal(int32_t dinoId, std::vector<std::pair<std::string, FossilRarity>> bones,
                Cretavale::Inventory::CollectableAnalysisState state =
                    Cretavale::Inventory::CollectableAnalysisState::REVEALED)
    {
        // The names in each row come from the catalogue entry, so they agree with the id. An
        // unknown id fails the test and adds nothing.
        auto dino = Cretavale::Catalogue::DinossaurFossilManager::Instance()->GetDino(dinoId);
        ASSERT_NE(dino, nullptr);
        for (auto& [bone, rarity] : bones)
        {
            Cretavale::Inventory::CollectedFossilsDao row;
            row.Dinosaur = dino->dinossaurName;
            row.DinosaurId = dinoId;
            row.NameLocaleKey = dino->nameString;
            row.Fossil = bone;
            row.Rarity = rarity;
            row.AnalysisState = state;
            row.BoxId = 1;
            inventory->AddCollectableToInventory(Cretavale::Inventory::FossilData::Create(std::move(row), -1,
                                                                                         inventory.get()));
        }
        // Rows in another state are added without unlocking the dinosaur. With an empty bone list
        // and the default state, the unlock is still attempted.
        if (state == Cretavale::Inventory::CollectableAnalysisState::REVEALED)
            inventory->TryMarkDinoAsUnlocked(dinoId);
    }
    // Returns the same record that was handed to the inventory, so a test can go on working with
    // it.
    std::shared_ptr<Cretavale::Inventory::CollectionItemData>
    RevealItem(const std::string& collection, const std::string& item)
    {
        Cretavale::Inventory::CollectedCollectionItemsDao row;
        row.CollectionId = collection;
        row.ItemId = item;
        row.AnalysisState = Cretavale::Inventory::CollectableAnalysisState::REVEALED;
        row.BoxId = 1;
        auto record = Cretavale::Inventory::CollectionItemData::Create(std::move(row), -1, inventory.get());
        inventory->AddCollectableToInventory(record);
        return record;
    }
    // The Museum built again, so its screens read what the test changed.
    void ReloadMuseum()
    {
        Cretavale::SceneLoader::LoadScene("Museum");
        ASSERT_TRUE(RunUntil([] { return !Cretavale::SceneLoader::IsLoadingScene(); }));
        Step();
    }
    static engine::GameObject* Find(const std::string& path) { return UiQuery::Find(path); }
    // Presses the widget at the path as a player would; false when it is missing or does not act.
    bool Press(const std::string& path)
    {
        auto* widget = Find(path);
        if (!widget)
            return false;
        // The result is kept before the step, and the widget is not touched after it, since a
        // press may close or rebuild the screen it belongs to.
        const bool acted = PlayerTouch::Press(*widget);
        Step();
        return acted;
    }
    bool Press(engine::GameObject& widget)
    {
        const bool acted = PlayerTouch::Press(widget);
        Step();
        return acted;
    }
    // The path is looked up under `root`, which suits widgets inside a modal already in hand.
    bool Press(engine::GameObject& root, const std::string& path)
    {
        auto* widget = UiQuery::Find(root, path);
        if (!widget)
            return false;
        const bool acted = PlayerTouch::Press(*widget);
        Step();
        return acted;
    }
    // Null when the button is missing or does not act, when the panel has not opened by the time
    // the wait ends, or when the open modal is of another type.
    Cretavale::CollectionScreens::CollectionsMenuModal* OpenMenu()
    {
        if (!Press(std::string(MuseumScreen) + "/CollectionsButton"))
            return nullptr;
        RunUntil([this] { return modals->OpenModalAt("CollectionsPanel") != nullptr; });
        Step();
        // Looked up again after the extra step instead of being kept from the wait.
        return dynamic_cast<Cretavale::CollectionScreens::CollectionsMenuModal*>(modals->OpenModalAt("CollectionsPanel"));
    }
    void Hold(const std::string& currency, double value) { credits->GetQlCredits()->SetCredits(currency, value, "Debug"); }

    std::shared_ptr<Cretavale::Inventory::InventoryService> inventory;
    std::shared_ptr<Cretavale::CreditsService> credits;
    std::shared_ptr<Cretavale::ModalService> modals;
    std::shared_ptr<testing_support::FakeTutorial> tutorial = std::make_shared<testing_support::FakeTutorial>(true);
};

} // namespace screenstest
