/*
 * Checks vault upgrades driven by a level table: reading the value at a level, pricing and
 * unlocking the next one, storing the level reached and reporting it to analytics. The level lives
 * in a save keyed by vault and upgrade id, while the table comes from configuration, so the two
 * can disagree and several tests store levels the table does not have. The last test needs no
 * database; it reads the shipped table and holds its schema against good and bad values.
 */
#include "EconomyTestSupport.h"
#include "economy/vault-upgrades/RemoteConfigVaultUpgrade.h"
#include "engine/log/Log.h"
#include "services/remote-config/RemoteConfigValidator.h"
#include "services/remote-config/TextResources.h"

#include <nlohmann/json.hpp>

using namespace economytest;
using namespace QuillGames::IncomeVault;

namespace
{

UpgradesRemoteConfig Table(std::vector<UpgradeRemoteConfig> levels)
{
    return UpgradesRemoteConfig{std::move(levels)};
}

// Four levels: 100, 200, 400, 800, unlocked at experience 0, 3, 5 and 8, priced 0, 10, 25, 60 HARD.
UpgradesRemoteConfig FourLevels()
{
    // Each row gives the value, unlock condition, unlock target, cost credit and cost. A row's
    // condition and price are those for reaching that level, so at level 1 the next step is judged
    // by the third row.
    return Table({{100, "GREATER_OR_EQUAL", 0, "HARD", 0},
                  {200, "GREATER_OR_EQUAL", 3, "HARD", 10},
                  {400, "GREATER_THAN", 5, "HARD", 25},
                  {800, "GREATER_OR_EQUAL", 8, "HARD", 60}});
}

class UpgradeTest : public EconomyTest
{
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        save = Await(VaultUpgradeSave::Create(provider));
    }
    // Builds an upgrade on the shared save, at the given level when that is above 0.
    std::unique_ptr<RemoteConfigVaultUpgrade> Upgrade(UpgradesRemoteConfig table, int startLevel,
                                                      std::function<int32_t()> comparing = nullptr)
    {
        // With a start level of 0 the save is left untouched, which lets a test keep a row it
        // wrote beforehand.
        if (startLevel > 0)
            save->Upgrade("CreditVault_SOFT", "Capacity", startLevel);
        // The default reads the fixture's experience at each call, so a test can change it after
        // the upgrade is built.
        if (!comparing)
            comparing = [this] { return experience; };
        return std::make_unique<RemoteConfigVaultUpgrade>("Capacity", std::move(table), "CreditVault_SOFT", save,
                                                          std::move(comparing));
    }
    std::shared_ptr<VaultUpgradeSave> save;
    int32_t experience = 0;
};

} // namespace

TEST_F(UpgradeTest, ALevelInsideTheTableReadsItsValueAndTheNextPriceAndCondition)
{
    // At level 1 the value is 200, and the next step costs the 25 HARD of the level 2 row.
    auto upgrade = Upgrade(FourLevels(), 1);
    EXPECT_EQ(upgrade->GetUpgradeLevel(), 1);
    EXPECT_EQ(upgrade->GetValueAtCurrentLevel(), 200);
    int32_t cost = -1;
    EXPECT_TRUE(upgrade->TryGetUpgradeCost(cost));
    EXPECT_EQ(cost, 25);
    EXPECT_FALSE(upgrade->IsAtMaxLevel());

    // Level 2 asks for more than 5.
    const std::pair<int32_t, bool> availability[] = {{4, false}, {5, false}, {6, true}};
    for (auto [level, available] : availability)
    {
        experience = level;
        EXPECT_EQ(upgrade->IsUpgradeAvailable(), available) << "experience " << level;
    }

    EXPECT_TRUE(upgrade->TryUpgrade(1));
    EXPECT_EQ(upgrade->GetUpgradeLevel(), 2);
    EXPECT_EQ(upgrade->GetValueAtCurrentLevel(), 400);
    auto events = analytics->Named("ql_vault_upgrade");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Keys(), (std::vector<std::string>{"vault_id", "level_after", "upgrade_value_after",
                                                          "transaction_credit", "credit_delta"}));
    EXPECT_EQ(events[0].Text("vault_id"), "CreditVault_SOFT");
    // Analytics count levels from one: stored level 2 is reported as 3.
    EXPECT_EQ(events[0].Number("level_after"), 3);
    EXPECT_EQ(events[0].Number("upgrade_value_after"), 400);
    EXPECT_EQ(events[0].Text("transaction_credit"), "HARD");
    EXPECT_EQ(events[0].Number("credit_delta"), 25);
    // The row's key joins the vault id and the upgrade id with an underscore, and its level is the
    // zero-based one.
    EXPECT_EQ(Rows("VaultUpgradeDao", "VaultUpgradeId", "UpgradeLevel"),
              (std::map<std::string, double>{{"CreditVault_SOFT_Capacity", 2}}));
}

