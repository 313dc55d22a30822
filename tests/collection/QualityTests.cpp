/*
 * Checks how the quality of a new fossil is drawn from three weights per dinosaur. The service
 * picks the weights, either the base ones or those of the latest chance modifier, and a random
 * number is then placed among their running sums to give the rarity. Weights that are missing or
 * unusable are replaced by a fallback that yields poor fossils, and until the tutorial has ended
 * the weights are not consulted at all. The tests steer these steps through a fake upgrade list, a
 * fake tutorial and a scripted random source.
 */
#include "CollectionTestSupport.h"
#include "collection/catalogue/DinoIncomeSources.h"
#include "collection/quality/FossilQualityService.h"
#include "engine/log/Log.h"
#include "support/FakeTutorial.h"
#include "tutorial-gate/ITutorialService.h"

#include <gtest/gtest.h>

namespace
{
using namespace collectiontest;
using Cretavale::Catalogue::IDinoUpgradeService;
using Cretavale::Catalogue::UpgradeType;
using Cretavale::Quality::FossilQualityService;
using nlohmann::json;

// Answers with the list only for chance modifiers of dinosaur 1, so asking for another kind or
// another dinosaur yields nothing. The order in the vector stands for the order of acquisition.
class FakeUpgrades final : public IDinoUpgradeService
{
public:
    std::vector<std::string> GetAllAcquiredUpgradesByType(int32_t dinoId, UpgradeType type) const override
    {
        return type == UpgradeType::ChanceModifier && dinoId == 1 ? acquired : std::vector<std::string>{};
    }
    std::vector<std::string> acquired;
};

using testing_support::FakeTutorial;

// A fresh run per test, for the tutorial service the draws look up.
class QualityTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // Dinosaur 2 gets a list of two weights with a negative first one, which the service has
        // to refuse. Dinosaur 7, used below, has no entry at all.
        remote->typed["FossilQuality"] = {
            {"FossilQualityConfigDict",
             {{"1",
               {{"BaseQualityChances", {70, 25, 5}},
                {"ChanceModifierUpgradesDict", {{"chance01", {50, 35, 15}}, {"chance02", {20, 40, 40}}}}}},
              {"2", {{"BaseQualityChances", {-1, 5}}}}}}};
    }
    void TearDown() override
    {
        // The shared random source outlives a test, so the scripted one is removed here to keep it
        // from feeding the next test.
        engine::Random::SetShared(nullptr);
        ServicesTest::TearDown();
    }

    std::shared_ptr<FakeRemoteConfig> remote = std::make_shared<FakeRemoteConfig>();
    std::shared_ptr<FakeUpgrades> upgrades = std::make_shared<FakeUpgrades>();
};

TEST_F(QualityTest, ADrawFallsInTheIntervalOfTheRunningSums)
{
    // The running sums are 70, 95 and 100, and a draw belongs to the first sum above it. So 69.99
    // gives 0, while exactly 70 already gives 1. A draw of 100 lies above no interval and is given
    // to the last one.
    const std::vector<float> weights = {70, 25, 5};
    const std::pair<float, int> cases[] = {{0, 0}, {69.99f, 0}, {70, 1}, {94.99f, 1}, {95, 2}, {99.99f, 2}, {100, 2}};
    for (auto [r, index] : cases)
        EXPECT_EQ(FossilQualityService::DrawQualityIndex(weights, r), index) << r;
    // Empty intervals are never drawn, the top of the range included.
    EXPECT_EQ(FossilQualityService::DrawQualityIndex(std::vector<float>{100, 0, 0}, 100), 0);
    // The sums are 0, 0 and 5. A draw of 0 is not below either of the first two, so it passes the
    // empty intervals and lands on index 2.
    EXPECT_EQ(FossilQualityService::DrawQualityIndex(std::vector<float>{0, 0, 5}, 0), 2);
    // The result never exceeds index 2, as there are three qualities: the draw 3.5 lies in the
    // fourth interval, yet it gives 2.
    EXPECT_EQ(FossilQualityService::DrawQualityIndex(std::vector<float>{1, 1, 1, 1}, 3.5f), 2);
}

