/*
 * Runs the one-time migrations of older save files against a test database and checks the rows
 * they leave. Each test writes encoded upgrade or currency files into the fixture's folder, awaits
 * a migration, then reads whole tables back through Rows, Dna or Credits. Expected DNA follows
 * from the timeline built by Research, where a level is worth the sum of its steps. The last test
 * instead prepares a database at 1.7.0 and lets DatabaseProvider run the game's own migration list
 * while it initializes.
 */
#include "GrowthTestSupport.h"
#include "collection/cosmetics/CosmeticsDaos.h"
#include "collection/research/DnaResearchDao.h"
#include "collection/upgrades/DinoUpgradeDao.h"
#include "collection/upgrades/migration/DinoUpgradeSystemDataMigration.h"
#include "database/DataMigration.h"
#include "database/DataMigrationDao.h"
#include "economy/credits/CreditsDAO.h"
#include "engine/core/FileSystem.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "legacy-save/LegacyFormat.h"
#include "shell/GameDataMigrations.h"

#include <gtest/gtest.h>

namespace
{
using namespace growthtest;
using Cretavale::Research::DnaResearchConfig;
using Cretavale::Research::DnaResearchDao;
using Cretavale::Upgrades::CurrencyDataMigration;
using Cretavale::Upgrades::DinoUpgradeDao;
using Cretavale::Upgrades::DinoUpgradeSystemDataMigration;
using QuillGames::Persistence::CreditsDAO;

// Stegosaurus (1) and Allosaurus (2) with six-step timelines needing 10, 20, 30, 40, 50, 60 DNA; Camptosaurus (3)
// has no timeline.
DnaResearchConfig Research()
{
    // One timeline serves both dinosaurs, so a level is worth the same DNA for either: levels 1 to
    // 6 add up to 10, 30, 60, 100, 150 and 210. Changing a step shifts the totals expected below.
    Cretavale::Research::DinoDnaResearchConfig timeline;
    for (int i = 1; i <= 6; ++i)
    {
        timeline.UpgradesPriority.push_back("step0" + std::to_string(i));
        timeline.DnaUnlockRequirementsArray.push_back({10 * i, 5, "RESEARCH"});
    }
    DnaResearchConfig config;
    config.DinoDnaResearchConfigDict = {{1, timeline}, {2, timeline}};
    return config;
}

// The name lookup handed to the migration. An unknown name gives nullopt, which is how "Dodo"
// comes to be skipped with a warning.
std::optional<int32_t> IdOf(const std::string& name)
{
    static const std::map<std::string, int32_t> ids = {{"Stegosaurus", 1}, {"Allosaurus", 2}, {"Camptosaurus", 3}};
    auto found = ids.find(name);
    // The explicit optional gives both branches a common type; nullopt and a plain int32_t have
    // none.
    return found == ids.end() ? std::nullopt : std::optional<int32_t>(found->second);
}

class UpgradeMigrationTest : public GrowthTest
{
protected:
    // Names and levels are two parallel lists matched by position. Their lengths are not checked
    // here, so a test can write a file whose lists don't fit together.
    void WriteUpgradeFile(std::vector<std::string> keys, std::vector<int32_t> values)
    {
        Cretavale::UpgradeData data;
        data.upgradeKeys = std::move(keys);
        data.upgradeValues = std::move(values);
        engine::FileSystem::WriteFileAtomic(folder_ / "UpgradeData.data", Cretavale::LegacyFormat::Encode(data));
    }
    void WriteCurrencyFile(Cretavale::CurrencyData data)
    {
        engine::FileSystem::WriteFileAtomic(folder_ / "Currency.data", Cretavale::LegacyFormat::Encode(data));
    }
    void MigrateUpgrades() { Await(DinoUpgradeSystemDataMigration::MigrateData(provider_.get(), &IdOf, Research())); }
    // Reads the table as it is now. Several tests index into the result and count on rows coming
    // back in UnlockOrder order.
    template <class Row> std::vector<Row> Rows() { return Await(provider_->GetDatabase(true)->GetTable<Row>()); }
    // Keyed by dinosaur, so comparing the whole map also shows that no other dinosaur got a row.
    // Two rows for one dinosaur would collapse into the later one instead of failing.
    std::map<int32_t, int32_t> Dna()
    {
        std::map<int32_t, int32_t> dna;
        for (const auto& row : Rows<DnaResearchDao>())
            dna[row.DinoId] = row.DnaAmount;
        return dna;
    }
    std::map<std::string, double> Credits()
    {
        std::map<std::string, double> credits;
        for (const auto& row : Rows<CreditsDAO>())
            credits[row.CreditId] = row.CreditValue;
        return credits;
    }
};

TEST_F(UpgradeMigrationTest, LevelTwoGivesTwoPedestalsAndTheFirstTwoStepsDnaLevelFiveOnlyDna)
{
    // The three cases of a level: 2 gives pedestals and DNA, 5 gives DNA but no pedestal, and 0
    // gives neither.
    WriteUpgradeFile({"Stegosaurus", "Allosaurus", "Camptosaurus"}, {2, 5, 0});
    MigrateUpgrades();
    auto rows = Rows<DinoUpgradeDao>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].UnlockOrder, 0);
    EXPECT_EQ(rows[0].DinoId, 1);
    EXPECT_EQ(rows[0].UpgradeId, "pedestal01");
    EXPECT_EQ(rows[1].UnlockOrder, 1);
    EXPECT_EQ(rows[1].UpgradeId, "pedestal02");
    // Stegosaurus gets 10 + 20 = 30, Allosaurus 10 + 20 + 30 + 40 + 50 = 150. Camptosaurus must
    // have no entry at all, not one of 0.
    EXPECT_EQ(Dna(), (std::map<int32_t, int32_t>{{1, 30}, {2, 150}}));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "UpgradeData.data"));
}

