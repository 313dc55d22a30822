/*
 * Follows the finds of a dig from their content to the inventory record: parsing and merging the
 * content, binding a shape to its host, the quality roll, the uncovering and the record it makes.
 * The fixture puts a scripted random source behind the engine's shared one, so a test writes the
 * draws it wants into values or picks and then calls the real code. The tutorial fake is shared
 * with the service locator, and its finished flag decides whether fossils are rolled at all. Tests
 * that create records call StartInventory first, which opens a database that TearDown has to close
 * in order.
 */
#include "DigsiteTestSupport.h"
#include "balance/ContentNames.h"
#include "collection/catalogue/DinossaurConfig.h"
#include "collection/catalogue/DinossaurFossilManager.h"
#include "collection/inventory/InventoryService.h"
#include "collection/quality/FossilQualityService.h"
#include "database/DatabaseProvider.h"
#include "database/SQLDatabase.h"
#include "digsite/collectables/DiggingCollectableConfig.h"
#include "digsite/collectables/DiggingCollectableController.h"
#include "digsite/expedition/visit/BlockTemplates.h"
#include "digsite/generation/DigContentTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "framework/GameServices.h"
#include "support/FakeTutorial.h"
#include "support/TestServices.h"
#include "tutorial-gate/ITutorialService.h"

#include <chrono>
#include <thread>

namespace digsitetest
{
namespace
{

using namespace Cretavale::Digsite::Collectables;
using Cretavale::Inventory::FossilRarity;
using engine::GameObject;
using engine::LogLevel;
using engine::ScopedLogCapture;
using ServiceLocator::GameServices;

class CollectablesTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Cretavale::GameBalanceManager::Reset();
        GameServices::RegisterService<Cretavale::ITutorialService>(tutorial);
        random = std::make_shared<ScriptedRandom>(3);
        // The code under test draws from the engine's shared random, so replacing it here is what
        // lets a test choose the outcome. The member keeps a handle to the same object for setting
        // values and picks.
        engine::Random::SetShared(random);
        // Host instantiates prefabs by template, so the templates have to be registered before a
        // test builds a find.
        RegisterDigContentTemplates(DigContent::Shipped());
    }
    void TearDown() override
    {
        // Null unless the test called StartInventory. The order matters: a last statement is
        // awaited while the database is still there, then the services are cleared, among them the
        // inventory created over the provider, and the provider goes last.
        if (provider_)
        {
            if (auto database = provider_->CachedDatabase())
                Await(database->Execute("SELECT 1"));
            GameServices::Clear();
            provider_.reset();
        }
        // The shared random outlives the fixture, so it is taken out again; otherwise a later test
        // would draw from this test's script.
        engine::Random::SetShared(nullptr);
        ServicesTest::TearDown();
    }