TEST_F(UpgradeTest, TheLastLevelOffersNothingFurther)
{
    auto upgrade = Upgrade(FourLevels(), 3);
    // Well above every unlock target, so the refusals below come from the level and not from the
    // experience.
    experience = 100;
    EXPECT_TRUE(upgrade->IsAtMaxLevel());
    int32_t cost = -1;
    EXPECT_FALSE(upgrade->TryGetUpgradeCost(cost));
    // The output is overwritten with 0 on failure, so the -1 does not survive.
    EXPECT_EQ(cost, 0);
    EXPECT_FALSE(upgrade->IsUpgradeAvailable());
    EXPECT_FALSE(upgrade->TryUpgrade(1));
    EXPECT_EQ(upgrade->GetUpgradeLevel(), 3);
    EXPECT_TRUE(analytics->Named("ql_vault_upgrade").empty());
}

TEST_F(UpgradeTest, UnlockConditionsCompareAsNamed)
{
    // Each value is compared with a target of 5. Names are case-sensitive: "greater_than" with 9
    // would hold if case were ignored, and a name that is not known never holds.
    const struct
    {
        const char* condition;
        int32_t value;
        bool holds;
    } cases[] = {{"GREATER_OR_EQUAL", 5, true},
                 {"GREATER_OR_EQUAL", 4, false},
                 {"GREATER_THAN", 5, false},
                 {"GREATER_THAN", 6, true},
                 {"EQUAL", 5, true},
                 {"EQUAL", 6, false},
                 {"LESS_THAN", 4, true},
                 {"LESS_THAN", 5, false},
                 {"LESS_OR_EQUAL", 5, true},
                 {"LESS_OR_EQUAL", 6, false},
                 {"greater_than", 9, false},
                 {"", 5, false}};
    for (const auto& c : cases)
        EXPECT_EQ(UnlockConditions::Holds(c.condition, c.value, 5), c.holds) << c.condition << " " << c.value;

    // Built directly, because the fixture's Upgrade would replace an empty function with the one
    // reading experience.
    auto withoutComparing = std::make_unique<RemoteConfigVaultUpgrade>("Capacity", FourLevels(), "CreditVault_SOFT",
                                                                       save, std::function<int32_t()>());
    EXPECT_FALSE(withoutComparing->IsUpgradeAvailable()) << "no comparing value, no upgrade";
}

