/*
 * Runs the digsite controller in a stepped engine scene and compares the objects it makes with the
 * generator's grid, then follows failed setups, setup as a load task, the counters of finds and
 * the events of broken blocks. The fixture registers fake collection and amber sources before a
 * controller exists, and failure reasons gather in one list that the tests read. A test either
 * hands over the visit and calls Setup itself, or sets visitSource and leaves setup to a frame
 * step. Block props, deferred setup and the uncover animation need Step, so the checks on them
 * come after it.
 */
#include "DigsiteTestSupport.h"
#include "digsite/collectables/DiggingCollectableConfig.h"
#include "digsite/collectables/DiggingCollectableController.h"
#include "digsite/generation/DiggingBlock.h"
#include "digsite/generation/DigsiteController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "framework/GameServices.h"
#include "screens/SceneLoader.h"
#include "support/TestServices.h"

namespace digsitetest
{
namespace
{

using namespace Cretavale::Digsite::Collectables;
using engine::GameObject;
using ServiceLocator::GameServices;

class DigsiteSceneTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Cretavale::GameBalanceManager::Reset();
        // The fixture keeps its own pointers to the fakes, so a test can change an answer after
        // setup, as the counter test does with eligible.
        GameServices::RegisterService<IDigsiteCollectionSource>(collections);
        GameServices::RegisterService<IDigsiteAmberSource>(amber);
    }

    // Returns the controller before Setup has run, which leaves room to clear a callback or
    // subscribe first. Its object stands off the origin on purpose: with x = -1 the first cell
    // must also lie at -1, so a grid that ignored the object's place would be noticed.
    DigsiteController* Controller(ExpeditionData visit, uint64_t seed)
    {
        GameObject* object = GameObject::Create("DigsiteController");
        object->transform().localPosition = {-1, 0, 2};
        auto* controller = object->AddComponent<DigsiteController>();
        controller->seed = seed;
        controller->onSetupFailed = [this](const std::string& reason) { failures.push_back(reason); };
        controller->SetExpeditionData(std::move(visit));
        return controller;
    }

    static std::vector<DiggingBlock*> Blocks(const DigsiteController& controller)
    {
        return controller.gameObject().GetComponentsInChildren<DiggingBlock>();
    }

    std::shared_ptr<FakeCollectionSource> collections = std::make_shared<FakeCollectionSource>();
    std::shared_ptr<FakeAmberSource> amber = std::make_shared<FakeAmberSource>();
    std::vector<std::string> failures;
};

TEST_F(DigsiteSceneTest, TheSceneShowsTheGeneratedGridBlockForBlock)
{
    DigsiteController* controller = Controller(Visit(0, 3), 3);
    ASSERT_TRUE(controller->Setup());
    Step(); // blocks start: their covers and props appear
    const DigsiteGenerator& generator = *controller->Generator();
    size_t withBlock = 0, withProp = 0, propsShown = 0;
    for (const BlockSlot& slot : generator.Grid())
    {
        if (!slot.hasBlock)
        {
            EXPECT_EQ(slot.block, nullptr);
            continue;
        }
        ++withBlock;
        ASSERT_TRUE(slot.block);
        EXPECT_EQ(slot.block->kindId, slot.blockKind->id);
        EXPECT_EQ(slot.block->GetHardness(), slot.hardness) << "taps left before it breaks";
        // One mesh stage belongs to each tap: a slot of hardness 3 needs 3 stage meshes.
        EXPECT_EQ(slot.block->stageMeshes.size(), static_cast<size_t>(slot.hardness));
        const engine::Vector3 at = slot.block->gameObject().transform().position();
        // Slot positions already include the controller's offset, so nothing is added before
        // comparing.
        EXPECT_NEAR(at.x, slot.position.x, 1e-4f);
        EXPECT_NEAR(at.z, slot.position.z, 1e-4f);
        if (slot.prop)
        {
            ++withProp;
            propsShown += slot.block->PropObject() ? 1 : 0;
        }
    }
    EXPECT_EQ(Blocks(*controller).size(), withBlock);
    // Keeps the next check from passing as 0 == 0 if the seed placed no props.
    EXPECT_GT(withProp, 0u);
    EXPECT_EQ(propsShown, withProp);
    EXPECT_NEAR(controller->Slot({0, 0, 0})->position.x, -1, 1e-5f) << "the grid starts at its origin";

    ASSERT_EQ(controller->CreatedCollectableControllers().size(), generator.Collectables().size());
    // The link is kept in both directions: the map leads from a find to its cells, and each of
    // those cells must point back to the same find and carry a config.
    for (const auto& [host, cells] : controller->CollectableBlocks())
        for (BlockSlot* slot : cells)
        {
            EXPECT_EQ(slot->collectable, host);
            EXPECT_TRUE(slot->collectableConfig);
        }
    for (auto* find : controller->CreatedCollectableControllers())
        if (auto* fossil = dynamic_cast<DiggingFossilConfig*>(find->CollectableConfig()))
        {
            EXPECT_FALSE(fossil->fossilName.empty());
        }
}

TEST_F(DigsiteSceneTest, ASetupThatFailsShowsNothingAndGoesBack)
{
    engine::ScopedLogCapture log;
    ExpeditionData visit = Visit(0, 4);
    // Setup cannot resolve this block name, and the reported reason has to quote it.
    visit.defaultBlock = "Marble";
    DigsiteController* controller = Controller(visit, 4);
    EXPECT_FALSE(controller->Setup());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("\"Marble\""), std::string::npos);
    EXPECT_TRUE(log.Contains("The digsite could not be set up", engine::LogLevel::Error));
    EXPECT_TRUE(Blocks(*controller).empty());
    // A failed setup must not leave a half-used generator behind for callers that test the
    // pointer.
    EXPECT_EQ(controller->Generator(), nullptr);
}