TEST_F(QualityTest, TheLatestAcquiredChanceModifierWinsWhenListed)
{
    FossilQualityService quality(remote, upgrades);
    EXPECT_EQ(quality.GetCurrentFossilQualityChances(1), (std::vector<float>{70, 25, 5}));
    std::vector<float> chances;
    // False tells the caller that no upgrade weights apply and the base ones are in force.
    EXPECT_FALSE(quality.TryGetCurrentFossilQualityChanceUpgrade(1, chances));
    upgrades->acquired = {"chance01"};
    EXPECT_EQ(quality.GetCurrentFossilQualityChances(1), (std::vector<float>{50, 35, 15}));
    upgrades->acquired = {"chance01", "chance02"};
    EXPECT_TRUE(quality.TryGetCurrentFossilQualityChanceUpgrade(1, chances));
    EXPECT_EQ(chances, (std::vector<float>{20, 40, 40}));
    // The later one not listed: the base weights, not the earlier upgrade's.
    upgrades->acquired = {"chance02", "chance09"};
    EXPECT_EQ(quality.GetCurrentFossilQualityChances(1), (std::vector<float>{70, 25, 5}));
}

TEST_F(QualityTest, MissingOrBrokenWeightsDrawPoorWithOneErrorEach)
{
    engine::ScopedLogCapture log;
    FossilQualityService quality(remote, nullptr);
    // Counted before any lookup, so the broken list is reported when the service is built, not at
    // the first draw.
    EXPECT_EQ(log.Count("The base weights of the dinosaur 2 cannot be drawn from", engine::LogLevel::Error), 1u);
    EXPECT_EQ(quality.GetCurrentFossilQualityChances(2), FossilQualityService::FallbackChances);
    EXPECT_EQ(quality.GetCurrentFossilQualityChances(7), FossilQualityService::FallbackChances);
    // Asked twice on purpose: both calls return the fallback, but the missing entry is logged only
    // once.
    EXPECT_EQ(quality.GetCurrentFossilQualityChances(7), FossilQualityService::FallbackChances);
    EXPECT_EQ(log.Count("no weights for the dinosaur 7", engine::LogLevel::Error), 1u);
    // No record at all.
    FossilQualityService empty(std::make_shared<FakeRemoteConfig>(), nullptr);
    EXPECT_EQ(empty.GetCurrentFossilQualityChances(1), FossilQualityService::FallbackChances);
}

TEST_F(QualityTest, NewFossilsArePoorUntilTheOnboardingEndsThenDrawnFromTheWeights)
{
    auto tutorial = std::make_shared<FakeTutorial>();
    ServiceLocator::GameServices::RegisterService<Cretavale::ITutorialService>(tutorial);
    auto random = std::make_shared<ScriptedRandom>();
    engine::Random::SetShared(random);
    FossilQualityService quality(remote, upgrades);
    EXPECT_EQ(quality.RollFossilRarity(1), FossilRarity::POOR);
    EXPECT_EQ(random->values.size(), 0u);
    tutorial->finished = true;
    // Each number is a share of the weight total, 100. So 0.5 becomes 50, below 70, and is POOR;
    // 0.8 becomes 80, below 95, and is AVERAGE; 0.97 becomes 97 and is SUPERB. The top value 1.0
    // must still give the last quality.
    random->values = {0.5f, 0.8f, 0.97f, 1.0f};
    EXPECT_EQ(quality.RollFossilRarity(1), FossilRarity::POOR);
    EXPECT_EQ(quality.RollFossilRarity(1), FossilRarity::AVERAGE);
    EXPECT_EQ(quality.RollFossilRarity(1), FossilRarity::SUPERB);
    EXPECT_EQ(quality.RollFossilRarity(1), FossilRarity::SUPERB);
}

} // namespace