    std::shared_ptr<Cretavale::Catalogue::DinossaurConfig> Dino(int32_t id, std::string name)
    {
        auto dino = std::make_shared<Cretavale::Catalogue::DinossaurConfig>();
        dino->id = id;
        dino->dinossaurName = std::move(name);
        // Built from the member, because the name parameter has just been moved from.
        dino->nameString = "DinoName_" + dino->dinossaurName;
        return dino;
    }
    // The inventory over a database in the test's folder, registered as the start does: it numbers new finds.
    void StartInventory()
    {
        provider_ = std::make_shared<QuillGames::Database::DatabaseProvider>(
            "GamePersistence", (DataDir() / "GamePersistence.db").string(),
            QuillGames::Database::DataMigrationOptions::Ignore, false, QuillGames::Database::DataMigrationSettings{});
        // The inventory is created over the provider, so the provider's start has to be complete
        // first.
        ASSERT_TRUE(Await(provider_->Initialized()));
        GameServices::RegisterService(Await(Cretavale::Inventory::InventoryService::Create(provider_)));
    }
    template <class T> T Await(const engine::Task<T>& task)
    {
        // Turns the engine from the test's thread until the task ends, and sleeps between turns so
        // that work on other threads can go on. The bound is 200000 turns of 50 microseconds, so
        // at least 10 seconds of sleep before it gives up.
        for (int i = 0; i < 200000 && !task.IsCompleted(); ++i)
        {
            Step();
            // Checked again after the step, so a task that ended in it is not followed by a
            // needless sleep.
            if (!task.IsCompleted())
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        // An ASSERT cannot be used here, since it returns without a value and this function
        // returns T.
        EXPECT_TRUE(task.IsCompleted()) << "the task did not end";
        return task.Result();
    }
    void UseCatalogue()
    {
        // The ids matter to the amber test: its picks choose between these two names, and the
        // records are told apart by ids 1 and 2.
        Cretavale::Catalogue::DinossaurFossilManager::Instance()->Initialize(
            nullptr, {Dino(1, "Stegosaurus"), Dino(2, "Allosaurus")});
    }

    // A find's host bound to a shape of the shipped content, placed at a cell of a layer.
    DiggingCollectableController* Host(const std::string& shape, engine::Vector3 at, int layer)
    {
        GameObject* host = engine::Prefabs::Instantiate(DigTemplates::Collectable, nullptr);
        GameObject* instance = engine::Prefabs::Instantiate(DigTemplates::Shape(shape), nullptr);
        auto* controller = host->GetComponent<DiggingCollectableController>();
        // The shape is bound before the host is placed. The instance then hangs below the host, so
        // destroying the host is enough to remove both.
        controller->SetConfig(instance);
        controller->SetPosition(at, layer);
        return controller;
    }

    // The service locator holds this same object, so changing finished in a test changes what the
    // code under test sees.
    std::shared_ptr<testing_support::FakeTutorial> tutorial = std::make_shared<testing_support::FakeTutorial>(true);
    std::shared_ptr<ScriptedRandom> random;
    std::shared_ptr<QuillGames::Database::DatabaseProvider> provider_;
};

TEST_F(CollectablesTest, TheQualityRollMapsEveryDrawToAnIntervalWithWeight)
{
    // The chances are weights in the order POOR, AVERAGE, SUPERB. The four dinosaurs stand for a
    // normal table, one with empty intervals at the front, one that is too short and one without
    // weight.
    Cretavale::Quality::FossilQualityConfig config;
    config.FossilQualityConfigDict[1].BaseQualityChances = {70, 25, 5};
    config.FossilQualityConfigDict[2].BaseQualityChances = {0, 0, 100};
    config.FossilQualityConfigDict[3].BaseQualityChances = {60, 40}; // fewer than three
    config.FossilQualityConfigDict[4].BaseQualityChances = {0, 0, 0};
    GameServices::RegisterService(std::make_shared<Cretavale::Quality::FossilQualityService>(config));
    struct Case
    {
        int32_t dino;
        float draw; // r = draw x total
        FossilRarity expected;
    };
    // A draw on an edge belongs to the next interval. With 70, 25 and 5 the total is 100: 0.69
    // gives 69, below 70, so POOR; 0.70 gives 70, so AVERAGE; 0.95 gives 95, so SUPERB. A draw of
    // 1.0 lies past the last edge and still ends in the last interval with weight: SUPERB for
    // dinosaur 1, AVERAGE for dinosaur 3. No weight at all gives POOR.
    const std::vector<Case> cases = {
        {1, 0.0f, FossilRarity::POOR},     {1, 0.69f, FossilRarity::POOR},   {1, 0.70f, FossilRarity::AVERAGE},
        {1, 0.94f, FossilRarity::AVERAGE}, {1, 0.95f, FossilRarity::SUPERB}, {1, 1.0f, FossilRarity::SUPERB},
        {2, 0.0f, FossilRarity::SUPERB},   {2, 1.0f, FossilRarity::SUPERB},  {3, 0.5f, FossilRarity::POOR},
        {3, 1.0f, FossilRarity::AVERAGE},  {4, 0.5f, FossilRarity::POOR},    {4, 1.0f, FossilRarity::POOR},
    };
    GameObject* object = GameObject::Create("Fossil");
    auto* fossil = object->AddComponent<DiggingFossilConfig>();
    for (const Case& c : cases)
    {
        fossil->dinoId = c.dino;
        // Replaced as a whole for each case, so a draw left unused by one case cannot slip into
        // the next.
        random->values = {c.draw};
        auto dino = Dino(c.dino, "Dino" + std::to_string(c.dino));
        EXPECT_EQ(fossil->ChooseFossilRarity(*dino), static_cast<int>(c.expected))
            << "dinosaur " << c.dino << ", draw " << c.draw;
    }
}

TEST_F(CollectablesTest, TheOnboardingAndTheQaSwitchDecideWithoutADraw)
{
    Cretavale::Quality::FossilQualityConfig config;
    // With all the weight on AVERAGE, each path has its own result: POOR comes from the
    // onboarding, SUPERB from the switch and AVERAGE from the roll.
    config.FossilQualityConfigDict[1].BaseQualityChances = {0, 100, 0};
    GameServices::RegisterService(std::make_shared<Cretavale::Quality::FossilQualityService>(config));
    GameObject* object = GameObject::Create("Fossil");
    auto* fossil = object->AddComponent<DiggingFossilConfig>();
    fossil->dinoId = 1;
    auto dino = Dino(1, "Stegosaurus");

    tutorial->finished = false;
    // One value is enough as a witness: if either shortcut drew, the list would no longer hold it
    // at the size check below.
    random->values = {0.5f};
    EXPECT_EQ(fossil->ChooseFossilRarity(*dino), static_cast<int>(FossilRarity::POOR));
#if CRETAVALE_DEV_BUILD
    DiggingFossilConfig::onlySuperbFossils = true;
    // Both shortcuts apply here, and the unfinished tutorial wins over the switch.
    EXPECT_EQ(fossil->ChooseFossilRarity(*dino), static_cast<int>(FossilRarity::POOR)) << "onboarding first";
    tutorial->finished = true;
    {
        ScopedLogCapture qaLog;
        EXPECT_EQ(fossil->ChooseFossilRarity(*dino), static_cast<int>(FossilRarity::SUPERB));
        // The roll writes this line, so its absence shows that the switch returned before the
        // roll.
        EXPECT_FALSE(qaLog.Contains("CreateFossil for"));
    }
    // The switch is static and would otherwise stay on for later tests.
    DiggingFossilConfig::onlySuperbFossils = false;
#endif
    EXPECT_EQ(random->values.size(), 1u) << "no draw was taken";
    tutorial->finished = true;
    ScopedLogCapture log;
    // Now the value left over is drawn: 0.5 of a total of 100 is 50, past the empty POOR interval
    // and inside AVERAGE.
    EXPECT_EQ(fossil->ChooseFossilRarity(*dino), static_cast<int>(FossilRarity::AVERAGE));
    EXPECT_TRUE(log.Contains("CreateFossil for Stegosaurus using these qualityChances: *:0%, **:100%, ***:0%"));
}

TEST_F(CollectablesTest, EachKindMakesItsRecordAtUncovering)
{
    // Has to come before the first CreateCollectable, since the inventory numbers the new finds.
    StartInventory();
    UseCatalogue();
    auto amber = std::make_shared<FakeAmberSource>();
    amber->revealed = {"Stegosaurus", "Allosaurus"};
    GameServices::RegisterService<IDigsiteAmberSource>(amber);
    auto collections = std::make_shared<FakeCollectionSource>();
    GameServices::RegisterService<IDigsiteCollectionSource>(collections);
    tutorial->finished = false; // every fossil POOR, no quality service needed

    GameObject* object = GameObject::Create("Finds");
    auto* fossil = object->AddComponent<DiggingFossilConfig>();
    Cretavale::Expedition::DigsiteFossilConfig bone;
    bone.DinoId = 1;
    bone.name = "Skull";
    fossil->Init(bone);
    // The argument is the digsite's index, as the messages at the end of the test show. The cast
    // gives null for a record of another kind, which the assert then catches.
    auto fossilRecord = std::dynamic_pointer_cast<Cretavale::Inventory::FossilData>(fossil->CreateCollectable(0));
    ASSERT_TRUE(fossilRecord);
    EXPECT_EQ(fossilRecord->dao().Dinosaur, "Stegosaurus");
    EXPECT_EQ(fossilRecord->dao().DinosaurId, 1);
    EXPECT_EQ(fossilRecord->dao().NameLocaleKey, "DinoName_Stegosaurus");
    EXPECT_EQ(fossilRecord->dao().Fossil, "Skull");
    EXPECT_EQ(fossilRecord->dao().Rarity, FossilRarity::POOR);
    EXPECT_EQ(fossilRecord->dao().AnalysisState, Cretavale::Inventory::CollectableAnalysisState::WAITING);
    EXPECT_GT(fossilRecord->dao().TimeFoundTicks, 0);

    // Two ambers of one visit draw their dinosaurs each.
    auto* amberConfig = object->AddComponent<DiggingAmberConfig>();
    // Picks are positions in the revealed list: 1 is Allosaurus with id 2, then 0 is Stegosaurus
    // with id 1. Had the first choice been kept, the second record would also hold 2.
    random->picks = {1, 0};
    auto first = std::dynamic_pointer_cast<Cretavale::Inventory::AmberData>(amberConfig->CreateCollectable(0));
    auto second = std::dynamic_pointer_cast<Cretavale::Inventory::AmberData>(amberConfig->CreateCollectable(0));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->dao().DinosaurId, 2);
    EXPECT_EQ(second->dao().DinosaurId, 1);
    // The config remembers the latest draw, while the first record keeps its own id 2.
    EXPECT_EQ(amberConfig->dinossaur->id, 1);

