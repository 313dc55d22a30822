/*
 * Checks the power-up charges, the service above them and the radar's aim and balance. Charges are
 * tested through the database: a save is loaded, changed and loaded again, so both the value in
 * memory and the stored one count. The radar's choice of target is tested with fixed draws, which
 * keeps chance out of the results. Its balance is read once from deliberately bad remote values
 * and once from the shipped JSON file.
 */
#include "tests/expedition/ExpeditionTestSupport.h"
#include "database/IDatabase.h"
#include "database/IDatabaseProvider.h"
#include "digsite/expedition/ExpeditionConfig.h"
#include "digsite/powerups/PowerUpInventorySave.h"
#include "digsite/powerups/PowerUpRadar.h"
#include "digsite/powerups/PowerUpRadarConfig.h"
#include "digsite/powerups/PowerUpService.h"
#include "engine/log/Log.h"

namespace expeditiontest
{
namespace
{

using Cretavale::Digsite::ShapeKind;
using Cretavale::Digsite::Collectables::DiggingCollectableController;
using Cretavale::PowerUps::ChooseTargetKind;
using Cretavale::PowerUps::PowerUpInventoryDao;
using Cretavale::PowerUps::PowerUpInventorySave;
using Cretavale::PowerUps::PowerUpRadarConfig;
using Cretavale::PowerUps::PowerUpService;
using Cretavale::PowerUps::PowerUpType;
using Cretavale::PowerUps::RadarTargetKind;

// Works on the database behind provider_, so a test that needs a known starting amount clears the
// table or inserts its row before it calls Load.
class PowerUpSaveTest : public ExpeditionTest
{
protected:
    // Builds a new save from the provider on each call, which lets a second Load show what the
    // first save really stored.
    std::shared_ptr<PowerUpInventorySave> Load() { return Await(PowerUpInventorySave::AsyncInit(provider_)); }
    // Reads the table directly, past PowerUpInventorySave, so a test can tell a missing row from a
    // row holding 0.
    std::vector<PowerUpInventoryDao> Rows()
    {
        return Await(provider_->GetDatabase(false)->GetTable<PowerUpInventoryDao>());
    }
};

TEST_F(PowerUpSaveTest, ChargesStayWithinZeroAndNinetyNine)
{
    struct Case
    {
        const char* what;
        int32_t owned; // -1: no row
        std::function<void(PowerUpInventorySave&)> change;
        int32_t expected;
    };
    const auto radar = PowerUpType::RADAR;
    const std::vector<Case> cases = {
        {"5 more at 97", 97, [=](PowerUpInventorySave& s) { s.AcquirePowerUp(radar, 5); }, 99},
        {"150 without a row", -1, [=](PowerUpInventorySave& s) { s.AcquirePowerUp(radar, 150); }, 99},
        {"a negative acquire", 4, [=](PowerUpInventorySave& s) { s.AcquirePowerUp(radar, -10); }, 4},
        {"set above the maximum", 2, [=](PowerUpInventorySave& s) { s.SetPowerUpAmount(radar, 1000); }, 99},
        {"set below 0", 2, [=](PowerUpInventorySave& s) { s.SetPowerUpAmount(radar, -3); }, 0},
        {"spend at 0", 0, [=](PowerUpInventorySave& s) { s.SpendPowerUp(radar); }, 0},
        {"spend without a row", -1, [=](PowerUpInventorySave& s) { s.SpendPowerUp(radar); }, 0},
        {"spend one", 3, [=](PowerUpInventorySave& s) { s.SpendPowerUp(radar); }, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one database. Without this, the row left by the previous case would be
        // the starting amount of the next, and the -1 cases would not start without a row.
        Await(provider_->GetDatabase(false)->ClearTable<PowerUpInventoryDao>());
        if (c.owned >= 0)
        {
            // The leading 0 is the key under which the save finds the RADAR row.
            PowerUpInventoryDao row{0, c.owned};
            Await(provider_->GetDatabase(false)->InsertData(std::move(row)));
        }
        auto save = Load();
        c.change(*save);
        EXPECT_EQ(save->GetPowerUpAmount(radar), c.expected);
        // For 5 more at 97, the sum 102 is held to 99, so 0 remain to the maximum; a spend from 3
        // leaves 2 and 97 to go.
        EXPECT_EQ(save->GetAmountToMax(radar), 99 - c.expected);
        EXPECT_EQ(save->HasPowerUp(radar), c.expected > 0);
        EXPECT_EQ(Load()->GetPowerUpAmount(radar), c.expected); // written through
    }
}

TEST_F(PowerUpSaveTest, AStoredAmountOutOfRangeReadsHeldAndNothingUnchangedIsWritten)
{
    PowerUpInventoryDao row{0, 250};
    Await(provider_->GetDatabase(false)->InsertData(std::move(row)));
    // The capture has to exist before Load, because the out-of-range amount is reported while the
    // save loads.
    engine::ScopedLogCapture log;
    auto save = Load();
    EXPECT_EQ(save->GetPowerUpAmount(PowerUpType::RADAR), 99);
    EXPECT_TRUE(log.Contains("250 charges stored"));

    Await(provider_->GetDatabase(false)->ClearTable<PowerUpInventoryDao>());
    auto fresh = Load();
    // With no row the amount counts as 0, so all 99 charges are still open.
    EXPECT_EQ(fresh->GetAmountToMax(PowerUpType::RADAR), 99);
    fresh->SetPowerUpAmount(PowerUpType::RADAR, 0); // no change: no row
    fresh->AcquirePowerUp(PowerUpType::RADAR, 0);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(PowerUpSaveTest, WithoutAVisitNothingIsUsedAndThePriceIsAnError)
{
    // The service is created without starting a visit, so owning charges is not enough: the use is
    // refused and both charges stay.
    auto service = Await(PowerUpService::Create(provider_, remote));
    service->AcquirePowerUp(PowerUpType::RADAR, 2); // the quests' reward path works outside a dig
    EXPECT_EQ(service->GetPowerUpAmount(PowerUpType::RADAR), 2);
    EXPECT_FALSE(service->TryUsePowerUp(PowerUpType::RADAR));
    EXPECT_EQ(service->GetPowerUpAmount(PowerUpType::RADAR), 2);
    EXPECT_FALSE(service->IsPowerUpUsable(PowerUpType::RADAR));
    // The error is caught by hand because its full text is compared, not just its type. FAIL
    // leaves the test if the call returns normally.
    try
    {
        service->GetPowerUpPurchaseCost(PowerUpType::RADAR);
        FAIL() << "no error";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "[PowerUpService] GetPowerUpPurchaseCost: Trying to get cost for a PowerUpType "
                                   "(RADAR) not set in powerUpsDict");
    }
}

// Kinds in the radar's order with the chances 0.2, 0.5, 0.3; `left` says which still have a hidden find.
std::vector<RadarTargetKind> Kinds(std::array<bool, 3> left, std::array<float, 3> chances = {0.2f, 0.5f, 0.3f})
{
    // No object lives at this address, so nothing under test may dereference it. What matters is
    // whether a kind's hidden list is empty.
    static DiggingCollectableController* const someFind = reinterpret_cast<DiggingCollectableController*>(0x10);
    // The order is part of the test: the expected results are indexes into this vector, with amber
    // 0, fossil 1 and item 2.
    std::vector<RadarTargetKind> kinds = {{ShapeKind::Amber, {}, chances[0]},
                                          {ShapeKind::Fossil, {}, chances[1]},
                                          {ShapeKind::CollectionItem, {}, chances[2]}};
    for (size_t i = 0; i < 3; ++i)
        if (left[i])
            kinds[i].hidden.push_back(someFind);
    return kinds;
}

TEST(RadarAim, TheShareOfAnEmptyKindGoesToTheFirstKindThatHasFinds)
{
    struct Case
    {
        const char* what;
        std::vector<RadarTargetKind> kinds;
        float draw;
        std::optional<size_t> expected;
    };
    constexpr size_t amber = 0, fossil = 1, item = 2;
    // With all kinds left the running sums are 0.2, 0.7 and 1.0, and the first sum above the draw
    // wins: 0.6 passes amber and lands on fossil. With chances of 0.1 each and no item left, amber
    // takes the item's share for 0.2 and fossil ends at 0.3, so 0.9 passes both and falls back to
    // fossil.
    const std::vector<Case> cases = {
        {"all left, low draw", Kinds({true, true, true}), 0.1f, amber},
        {"all left, middle draw", Kinds({true, true, true}), 0.6f, fossil},
        {"all left, high draw", Kinds({true, true, true}), 0.8f, item},
        // No amber left: fossil takes 0.2 + 0.5 = 0.7, the item the other 0.3.
        {"no amber, 0", Kinds({false, true, true}), 0.0f, fossil},
        {"no amber, 0.69", Kinds({false, true, true}), 0.69f, fossil},
        {"no amber, 0.71", Kinds({false, true, true}), 0.71f, item},
        // A draw that passes every kind falls to the last kind with finds.
        {"a draw of exactly 1", Kinds({true, true, true}), 1.0f, item},
        {"a draw of 1, only fossils", Kinds({false, true, false}), 1.0f, fossil},
        {"chances summing below 1", Kinds({true, true, false}, {0.1f, 0.1f, 0.1f}), 0.9f, fossil},
        {"chances of 0", Kinds({true, false, false}, {0, 0, 0}), 0.5f, amber},
        {"nothing left", Kinds({false, false, false}), 0.5f, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChooseTargetKind(c.kinds, c.draw), c.expected);
    }
}

TEST(RadarAim, TheItemTypeNamesEachKind)
{
    EXPECT_EQ(Cretavale::PowerUps::RadarItemType(ShapeKind::Fossil), "fossil");
    EXPECT_EQ(Cretavale::PowerUps::RadarItemType(ShapeKind::Amber), "amber");
    EXPECT_EQ(Cretavale::PowerUps::RadarItemType(ShapeKind::CollectionItem), "collection_item");
}

TEST_F(PowerUpSaveTest, TheRadarBalanceIsHeldToSaneValues)
{
    // Each value here is outside what the radar accepts, except the collection item's 0.3, which
    // shows that a good value survives beside bad ones.
    remote->typed["PowerUpRadar"] = {
        {"purchaseCost", -4},
        {"costCurrencyType", "NO_ADS_ALL"},
        {"digsiteConfigs",
         {{"0", {{"targetAmberProbability", 1.5}, {"targetFossilProbability", -1}, {"targetCollectionItemProbability", 0.3}}}}}};
    engine::ScopedLogCapture log;
    const PowerUpRadarConfig config = PowerUpRadarConfig::Read(remote.get());
    EXPECT_EQ(config.purchaseCost, 0);
    EXPECT_EQ(config.costCurrencyType, "HARD");
    ASSERT_EQ(config.digsiteConfigs.count(0), 1u);
    // Each chance is held to 0..1 on its own and the three are not rescaled, so they add up to 1.3
    // here.
    EXPECT_FLOAT_EQ(config.digsiteConfigs.at(0).targetAmberProbability, 1);
    EXPECT_FLOAT_EQ(config.digsiteConfigs.at(0).targetFossilProbability, 0);
    EXPECT_FLOAT_EQ(config.digsiteConfigs.at(0).targetCollectionItemProbability, 0.3f);
    EXPECT_TRUE(log.Contains("does not buy radars"));
}

TEST(RadarBalance, TheShippedDefaultCoversEveryDigsite)
{
    std::ifstream file(std::string(CRETAVALE_ASSETS_DIR) + "/RemoteConfig/PowerUps.json");
    // A missing file, broken JSON or an absent PowerUpRadar section throws here and fails the
    // test.
    PowerUpRadarConfig config = json::parse(file).at("PowerUpRadar").get<PowerUpRadarConfig>();
    config.Validate();
    EXPECT_GT(config.purchaseCost, 0);
    for (const auto& digsite : Cretavale::Expedition::ExpeditionConfig::Shipped())
    {
        SCOPED_TRACE(digsite.expeditionId);
        // Stops before at() would throw on a digsite without an entry; the trace gives its id.
        ASSERT_EQ(config.digsiteConfigs.count(digsite.expeditionId), 1u);
        const auto& entry = config.digsiteConfigs.at(digsite.expeditionId);
        // The sum matters because a draw beyond it goes to the last kind with finds: chances
        // adding up to 0.9 would hand that kind the draws from 0.9 upwards as well.
        EXPECT_NEAR(entry.targetAmberProbability + entry.targetFossilProbability +
                        entry.targetCollectionItemProbability,
                    1.0f, 1e-5f);
    }
}

} // namespace
} // namespace expeditiontest