TEST_F(UpgradeMigrationTest, DnaIsAddedOnTopOfAnEarlierRowAndNumbersGoOnFromTheTable)
{
    {
        auto database = provider_->GetDatabase(true);
        DnaResearchDao earlier{1, 7};
        Await(database->InsertData(std::move(earlier)));
        // Takes number 0 for another dinosaur. Numbers are shared by the whole table, so this row
        // counts when Stegosaurus gets its new ones.
        DinoUpgradeDao bought{0, 2, "chance01"};
        Await(database->InsertData(std::move(bought)));
        // A pedestal the dinosaur has already is not added twice.
        DinoUpgradeDao pedestal{1, 1, "pedestal01"};
        Await(database->InsertData(std::move(pedestal)));
    }
    // Level 3 stands for pedestal01 to pedestal03. The first is stored already, so only two rows
    // are added, and they take 2 and 3 after the stored 0 and 1.
    WriteUpgradeFile({"Stegosaurus"}, {3});
    MigrateUpgrades();
    EXPECT_EQ(Dna().at(1), 7 + 60);
    auto rows = Rows<DinoUpgradeDao>();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].UnlockOrder, 2);
    EXPECT_EQ(rows[2].UpgradeId, "pedestal02");
    EXPECT_EQ(rows[3].UpgradeId, "pedestal03");
}

