/*
 * Checks how taps wear down a block and use up energy, how the energy bar limits its share, and
 * what the test digsite writes as its visit. Energy and Block build the two objects and join them:
 * a completed tap on the block spends from the manager, which signals once it reaches zero. Energy
 * has to be called first, since the block is given its manager before it starts.
 */
#include "DigsiteTestSupport.h"
#include "digsite/generation/DiggingBlock.h"
#include "digsite/generation/DigsiteController.h"
#include "digsite/generation/EnergyManager.h"
#include "digsite/screen/DigsiteCanvas.h"
#include "digsite/test-site/MockDigsiteController.h"
#include "collection/catalogue/DinossaurConfig.h"
#include "engine/core/GameObject.h"
#include "support/TestServices.h"

#include <cmath>

namespace digsitetest
{
namespace
{

using engine::GameObject;

class DiggingTest : public testing_support::ServicesTest
{
protected:
    EnergyManager* Energy(int32_t start)
    {
        auto* energy = GameObject::Create("Energy")->AddComponent<EnergyManager>();
        // The maximum is set before the start, which fills the energy from it.
        energy->OverrideMaximumEnergy(start);
        energy->StartEnergy();
        // Reset because a test may call this more than once. The member subscription keeps the
        // handler alive after the return.
        overs = 0;
        subscription = energy->OnEnergyOver.Subscribe([this] { ++overs; });
        return energy;
    }
    // A block of `stages` damage stages over the energy manager.
    DiggingBlock* Block(EnergyManager* energy, int stages, int hardness = 1)
    {
        auto* block = GameObject::Create("Block")->AddComponent<DiggingBlock>();
        // The meshes may be null here, since the number of stages is what counts. Hardness is the
        // number of taps a stage takes.
        for (int i = 0; i < stages; ++i)
            block->stageMeshes.push_back(nullptr);
        block->hardness = hardness;
        block->energyManager = energy;
        Step(); // it starts
        return block;
    }
    void Tap(DiggingBlock& block)
    {
        block.OnStartAction();
        block.OnBlockToched();
        // Lets the shake end before the next tap, for at most 60 steps.
        for (int i = 0; i < 60 && block.IsShaking(); ++i)
            Step();
    }

