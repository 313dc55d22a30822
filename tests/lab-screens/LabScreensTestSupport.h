/*
 * Starts the real game for each test and gives it the lab, box, inventory and credits services
 * once the start has finished. The builders make finds and register each one with the lab under
 * its box, so a test can set up a lab without playing a dig. OpenLab and Press then work the
 * screens through presses on objects found by path. RunReveal and RunFor move game time in small
 * steps until a condition holds, so waits are measured in game time and have an upper limit.
 */
#pragma once

#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/CollectableDaos.h"
#include "collection/inventory/CollectableData.h"
#include "collection/inventory/InventoryService.h"
#include "economy/game-credits/CreditsNames.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "framework/GameServices.h"
#include "lab-screens/BoxReveal.h"
#include "lab-screens/LabPanel.h"
#include "lab/LabBoxService.h"
#include "lab/LabBoxes.h"
#include "lab/LabService.h"
#include "services/analytics/IAnalytics.h"
#include "shell/GameScenes.h"
#include "support/FakeTutorial.h"
#include "support/RecordingAnalytics.h"
#include "tests/shell/ShellTestSupport.h"
#include "tutorial-gate/ITutorialService.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace labscreenstest
{

using Cretavale::Inventory::FossilRarity;
using ServiceLocator::GameServices;
namespace Lab = Cretavale::Lab;
namespace LabScreens = Cretavale::LabScreens;

// The whole game started headless on the manual clocks, standing in the Museum; boxes are put into the lab as a
// dig puts them there. The tutorial is past its guided onboarding and first dinosaur (prices apply) unless a test
// registers another, and analytics are recorded.
class LabScreensTest : public shelltest::ShellTest
{
protected:
    static constexpr int32_t Allosaurus = 2; // five bones: Skull, Spine, Tail, Forelimbs, Hindlimbs
    static constexpr const char* LabScreenPath = "MuseumCanvas/MuseumShell/Screens/LabScreen";

    void SetUp() override
    {
        ShellTest::SetUp();
        ConsentAnsweredBefore();
        Cretavale::StartGame(Engine());
        // The services below are looked up after the start has finished, since the start is what
        // provides them.
        ASSERT_TRUE(RunUntil(StartFinished, 1500));
        lab = GameServices::GetService<Lab::LabService>();
        boxes = GameServices::GetService<Lab::LabBoxService>();
        inventory = GameServices::GetService<Cretavale::Inventory::InventoryService>();
        credits = GameServices::GetService<Cretavale::CreditsService>();
        // A fatal failure in SetUp makes gtest skip the test body, so tests use these four
        // pointers without checking them.
        ASSERT_TRUE(lab && boxes && inventory && credits);
        tutorial->firstDinoDone = true;
        // The fakes are registered after the start, so nothing registered during the start can
        // come later and take their place.
        GameServices::RegisterService<Cretavale::ITutorialService>(tutorial);
        GameServices::RegisterService<QuillGames::IAnalytics>(analytics);
    }

    // Makes a fossil that is in neither the lab nor the inventory yet; the caller decides where it
    // goes. The dinosaur must be in the catalogue, because its config is used unchecked, but the
    // bone name is taken as given, so a test can pass one the dinosaur does not have.
    std::shared_ptr<Cretavale::Inventory::FossilData> NewFossil(int32_t dinoId, std::string bone, FossilRarity rarity)
    {
        auto manager = GameServices::GetService<Cretavale::Catalogue::DinossaurFossilManager>();
        auto config = manager->GetDino(dinoId);
        Cretavale::Inventory::CollectedFossilsDao row;
        row.Dinosaur = config->dinossaurName;
        row.DinosaurId = dinoId;
        row.NameLocaleKey = config->nameString;
        row.Fossil = std::move(bone);
        row.Rarity = rarity;
        return Cretavale::Inventory::FossilData::Create(std::move(row), -1, inventory.get());
    }
    // A revealed fossil owned already (the dinosaur unlocked).
    void Own(int32_t dinoId, std::string bone, FossilRarity rarity)
    {
        auto fossil = NewFossil(dinoId, std::move(bone), rarity);
        // The status is set before the fossil is added, so it enters the inventory as revealed and
        // not as a find waiting in the lab.
        fossil->UpdateStatus(Cretavale::Inventory::CollectableAnalysisState::REVEALED);
        inventory->AddCollectableToInventory(fossil);
        inventory->TryMarkDinoAsUnlocked(dinoId);
    }
    // Each pair becomes a fossil of its own, so the same bone may be listed twice to get a
    // repeated find. The same object goes to the box and then to the lab, so both see its later
    // changes.
    std::shared_ptr<Lab::LabBoxFossil> FossilBox(int32_t dinoId, std::vector<std::pair<std::string, FossilRarity>> bones,
                                                 int32_t duration = 60)
    {
        auto box = Lab::LabBoxFossil::Create(*boxes, dinoId, 0, duration);
        for (auto& [bone, rarity] : bones)
        {
            auto fossil = NewFossil(dinoId, bone, rarity);
            box->AddCollectable(fossil);
            lab->AddCollectableToLab(fossil);
        }
        return box;
    }
    // The box itself is made without a dinosaur; each amber carries the id in its row. With 0
    // pieces the box comes back empty.
    std::shared_ptr<Lab::LabBoxAmber> AmberBox(int32_t dinoId, int pieces, int32_t duration = 60)
    {
        auto box = Lab::LabBoxAmber::Create(*boxes, 0, duration);
        for (int i = 0; i < pieces; ++i)
        {
            Cretavale::Inventory::CollectedAmbersDao row;
            row.DinosaurId = dinoId;
            auto amber = Cretavale::Inventory::AmberData::Create(std::move(row), -1, inventory.get());
            box->AddCollectable(amber);
            lab->AddCollectableToLab(amber);
        }
        return box;
    }
    std::shared_ptr<Lab::LabBoxCollectionItem> ItemBox(std::string collection, std::string item, int32_t duration = 60)
    {
        Cretavale::Inventory::CollectedCollectionItemsDao row;
        row.CollectionId = std::move(collection);
        row.ItemId = std::move(item);
        auto find = Cretavale::Inventory::CollectionItemData::Create(std::move(row), -1, inventory.get());
        // The find has to exist before the box, because an item box is created around its one
        // item. That is why no AddCollectable follows here, unlike in the other two builders.
        auto box = Lab::LabBoxCollectionItem::Create(*boxes, find, 0, duration);
        lab->AddCollectableToLab(find);
        return box;
    }

    // The lab tab pressed as the player presses it (from the museum's tab, so the lab shows anew).
    LabScreens::LabPanel* OpenLab()
    {
        if (auto* museum = engine::ui::UiQuery::Find("MuseumCanvas/MuseumShell/NavigationBar/MuseumTab"))
            engine::ui::PlayerTouch::Press(*museum);
        auto* tab = engine::ui::UiQuery::Find("MuseumCanvas/MuseumShell/NavigationBar/LabTab");
        EXPECT_NE(tab, nullptr);
        // EXPECT_NE reports a missing tab but lets the function run on, so null is tested again
        // before the press.
        if (!tab || !engine::ui::PlayerTouch::Press(*tab))
            return nullptr;
        // The press needs a step to take effect before the screen is looked up. A screen that is
        // missing or still inactive gives null, which the caller has to check.
        Step();
        auto* screen = engine::ui::UiQuery::Find(LabScreenPath);
        return screen && screen->activeInHierarchy() ? screen->GetComponent<LabScreens::LabPanel>() : nullptr;
    }
    static bool Press(engine::GameObject* root, const std::string& path)
    {
        auto* target = root ? engine::ui::UiQuery::Find(*root, path) : nullptr;
        return target && engine::ui::PlayerTouch::Press(*target);
    }
    // Asked anew on each call and not kept in a field, as the controller lives in a scene that a
    // test may destroy.
    static LabScreens::CollectableRevealController* Controller()
    {
        return LabScreens::CollectableRevealController::Instance();
    }
    // Game time in steps of 0.05 s until the reveal has ended (or `seconds` of game time passed).
    bool RunReveal(double seconds = 120)
    {
        // The state is read before each step, so a reveal that is already over costs no time. Call
        // this after the reveal has begun: an idle controller counts as ended at once. A missing
        // controller counts as not ended, so the loop then runs out and the result is false.
        for (double t = 0; t < seconds; t += 0.05)
        {
            if (Controller() && !Controller()->IsRevealing())
                return true;
            Step(0.05);
        }
        return Controller() && !Controller()->IsRevealing();
    }
    // Game time in steps of 0.05 s until `done` holds.
    bool RunFor(const std::function<bool()>& done, double seconds = 60)
    {
        for (double t = 0; t < seconds; t += 0.05)
        {
            if (done())
                return true;
            Step(0.05);
        }
        // One more look after the last step, so a condition that comes true in that step still
        // counts. `done` is called once per step and should have no side effects.
        return done();
    }
    // Moves the clock alone; no game step is run here, so follow it with Step when the screens
    // have to react.
    void Advance(std::chrono::seconds by) { clock_->Advance(by); }

    std::shared_ptr<Lab::LabService> lab;
    std::shared_ptr<Lab::LabBoxService> boxes;
    std::shared_ptr<Cretavale::Inventory::InventoryService> inventory;
    std::shared_ptr<Cretavale::CreditsService> credits;
    // The test and the service registry share this object, so a test can change its flags while
    // the game runs.
    std::shared_ptr<testing_support::FakeTutorial> tutorial = std::make_shared<testing_support::FakeTutorial>(true);
    std::shared_ptr<testing_support::RecordingAnalytics> analytics = std::make_shared<testing_support::RecordingAnalytics>();
};

} // namespace labscreenstest