    auto* itemConfig = object->AddComponent<DiggingCollectionItemConfig>();
    auto item = std::dynamic_pointer_cast<Cretavale::Inventory::CollectionItemData>(itemConfig->CreateCollectable(0));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->dao().ItemId, "Ammonite");
    EXPECT_EQ(item->dao().CollectionId, "TraceFossils");
    EXPECT_FALSE(item->dao().WasViewed);

    // The two kinds fail in different ways: without an eligible item the result is null with a
    // warning, while an amber without revealed dinosaurs throws. A caller has to deal with both.
    collections->eligible = false;
    ScopedLogCapture log;
    EXPECT_EQ(itemConfig->CreateCollectable(0), nullptr);
    EXPECT_TRUE(log.Contains("No collection item is eligible in digsite 0", LogLevel::Warning));

    amber->revealed.clear();
    try
    {
        // Digsite 3 instead of 0, so the message shows that it names the index passed in.
        amberConfig->CreateCollectable(3);
        ADD_FAILURE() << "an amber without revealed dinosaurs";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Could not choose dino for Amber! There are no revealed dinos in digsite 3");
    }
}

TEST_F(CollectablesTest, EveryShapeMarksTheCellsOfItsContentAndBindsWithItsCollidersOff)
{
    for (const ShapeContent& shape : DigContent::Shipped()->shapes)
    {
        SCOPED_TRACE(shape.id);
        // The cell's centre is at height 0.5, so the pivot a quarter lower is expected at 0.25,
        // with x and z unchanged.
        DiggingCollectableController* host = Host(shape.id, {1, 0.5f, 2}, 1);
        auto* config = host->CollectableConfig();
        ASSERT_TRUE(config);
        EXPECT_EQ(config->Kind(), shape.kind);
        EXPECT_EQ(config->GetCollectableCoordinates(), shape.cells);
        EXPECT_EQ(host->CollectableInstance()->parent(), &host->gameObject());
        // The pivot on the cell's centre, a quarter lower.
        const engine::Vector3 pivot = host->PivotTransform()->transform().position();
        EXPECT_NEAR(pivot.x, 1, 1e-5f);
        EXPECT_NEAR(pivot.y, 0.25f, 1e-5f);
        EXPECT_NEAR(pivot.z, 2, 1e-5f);
        // The search starts at the host and so takes in the shape's own colliders, which hang
        // below it.
        for (auto* collider : host->gameObject().GetComponentsInChildren<engine::BoxCollider>())
        {
            EXPECT_FALSE(collider->enabled());
        }
        // Removes the host before the next shape, so the hosts do not pile up over the loop.
        GameObject::Destroy(&host->gameObject());
    }
}