TEST_F(UpgradeMigrationTest, BadEntriesAreSkippedWithAWarningAndTheRestIsMigrated)
{
    // More levels than the timeline has steps gives all of them.
    WriteUpgradeFile({"Dodo", "Camptosaurus", "Stegosaurus", "Allosaurus", "Extra"}, {2, 1, -3, 9});
    // The file pairs Dodo with 2, Camptosaurus with 1, Stegosaurus with -3 and Allosaurus with 9;
    // "Extra" has no level. Each pair takes a different path, and none may stop the ones after it.
    engine::ScopedLogCapture log;
    MigrateUpgrades();
    EXPECT_TRUE(log.Contains("\"Dodo\" is not in the catalogue; the entry is skipped", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("has the level -3; the entry is skipped", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("Camptosaurus has no research timeline", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("5 names and 4 levels", engine::LogLevel::Warning));
    // Camptosaurus keeps its pedestal without DNA; Allosaurus gets every step's DNA.
    auto rows = Rows<DinoUpgradeDao>();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].DinoId, 3);
    // Level 9 is cut to the six steps there are, 10 + 20 + 30 + 40 + 50 + 60 = 210. It brings no
    // pedestal, as the single row above shows.
    EXPECT_EQ(Dna(), (std::map<int32_t, int32_t>{{2, 210}}));
}

TEST_F(UpgradeMigrationTest, NoFileOrADamagedOneMigratesNothing)
{
    engine::ScopedLogCapture log;
    MigrateUpgrades();
    Await(CurrencyDataMigration::MigrateData(provider_.get()));
    // A missing file is an ordinary case and must stay silent. This has to be checked before the
    // unreadable files are written, because the same capture then collects their warnings.
    EXPECT_EQ(log.Count("", engine::LogLevel::Warning), 0u);
    // Both files are well-formed but hold a record of another type, so they are turned down for
    // what they contain and not for broken bytes.
    for (const char* file : {"UpgradeData.data", "Currency.data"})
        engine::FileSystem::WriteFileAtomic(folder_ / file,
                                            Cretavale::LegacyFormat::Encode(Cretavale::ExperienceSaveData{1, 2}));
    MigrateUpgrades();
    Await(CurrencyDataMigration::MigrateData(provider_.get()));
    EXPECT_TRUE(log.Contains("is not an upgrade file this game can read", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("is not a currency file this game can read", engine::LogLevel::Warning));
    EXPECT_TRUE(Rows<DinoUpgradeDao>().empty());
    EXPECT_TRUE(Rows<CreditsDAO>().empty());
}

TEST_F(UpgradeMigrationTest, TheCurrencyFileWithoutEarlierCreditsBecomesTheBalancesWithoutAnApology)
{
    // Removes a flag that may be left from before, so the 0 read at the end comes from this
    // migration alone.
    engine::PlayerPrefs::DeleteKey(CurrencyDataMigration::ApologyPopupKey);
    WriteCurrencyFile({120, 35, 8});
    Await(CurrencyDataMigration::MigrateData(provider_.get()));
    EXPECT_EQ(Credits(), (std::map<std::string, double>{{"SOFT", 120}, {"RESEARCH", 35}, {"HARD", 8}}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CurrencyDataMigration::ApologyPopupKey), 0);
}

TEST_F(UpgradeMigrationTest, TheCurrencyFileAddsToEarlierCreditsAndTheMuseumApologises)
{
    {
        auto database = provider_->GetDatabase(true);
        CreditsDAO soft{"SOFT", 50};
        Await(database->InsertData(std::move(soft)));
    }
    // SOFT is added to the stored balance, 50 + 120 = 170. The negative RESEARCH amount is left
    // out with a warning and creates no row, while HARD still goes through.
    WriteCurrencyFile({120, -4, 8});
    engine::ScopedLogCapture log;
    Await(CurrencyDataMigration::MigrateData(provider_.get()));
    EXPECT_EQ(Credits(), (std::map<std::string, double>{{"SOFT", 170}, {"HARD", 8}}));
    EXPECT_TRUE(log.Contains("holds -4 RESEARCH", engine::LogLevel::Warning));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CurrencyDataMigration::ApologyPopupKey), 1);
}