TEST_F(UpgradeTest, AnEmptyOrShrunkenTableNeverReadsOutsideItself)
{
    // With no levels the value is 0 and level 0 already counts as the maximum, so nothing can be
    // bought or read.
    auto empty = Upgrade(Table({}), 0);
    int32_t value = -1, cost = -1;
    EXPECT_EQ(empty->GetValueAtCurrentLevel(), 0);
    EXPECT_TRUE(empty->IsAtMaxLevel());
    EXPECT_FALSE(empty->IsUpgradeAvailable());
    EXPECT_FALSE(empty->TryUpgrade(1));
    EXPECT_FALSE(empty->TryGetValueAtLevel(0, value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(empty->TryGetUpgradeCost(cost));

    // Stored at level 3, then the table shrank to two levels: the last level's value, not 0.
    auto shrunk = Upgrade(Table({{100, "", 0, "HARD", 0}, {200, "GREATER_OR_EQUAL", 0, "HARD", 10}}), 3);
    experience = 99;
    EXPECT_EQ(shrunk->GetUpgradeLevel(), 3);
    EXPECT_EQ(shrunk->GetValueAtCurrentLevel(), 200);
    EXPECT_TRUE(shrunk->IsAtMaxLevel());
    EXPECT_FALSE(shrunk->IsUpgradeAvailable());
    EXPECT_FALSE(shrunk->TryUpgrade(1));
    EXPECT_FALSE(shrunk->TryGetValueAtLevel(3, value));
    EXPECT_TRUE(shrunk->TryGetValueAtLevel(1, value));
    EXPECT_EQ(value, 200);
}

TEST_F(UpgradeTest, ANegativeStoredLevelIsLevelZeroEverywhere)
{
    save->Upgrade("CreditVault_SOFT", "Capacity", -3); // a damaged row
    // The start level of 0 keeps the -3 row in place, and the level is read as 0.
    auto single = Upgrade(Table({{100, "GREATER_OR_EQUAL", 0, "HARD", 0}}), 0);
    experience = 99;
    int32_t cost = -1;
    EXPECT_EQ(single->GetUpgradeLevel(), 0);
    EXPECT_EQ(single->GetValueAtCurrentLevel(), 100);
    EXPECT_TRUE(single->IsAtMaxLevel());
    EXPECT_FALSE(single->IsUpgradeAvailable());
    EXPECT_FALSE(single->TryGetUpgradeCost(cost));
    EXPECT_FALSE(single->TryUpgrade(1));

    auto four = Upgrade(FourLevels(), 0);
    EXPECT_TRUE(four->IsUpgradeAvailable());
    EXPECT_TRUE(four->TryGetUpgradeCost(cost));
    // The price of the step from level 0 to 1, as for a vault that was never upgraded.
    EXPECT_EQ(cost, 10);
    EXPECT_TRUE(four->TryUpgrade(1));
    EXPECT_EQ(four->GetUpgradeLevel(), 1);
    EXPECT_EQ(four->GetValueAtCurrentLevel(), 200);
    // The step counts from the corrected level 0, so 1 is stored and not -3 + 1 = -2.
    EXPECT_EQ(Rows("VaultUpgradeDao", "VaultUpgradeId", "UpgradeLevel"),
              (std::map<std::string, double>{{"CreditVault_SOFT_Capacity", 1}}));
}

TEST_F(UpgradeTest, UpgradesStopAtTheLastLevelAndNeedAPositiveStep)
{
    auto upgrade = Upgrade(FourLevels(), 0);
    engine::ScopedLogCapture log;
    EXPECT_FALSE(upgrade->TryUpgrade(0));
    EXPECT_FALSE(upgrade->TryUpgrade(-2));
    // One error for each refused step, 0 and -2.
    EXPECT_EQ(log.Count("refused", engine::LogLevel::Error), 2u);
    EXPECT_EQ(upgrade->GetUpgradeLevel(), 0);

    // Experience is still 0, below the level 1 target of 3. TryUpgrade does not ask for the unlock
    // condition; a caller gets that from IsUpgradeAvailable.
    EXPECT_TRUE(upgrade->TryUpgrade(1));
    EXPECT_EQ(Rows("VaultUpgradeDao", "VaultUpgradeId", "UpgradeLevel"),
              (std::map<std::string, double>{{"CreditVault_SOFT_Capacity", 1}}))
        << "the first upgrade writes the row joining vault and upgrade ids";
    // From level 1 a step of 10 would reach 11; it is cut to the last index, 3, and reported as
    // level 4.
    EXPECT_TRUE(upgrade->TryUpgrade(10));
    EXPECT_EQ(upgrade->GetUpgradeLevel(), 3) << "held at the last level";
    EXPECT_EQ(analytics->Named("ql_vault_upgrade").back().Number("level_after"), 4);

    // A restart reads the stored level back.
    Restart();
    // A new save is created after the restart, so the level comes from storage and not from the
    // memory of the old one.
    auto again = Await(VaultUpgradeSave::Create(provider));
    EXPECT_EQ(again->GetVaultUpgradeLevel("CreditVault_SOFT", "Capacity"), 3);
    // Levels are kept per vault, and a vault without a row is at level 0.
    EXPECT_EQ(again->GetVaultUpgradeLevel("CreditVault_HARD", "Capacity"), 0);
}

TEST(SafeCapacitySchemaTest, TheShippedTableReadsAndTheSchemaRefusesAnEmptyOrBrokenOne)
{
    std::ifstream in(std::filesystem::path(CRETAVALE_ASSETS_DIR) / "RemoteConfig/Economy.json");
    auto defaults = nlohmann::json::parse(in);
    auto table = defaults.at("MuseumSafeCapacityConfig").get<UpgradesRemoteConfig>();
    // At least two levels, so that the comparison below runs at least once.
    ASSERT_GE(table.Upgrades.size(), 2u);
    for (size_t i = 1; i < table.Upgrades.size(); ++i)
    {
        EXPECT_GT(table.Upgrades[i].Value, table.Upgrades[i - 1].Value) << "each level holds more";
        // Neighbouring levels may share an unlock target, but the value has to grow strictly.
        EXPECT_GE(table.Upgrades[i].UnlockTarget, table.Upgrades[i - 1].UnlockTarget);
        EXPECT_EQ(table.Upgrades[i].UpgradeCostId, "HARD");
    }

    std::ifstream schemaFile(std::filesystem::path(CRETAVALE_ASSETS_DIR) /
                             "RemoteConfigSchema/MuseumSafeCapacityConfig.json");
    std::string schema((std::istreambuf_iterator<char>(schemaFile)), {});
    QuillGames::RemoteConfigValidator validator;
    validator.Init({{"MuseumSafeCapacityConfig", schema}});
    // The first table is valid. The others have no levels, a value of 0, an unknown condition
    // name, missing fields, or no Upgrades at all.
    const std::pair<const char*, bool> values[] = {
        {R"({"Upgrades": [{"Value": 500, "UnlockCondition": "EQUAL", "UnlockTarget": 0, "UpgradeCostId": "HARD", "UpgradeCostAmount": 0}]})",
         true},
        {R"({"Upgrades": []})", false},
        {R"({"Upgrades": [{"Value": 0, "UnlockCondition": "EQUAL", "UnlockTarget": 0, "UpgradeCostId": "HARD", "UpgradeCostAmount": 0}]})",
         false},
        {R"({"Upgrades": [{"Value": 500, "UnlockCondition": "MORE", "UnlockTarget": 0, "UpgradeCostId": "HARD", "UpgradeCostAmount": 0}]})",
         false},
        {R"({"Upgrades": [{"Value": 500}]})", false},
        {R"({})", false},
    };
    for (auto [text, valid] : values)
    {
        std::vector<std::string> errors;
        EXPECT_EQ(validator.ValidateValue("MuseumSafeCapacityConfig", text, errors), valid) << text;
    }
}