    int overs = 0;
    engine::Subscription subscription;
};

TEST_F(DiggingTest, ABlockBreaksOnItsLastStageAndCostsOneEnergyPerCompletedTap)
{
    struct Case
    {
        int stages, hardness, tapsToBreak;
    };
    // Taps to break are stages times hardness: two stages of hardness 2 take 4.
    for (const Case c : {Case{1, 1, 1}, Case{3, 1, 3}, Case{2, 2, 4}})
    {
        EnergyManager* energy = Energy(20);
        DiggingBlock* block = Block(energy, c.stages, c.hardness);
        int destroyed = 0;
        auto sub = block->onBlockDestroyed.Subscribe([&](DiggingBlock*) { ++destroyed; });
        for (int tap = 1; tap < c.tapsToBreak; ++tap)
            Tap(*block);
        EXPECT_EQ(destroyed, 0) << c.stages << " stages, hardness " << c.hardness;
        // GetHardness gives the stages left, not the taps per stage. For two stages of hardness 2,
        // three taps finish 3 / 2 = 1 stage in whole numbers, so 2 - 1 = 1 is left.
        EXPECT_EQ(block->GetHardness(), c.stages - (c.tapsToBreak - 1) / c.hardness);
        Tap(*block);
        EXPECT_EQ(destroyed, 1);
        EXPECT_FALSE(block->gameObject().activeSelf());
        EXPECT_EQ(energy->GetSpentEnergy(), c.tapsToBreak);
        Tap(*block);
        EXPECT_EQ(energy->GetSpentEnergy(), c.tapsToBreak) << "a broken block takes no more taps";
    }
}

TEST_F(DiggingTest, TapsThatAreNotTapsDoNothing)
{
    EnergyManager* energy = Energy(5);
    DiggingBlock* block = Block(energy, 2);
    block->OnStartAction();
    // The drag between touch and release turns the tap into a scroll, so the release does not
    // count.
    block->OnDrag();
    block->OnBlockToched();
    block->OnBlockToched(); // a touch end with no touch begun
    block->SetBlockInteractable(false);
    block->OnStartAction();
    block->OnBlockToched();
    EXPECT_FALSE(block->IsShaking());
    EXPECT_EQ(energy->GetCurrentEnergy(), 5);
}

TEST_F(DiggingTest, EnergyNeverGoesBelowZeroAndRunsOutOnceItReachesZero)
{
    EnergyManager* energy = Energy(2);
    // Hardness 2: the second tap does not finish a stage, and still signals the end of energy.
    DiggingBlock* block = Block(energy, 3, 2);
    Tap(*block);
    EXPECT_EQ(overs, 0);
    Tap(*block);
    EXPECT_EQ(energy->GetCurrentEnergy(), 0);
    EXPECT_EQ(overs, 1);
    Tap(*block);
    EXPECT_EQ(energy->GetCurrentEnergy(), 0) << "a tap at 0 is refused";
    EXPECT_EQ(energy->GetSpentEnergy(), 2);
    // Asked directly, the manager refuses at zero as well, so the rule does not rest on the block
    // alone.
    EXPECT_FALSE(energy->SpendEnergy(true));
    // Two taps at hardness 2 finished one of three stages; the refused third tap changed nothing.
    EXPECT_EQ(block->GetHardness(), 2);

    energy->RefillEnergy();
    EXPECT_TRUE(energy->GotRefill());
    EXPECT_EQ(energy->GetCurrentEnergy(), 2);
}

TEST_F(DiggingTest, TheEnergyBarShowsTheShareLeftAndZeroForNoTotal)
{
    struct Case
    {
        int current, total;
        float fraction;
    };
    // The share stays within 0 and 1: -3 of 20 gives 0 and 30 of 20 gives 1. A total of zero or
    // less gives 0 before any division, as 0 / 0 would be NaN.
    for (const Case c : {Case{5, 20, 0.25f}, Case{20, 20, 1}, Case{-3, 20, 0}, Case{30, 20, 1}, Case{0, 0, 0},
                         Case{4, 0, 0}, Case{2, -5, 0}})
    {
        const float shown = DigsiteCanvas::EnergyFraction(c.current, c.total);
        EXPECT_FALSE(std::isnan(shown));
        EXPECT_FLOAT_EQ(shown, c.fraction) << c.current << " of " << c.total;
    }
}

TEST_F(DiggingTest, TheTestDigsiteWritesItsOwnVisit)
{
    auto* mock = GameObject::Create("Mock")->AddComponent<MockDigsiteController>();
    Cretavale::Expedition::ExpeditionData visit = mock->GenerateMockExpeditionData();
    EXPECT_EQ(mock->energy, 60);
    EXPECT_EQ(visit.expeditionId, 1);
    EXPECT_EQ(visit.emptySpaces, 10);
    EXPECT_TRUE(visit.fossilConfigList.empty()) << "no dinosaurs, no bones";
    EXPECT_EQ(visit.dimensions.x, 5);
    EXPECT_EQ(visit.dimensions.z, 18);

    // The depth is brought into range when the visit is written: 5 becomes 2, -1 becomes 0 and 1
    // stays.
    for (auto [given, written] : {std::pair{5, 2}, std::pair{-1, 0}, std::pair{1, 1}})
    {
        mock->fossilMinDepth = given;
        EXPECT_EQ(mock->GenerateMockExpeditionData().fossilMinDepth, written);
    }

    auto dino = std::make_shared<Cretavale::Catalogue::DinossaurConfig>();
    dino->id = 4;
    // Five bones on offer, more than the visit takes, so the size of 3 below comes from the target
    // and not from a short list.
    for (const char* bone : {"Skull", "Jaw", "Neck", "Spine", "Tail"})
        dino->fossilConfigs.push_back({0, bone, "", {}});
    mock->DinossaurConfigList = {dino};
    mock->BlockRangeList = {{"Clay", 3, 4}, {"NoSuchBlock", 1, 2}};
    visit = mock->GenerateMockExpeditionData();
    ASSERT_EQ(visit.fossilConfigList.size(), 3u) << "a new player owns none of the bones: the target is met";
    for (const auto& bone : visit.fossilConfigList)
        EXPECT_EQ(bone.DinoId, 4);
    // The unknown block keeps its entry, so the list still matches the ranges one to one.
    ASSERT_EQ(visit.blocksAmountList.size(), 2u);
    EXPECT_EQ(visit.blocksAmountList[0].blockPrefab, "Clay");
    EXPECT_EQ(visit.blocksAmountList[0].amount, 3);
    EXPECT_EQ(visit.blocksAmountList[1].blockPrefab, "") << "an unknown block is no template";
}

} // namespace
} // namespace digsitetest