TEST_F(DigsiteSceneTest, GivenWhereItsVisitIsTheSceneSetsItselfUpAsALoadTask)
{
    const ExpeditionData visit = Visit(1, 7);
    // The load task is already expected when creation returns, so seed and visitSource are given
    // through the initializer and not assigned afterwards.
    auto* controller = GameObject::Create("DigsiteController")
                           ->AddComponentWithInit<DigsiteController>(
                               [&](DigsiteController& c)
                               {
                                   c.seed = 7;
                                   c.visitSource = [visit] { return std::optional<ExpeditionData>(visit); };
                               });
    ASSERT_EQ(Cretavale::SceneLoader::LoadTasks().size(), 1u);
    EXPECT_EQ(controller->Generator(), nullptr) << "not before the frame ends";
    Step();
    EXPECT_TRUE(Cretavale::SceneLoader::LoadTasks().front().IsCompletedSuccessfully());
    ASSERT_TRUE(controller->Generator());
    EXPECT_EQ(controller->ExpeditionData().expeditionId, 1);
    EXPECT_FALSE(Blocks(*controller).empty());

    auto* missing = GameObject::Create("Missing")->AddComponentWithInit<DigsiteController>(
        [&](DigsiteController& c)
        {
            c.onSetupFailed = [this](const std::string& reason) { failures.push_back(reason); };
            // An empty optional stands for "no visit": setup then fails with a reason and leaves
            // no generator.
            c.visitSource = [] { return std::optional<ExpeditionData>(); };
        });
    Step();
    EXPECT_EQ(missing->Generator(), nullptr);
    EXPECT_EQ(failures, std::vector<std::string>{"there is no visit record"});
}

TEST_F(DigsiteSceneTest, WithNoOneToTellAFailedSetupGoesBackToTheMuseum)
{
    // The way back leads through the load screen, so an empty scene is registered under its name;
    // the destination is read from NextScene below.
    Engine().Scenes().Register(Cretavale::SceneLoader::LoadScreenScene, [](engine::Scene&) {});
    ExpeditionData visit = Visit(0, 4);
    visit.dimensions.z = 0;
    DigsiteController* controller = Controller(visit, 4);
    // Controller() installs a callback each time. Clearing it selects the other branch, where the
    // controller itself leaves for the museum.
    controller->onSetupFailed = nullptr;
    EXPECT_FALSE(controller->Setup());
    EXPECT_EQ(Cretavale::SceneLoader::NextScene(), std::optional<std::string>("Museum"));
}

TEST_F(DigsiteSceneTest, AnEmptyCollectionItemCountsOneLessAndTheCountersFollowTheFinds)
{
    DigsiteController* controller = Controller(Visit(0, 5), 5);
    ASSERT_TRUE(controller->Setup());
    // The later numbers rest on this seed giving exactly one collection item: the total goes from
    // 1 to 0.
    ASSERT_EQ(controller->CollectionItemTotal(), 1);
    int changes = 0;
    auto subscription = controller->OnCountersChanged.Subscribe([&] { ++changes; });
    DiggingCollectableController* item = nullptr;
    for (auto* find : controller->CreatedCollectableControllers())
        if (find->CollectableConfig()->Kind() == ShapeKind::CollectionItem)
            item = find;
    ASSERT_TRUE(item);
    Step();

    // Eligibility is withdrawn only after setup, so the item is in the total but has nothing to
    // give once uncovered.
    collections->eligible = false;
    engine::ScopedLogCapture log;
    EXPECT_EQ(controller->UncoverFind(*item), nullptr);
    EXPECT_EQ(controller->CollectionItemTotal(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(log.Contains("No collection item is eligible in digsite 0"));
    EXPECT_FALSE(item->IsHidden());
    // The limit of 120 frames turns a lock that is never released into a failed check below
    // instead of an endless loop.
    for (int i = 0; i < 120 && item->GetAnimationLock(); ++i)
        Step();
    EXPECT_FALSE(item->GetAnimationLock());
    EXPECT_EQ(changes, 2) << "the end of the uncover refreshes the counters";
    EXPECT_EQ(controller->UncoverFind(*item), nullptr) << "an uncovered find gives nothing again";
    // The second uncover must not subtract again, which would take the total to -1.
    EXPECT_EQ(controller->CollectionItemTotal(), 0);
}

TEST_F(DigsiteSceneTest, BreakingABlockEmptiesItsSlotAndOnlyPlainBlocksAreReported)
{
    DigsiteController* controller = Controller(Visit(0, 6), 6);
    ASSERT_TRUE(controller->Setup());
    std::vector<BlockSlot*> reported;
    auto subscription = controller->OnBlockDestroyed.Subscribe([&](BlockSlot* slot) { reported.push_back(slot); });
    BlockSlot* plain = nullptr;
    BlockSlot* harder = nullptr;
    // Keeps the first plain and the first other block. The loop takes references, so the pointers
    // lead into the generator's own grid and can be compared with the reported slot.
    for (BlockSlot& slot : controller->Generator()->Grid())
    {
        if (!slot.hasBlock)
            continue;
        if (slot.isDefaultBlock && !plain)
            plain = &slot;
        if (!slot.isDefaultBlock && !harder)
            harder = &slot;
    }
    ASSERT_TRUE(plain && harder);
    // Raises the blocks' own events directly, without tapping them down, so only the controller's
    // reaction is tested: both slots are emptied, one is reported.
    plain->block->onBlockDestroyed.Invoke(plain->block);
    harder->block->onBlockDestroyed.Invoke(harder->block);
    EXPECT_FALSE(plain->hasBlock);
    EXPECT_FALSE(harder->hasBlock);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], plain);
}

} // namespace
} // namespace digsitetest