TEST_F(CollectablesTest, UncoveringGoesFromHiddenThroughTheCrateToDone)
{
    // Placed on layer 1, which is why the crate's middle part, height1, is the one expected to be
    // active later.
    DiggingCollectableController* host = Host("Fossil_Skull", {1, 0.5f, 2}, 1);
    int finished = 0;
    auto subscription = host->OnCollectFinish.Subscribe([&] { ++finished; });
    // One step lets the new components start before their state is read.
    Step();
    ASSERT_TRUE(host->IsHidden());
    ASSERT_FALSE(host->GetAnimationLock());

    // The radar marks it first: its renderers move to the radar's layer and a marker stands over it.
    std::shared_ptr<GameObject> marker = engine::Prefabs::BuildTemplate(DigTemplates::RadarMarker);
    host->ShowRadarVfx(marker.get(), DigTemplates::RadarLayer);
    auto* view = host->diggingCollectableView;
    ASSERT_TRUE(view->radarVfx);
    EXPECT_EQ(view->radarVfx->parent(), view->fxPivot);
    EXPECT_EQ(host->CollectableInstance()->Find("Model")->layer(),
              engine::LayerMask::NameToLayer(DigTemplates::RadarLayer));
    EXPECT_TRUE(host->IsHidden()) << "a marked find is still hidden";

    host->UncoverCollectable();
    EXPECT_FALSE(host->IsHidden());
    EXPECT_TRUE(host->GetAnimationLock());
    // The marker goes at the moment of uncovering, not at the end of the animation.
    EXPECT_EQ(view->radarVfx, nullptr);
    GameObject* crate = view->Crate();
    ASSERT_TRUE(crate);
    const engine::Vector3 fx = view->fxPivot->transform().position();
    EXPECT_NEAR(crate->transform().position().x, fx.x, 1e-5f);
    // The find sits at height 0.5, yet the crate takes only its place on the ground from it and
    // keeps height 0.
    EXPECT_NEAR(crate->transform().position().y, 0, 1e-5f) << "the crate stands on the ground";
    auto* crateController = crate->GetComponent<CrateController>();
    EXPECT_TRUE(crateController->height1->activeSelf());
    EXPECT_FALSE(crateController->height0->activeSelf());
    EXPECT_FALSE(crateController->height2->activeSelf());
    EXPECT_EQ(host->gameObject().parent(), crateController->height1) << "the find rides its layer's part";
    // Uncovering just starts the animation; the end is signalled by later steps, so a caller
    // cannot count on it right after the call.
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(view->revealFossilClip && view->collectFossilClip) << "the uncover's two sounds";

    // Allows 80 steps of a sixtieth of a second, about 1.33 seconds, and stops at the first
    // signal.
    for (int i = 0; i < 80 && finished == 0; ++i)
        Step(1.0 / 60.0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(host->GetAnimationLock());
    EXPECT_FALSE(crate->activeSelf());
    // The crate is off by now and the find was put under it, so the search has to include inactive
    // objects or it could pass with nothing found.
    for (auto* collider : host->gameObject().GetComponentsInChildren<engine::BoxCollider>(true))
    {
        EXPECT_FALSE(collider->enabled());
    }

    host->UncoverCollectable();
    // Two seconds is longer than the whole first run was allowed, so a second animation would have
    // had time to signal again.
    Step(2);
    EXPECT_EQ(finished, 1) << "no way back to hidden";
}

// A downloaded digsite's pack over the shipped content: its block kinds and props join or replace the shipped
// ones by id, its bone shapes are found first (for their own dinosaur only), another digsite's assets are left
// out, and an asset that cannot be built fails the whole content with its reason.
TEST_F(CollectablesTest, ADownloadedDigsitesPackJoinsTheShippedContent)
{
    const auto shipped = DigContent::Shipped();
    const nlohmann::json stage = {{"parts", {{{"size", {0.5, 0.5, 0.5}}}}}};
    const nlohmann::json bone = {{"kind", "Fossil"}, {"cells", {{0, 0, 0}}}, {"parts", {{{"size", {0.3, 0.1, 0.1}}}}}};
    // Each key's first part decides whether an asset is taken: Digsite10 matches the number passed
    // to WithPack, Digsite11 does not, and Shared belongs to no single digsite. Tuff has two
    // stages for its hardness of 2, as the check on stages asks.
    nlohmann::json assets = {
        {"Digsite10/Blocks/Tuff", {{"id", "Tuff"}, {"hardness", 2}, {"stages", {stage, stage}}}},
        {"Digsite10/Blocks/Shale", {{"id", "Shale"}, {"hardness", 1}, {"stages", {stage}}}},
        {"Digsite10/Props/Conifer", {{"id", "Conifer"}, {"parts", {{{"size", {0.1, 0.3, 0.1}}}}}}},
        {"Digsite10/Shapes/Psittacosaurus_Skull", bone},
        {"Digsite11/Blocks/Mudstone", {{"id", "Mudstone"}, {"hardness", 1}, {"stages", {stage}}}},
        {"Shared/Crate", {{"parts", {{{"size", {0.6, 0.3, 0.6}}}}}}},
    };
    assets["Digsite10/Shapes/Psittacosaurus_Skull"]["id"] = "Psittacosaurus_Skull";
    // Ties the shape to one dinosaur. The bone lookup for 26 finds it, while 25 falls through to
    // the shape that serves any dinosaur.
    assets["Digsite10/Shapes/Psittacosaurus_Skull"]["dinosaurId"] = 26;
    assets["Digsite10/Shapes/Psittacosaurus_Skull"]["bones"] = {"Skull"};

    const DigContent content = DigContent::WithPack(*shipped, assets, 10);
    ASSERT_TRUE(content.FindBlock("Tuff"));
    EXPECT_EQ(content.FindBlock("Tuff")->hardness, 2);
    EXPECT_EQ(content.FindBlock("Shale")->hardness, 1) << "the pack's kind takes the shipped one's place";
    // Of the three block kinds, Tuff is new, Shale takes an existing place and Mudstone is
    // dropped, so the count grows by one.
    EXPECT_EQ(content.blocks.size(), shipped->blocks.size() + 1);
    EXPECT_FALSE(content.FindBlock("Mudstone")) << "another digsite's asset";
    EXPECT_TRUE(content.FindProp("Conifer"));
    EXPECT_EQ(content.FindShapeForBone("Skull", 26)->id, "Psittacosaurus_Skull");
    EXPECT_EQ(content.FindShapeForBone("Skull", 25)->id, shipped->FindShapeForBone("Skull")->id)
        << "another dinosaur keeps the shape for any dinosaur";
    // 0.6 is the width of the pack's crate, so the shared asset has replaced the shipped one.
    EXPECT_EQ(content.crate.model.parts.front().size.x, 0.6f);
    EXPECT_FALSE(shipped->FindBlock("Tuff")) << "the shipped content is left as it is";

    // Raising the hardness to 3 leaves the two stages one short, and the error has to name both
    // numbers.
    assets["Digsite10/Blocks/Tuff"]["hardness"] = 3;
    try
    {
        DigContent::WithPack(*shipped, assets, 10);
        ADD_FAILURE() << "a block with too few stages accepted";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_NE(std::string(error.what()).find("has 2 stages for a hardness of 3"), std::string::npos) << error.what();
    }
}

TEST_F(CollectablesTest, TheDigContentRejectsWhatCannotBeBuilt)
{
    // A small content that parses. Each case below changes one value in it, so a failure can be
    // put down to that change.
    const nlohmann::json good = nlohmann::json::parse(R"({
      "blocks": [{"id": "Soil", "hardness": 1, "stages": [{"parts": [{"size": [0.5, 0.5, 0.5]}]}]}],
      "covers": [], "props": [],
      "shapes": [{"id": "Amber", "kind": "Amber", "cells": [[0, 0, 0]], "parts": [{"size": [0.3, 0.3, 0.3]}]}],
      "crate": {"parts": [{"size": [0.8, 0.05, 0.8]}]}})");
    // Without this check, the cases could all fail because of the base content itself.
    EXPECT_NO_THROW(DigContent::Parse(good));
    struct Case
    {
        std::string pointer;
        nlohmann::json value;
        std::string reason;
    };
    // The pointer names the place to overwrite and the reason is a part of the expected message.
    // Hardness is tried on both sides: 2 asks for more than the one stage given, and 0 is below
    // the lowest allowed.
    const std::vector<Case> cases = {
        {"/blocks/0/id", "../Soil", "is not a plain name"},
        {"/blocks/0/hardness", 2, "has 1 stages for a hardness of 2"},
        {"/blocks/0/hardness", 0, "hardness below 1"},
        {"/shapes/0/cells", nlohmann::json::array(), "fills no cell"},
        {"/shapes/0/cells/0", {0, -1, 0}, "negative cell offset"},
        {"/shapes/0/kind", "Dragon", "unknown kind"},
        {"/shapes/0/parts/0/size", {0.3, 0, 0.3}, "size is not positive"},
        {"/crate/parts/0/shape", "pyramid", "unknown shape"},
    };
    for (const Case& c : cases)
    {
        // A fresh copy per case keeps the changes from adding up.
        nlohmann::json bad = good;
        // Indexing by pointer also adds a missing key, which the crate case needs: the good
        // content gives its part no shape.
        bad[nlohmann::json::json_pointer(c.pointer)] = c.value;
        try
        {
            DigContent::Parse(bad);
            ADD_FAILURE() << c.pointer << " accepted";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST_F(CollectablesTest, TheShippedContentCoversTheBalanceAndTheBones)
{
    auto content = DigContent::Shipped();
    // Looks from the names to the content, so a name added to the balance without a block to build
    // fails here.
    for (std::string_view block : Cretavale::Expedition::KnownBlockTemplates())
    {
        EXPECT_TRUE(content->FindBlock(block)) << block;
    }
    for (std::string_view prop : Cretavale::ContentNames::Props)
    {
        EXPECT_TRUE(content->FindProp(prop)) << prop;
    }
    for (int digsite = 0; digsite < 6; ++digsite)
    {
        ExpeditionData visit = Visit(digsite, 1);
        // Starting at 1 means that the first kind listed has to be harder than 1. Hardnesses 2 and
        // 3 pass, while 2 and 2 fail, since the rise is strict.
        int previous = 1;
        for (const auto& kind : visit.blocksAmountList)
        {
            const BlockKindContent* block = content->FindBlock(kind.blockPrefab);
            // Stops the test here, because the next line reads the block's hardness.
            ASSERT_TRUE(block) << kind.blockPrefab;
            EXPECT_GT(block->hardness, previous) << "the harder kinds are listed by rising hardness";
            previous = block->hardness;
        }
        for (const auto& bone : visit.fossilConfigList)
        {
            // Asked without a dinosaur id, so a shape that fits any dinosaur has to exist for each
            // bone listed.
            EXPECT_TRUE(content->FindShapeForBone(bone.Name())) << bone.Name();
        }
    }
    for (auto theme : {ExpeditionTheme::FOREST, ExpeditionTheme::DESERT, ExpeditionTheme::SNOW})
    {
        EXPECT_FALSE(content->CoversOf(theme).empty());
    }
    EXPECT_TRUE(content->FirstShapeOfKind(ShapeKind::Amber));
    EXPECT_TRUE(content->FirstShapeOfKind(ShapeKind::CollectionItem));
}

} // namespace
} // namespace digsitetest