TEST_F(UpgradeMigrationTest, TheOneFormatReadsWhatTheWriterWrote)
{
    const Cretavale::CurrencyData data{1, -2, 3};
    EXPECT_EQ(Cretavale::LegacyFormat::Decode<Cretavale::CurrencyData>(Cretavale::LegacyFormat::Encode(data)), data);
    // Cutting off the last four bytes must end in an exception, not in a record that is only
    // partly filled.
    std::string bytes = Cretavale::LegacyFormat::Encode(data);
    EXPECT_THROW(Cretavale::LegacyFormat::Decode<Cretavale::CurrencyData>(bytes.substr(0, bytes.size() - 4)),
                 Cretavale::Nrbf::FormatError);
}

// An update from 1.7: the game's list runs "1.8", "1.10" and "1.16" in that order, each awaited before the
// database reports itself ready, and once.
TEST_F(UpgradeMigrationTest, AnUpdateRunsTheGrowthMigrationsInOrderOnceThroughTheGamesList)
{
    // The fixture's own provider has to let go of the database before the block below prepares the
    // same file as an older version.
    CloseDatabase();
    {
        QuillGames::Database::SQLDatabase older("GamePersistence", PathOf("GamePersistence.db"));
        // The stored version decides which migrations are due. It has to be compared by number: as
        // text, "1.10" and "1.16" sort before "1.7.0" and would be passed over.
        QuillGames::Database::DataMigrationDao version{"Application", "1.7.0"};
        Await(older.InsertData(std::move(version)));
        // The progress values 5 and 3 are there to be rewritten: after the update the acquired
        // pose stands at 1 and the started one at 0.
        Cretavale::Cosmetics::PoseAcquisitionDao acquired{"Stegosaurus-Alert", 1, true, false, 5};
        Cretavale::Cosmetics::PoseAcquisitionDao started{"Stegosaurus-Grazing", 1, false, false, 3};
        Await(older.InsertData(std::move(acquired)));
        Await(older.InsertData(std::move(started)));
    }
    remote->typed["DnaResearch"] = {{"DinoDnaResearchConfigDict",
                                     {{"1",
                                       {{"UpgradesPriority", {"pedestal01", "chance01"}},
                                        {"DnaUnlockRequirementsArray",
                                         {{{"DnaNeeded", 10}, {"PurchaseCost", 1}, {"CurrencyType", "SOFT"}},
                                          {{"DnaNeeded", 20}, {"PurchaseCost", 1}, {"CurrencyType", "SOFT"}}}}}}}}};
    ServiceLocator::GameServices::RegisterService<QuillGames::IRemoteConfig>(remote);
    WriteUpgradeFile({"Stegosaurus"}, {1});
    WriteCurrencyFile({10, 0, 0});
    auto settings = []
    {
        return QuillGames::Database::DataMigrationSettings{
            "1.22.0", {}, QuillGames::Database::MigrationsOf(Cretavale::GameDataMigrations())};
    };
    // The second pass opens the updated database again and expects the same numbers. DNA is the
    // telling one: a repeated upgrade migration would add another 10 and give 20, whereas pedestal
    // rows are never doubled anyway.
    for (int run = 0; run < 2; ++run)
    {
        provider_ = std::make_shared<QuillGames::Database::DatabaseProvider>(
            "GamePersistence", PathOf("GamePersistence.db"), QuillGames::Database::DataMigrationOptions::Update, false,
            settings());
        ASSERT_TRUE(Await(provider_->Initialized()));
        EXPECT_FALSE(provider_->MigrationError());
        // Everything is there when the provider says it is ready.
        EXPECT_EQ(Rows<DinoUpgradeDao>().size(), 1u);
        EXPECT_EQ(Dna().at(1), 10);
        EXPECT_EQ(Credits().at("SOFT"), 10);
        auto poses = Rows<Cretavale::Cosmetics::PoseAcquisitionDao>();
        ASSERT_EQ(poses.size(), 2u);
        EXPECT_EQ(poses[0].AcquisitionProgress, 1);
        EXPECT_EQ(poses[1].AcquisitionProgress, 0);
        CloseDatabase();
        ServiceLocator::GameServices::RegisterService<QuillGames::IRemoteConfig>(remote);
    }
}

} // namespace
