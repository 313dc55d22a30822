/*
 * Checks how an older player's Inventory.data is turned into database rows. OldFossil and
 * OlderPlayer build the old data, WriteLegacyFile encodes it into the test folder, Migrate opens
 * the database and runs the migration, and Rows reads the resulting tables. The file has to be
 * written before Migrate, and Rows needs the database that Migrate left open. The last test takes
 * another way in, through the database provider and the game's list of migrations.
 */
#include "CollectionTestSupport.h"
#include "collection/inventory/migration/InventorySaveDataMigration.h"
#include "database/DataMigration.h"
#include "database/DataMigrationDao.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "legacy-save/LegacyFormat.h"
#include "shell/GameDataMigrations.h"

#include <gtest/gtest.h>

namespace
{
using namespace collectiontest;
using Cretavale::InventoryData;
using Cretavale::LegacyAmberData;
using Cretavale::LegacyFossilData;
using Cretavale::Inventory::InventorySaveDataMigration;
using Cretavale::Inventory::OldCollectedAmbersDao;
using Cretavale::Inventory::OldCollectedFossilsDao;
using State = CollectableAnalysisState;

// The state flags stay at their defaults for the caller to set. The analysis start lies 600000000
// ticks after the time found, so a test can tell which of the two a row received.
LegacyFossilData OldFossil(const char* dino, int32_t id, const char* bone, int32_t rarity)
{
    LegacyFossilData fossil;
    fossil.dinossaur = dino;
    fossil.dinossaurId = id;
    fossil.nameString = std::string("DinoName_") + dino;
    fossil.fossil = bone;
    fossil.fossilMeshNames = std::vector<std::string>{bone};
    fossil.rarity = rarity;
    fossil.totalTimeToRevealInSeconds = 20;
    fossil.timeFoundTicks = 638000000000000000;
    fossil.startAnalysisTimeTicks = 638000000600000000;
    return fossil;
}

// A player of an older version: three fossils in every state, two ambers, two unlocked dinosaurs.
InventoryData OlderPlayer()
{
    InventoryData data;
    auto revealed = OldFossil("Stegosaurus", 1, "Skull", 2);
    // The flags pile up: a revealed fossil has also finished and been in analysis. The row must
    // take the furthest state, so these three flags give REVEALED, the two below give
    // FINISHED_ANALYSIS and inAnalysis alone gives IN_ANALYSIS.
    revealed.revealed = revealed.finishedAnalysis = revealed.inAnalysis = true;
    auto finished = OldFossil("Stegosaurus", 1, "Tail", 0);
    finished.finishedAnalysis = finished.inAnalysis = true;
    auto running = OldFossil("Allosaurus", 2, "Skull", 1);
    running.inAnalysis = true;
    running.originalExpeditionId = 0;
    auto waiting = OldFossil("Velociraptor", 4, "Skull", 0);
    // Only the bone name is absent; the row is still made, with no value in Fossil.
    waiting.fossil.reset();
    waiting.waitingToAnalysis = true;
    waiting.originalExpeditionId = 1;
    data.fossilCollected = std::vector<LegacyFossilData>{revealed, finished, running, waiting};
    LegacyAmberData amber;
    amber.dinossaurId = 2;
    amber.revealed = true;
    amber.totalTimeToRevealInSeconds = 45;
    amber.startAnalysisTimeTicks = 637000000000000000;
    amber.timeFoundTicks = 636000000000000000;
    amber.originalExpeditionId = 3;
    LegacyAmberData second;
    second.dinossaurId = 1;
    data.amberCollected = std::vector<LegacyAmberData>{amber, second};
    data.dinossaurUnlocked = std::vector<std::string>{"Stegosaurus", "Allosaurus"};
    return data;
}

class InventoryMigrationTest : public CollectionTest
{
protected:
    void WriteLegacyFile(const InventoryData& data)
    {
        engine::FileSystem::WriteFileAtomic(folder_ / "Inventory.data", Cretavale::LegacyFormat::Encode(data));
    }
    // The raw pointer stays valid because Await finishes within the same full expression, while
    // the value returned by OpenDatabase is still alive.
    void Migrate() { Await(InventorySaveDataMigration::MigrateData(OpenDatabase().get())); }
    template <class Row> std::vector<Row> Rows() { return Await(provider_->GetDatabase(true)->GetTable<Row>()); }
};

TEST_F(InventoryMigrationTest, WithoutTheOlderFileNothingHappens)
{
    // The capture has to exist before Migrate runs. A missing file is an ordinary case and logs no
    // warning, unlike the damaged one further down.
    engine::ScopedLogCapture log;
    Migrate();
    EXPECT_TRUE(Rows<OldCollectedFossilsDao>().empty());
    EXPECT_TRUE(Rows<UnlockedDinosaursDao>().empty());
    EXPECT_EQ(log.Count("", engine::LogLevel::Warning), 0u);
}

TEST_F(InventoryMigrationTest, TheOlderFileBecomesRowsOfThatVersionWithIdsFromOneMappedStatesAndResolvedNames)
{
    WriteLegacyFile(OlderPlayer());
    Migrate();

    auto ambers = Rows<OldCollectedAmbersDao>();
    ASSERT_EQ(ambers.size(), 2u);
    // Ids follow the order of the old list and start at one in each table, so an amber and a
    // fossil can both have id 1.
    EXPECT_EQ(ambers[0].UniqueCollectableId, 1);
    EXPECT_EQ(ambers[0].DinosaurId, 2);
    EXPECT_EQ(ambers[0].AnalysisState, State::REVEALED);
    EXPECT_EQ(ambers[0].AnalysisDurationInSeconds, 45);
    EXPECT_EQ(ambers[0].StartAnalysisTimeTicks, 637000000000000000);
    EXPECT_EQ(ambers[0].TimeFoundTicks, 636000000000000000);
    EXPECT_EQ(ambers[0].OriginalExpeditionId, 3);
    EXPECT_EQ(ambers[1].UniqueCollectableId, 2);
    EXPECT_EQ(ambers[1].AnalysisState, State::WAITING);

    auto fossils = Rows<OldCollectedFossilsDao>();
    ASSERT_EQ(fossils.size(), 4u);
    // Same order as the fossils in OlderPlayer. The size assertion above stops the test before an
    // extra row could index past these four.
    const State states[] = {State::REVEALED, State::FINISHED_ANALYSIS, State::IN_ANALYSIS, State::WAITING};
    for (size_t i = 0; i < fossils.size(); ++i)
    {
        EXPECT_EQ(fossils[i].UniqueCollectableId, static_cast<int32_t>(i + 1));
        EXPECT_EQ(fossils[i].AnalysisState, states[i]);
        // Fossils keep their own analysis start, not the moment they were found.
        EXPECT_EQ(fossils[i].StartAnalysisTimeTicks, 638000000600000000);
        EXPECT_EQ(fossils[i].TimeFoundTicks, 638000000000000000);
    }
    EXPECT_EQ(fossils[0].Dinosaur, "Stegosaurus");
    EXPECT_EQ(fossils[0].NameLocaleKey, "DinoName_Stegosaurus");
    EXPECT_EQ(fossils[0].Fossil, "Skull");
    EXPECT_EQ(fossils[0].Rarity, FossilRarity::SUPERB);
    EXPECT_EQ(fossils[2].DinosaurId, 2);
    EXPECT_FALSE(fossils[3].Fossil.has_value());
    EXPECT_EQ(fossils[3].OriginalExpeditionId, 1);

    // Names resolved through the shipped catalogue.
    auto unlocked = Rows<UnlockedDinosaursDao>();
    ASSERT_EQ(unlocked.size(), 2u);
    EXPECT_EQ(unlocked[0].DinosaurId, 1);
    EXPECT_EQ(unlocked[1].DinosaurId, 2);
    // The file stays where it was.
    EXPECT_TRUE(std::filesystem::exists(folder_ / "Inventory.data"));

    // The inventory of today reads the same tables (the box column is added) and writes to them.
    auto inventory = StartInventory();
    EXPECT_EQ(inventory->GetOwnedFossils(false, true).size(), 1u);
    EXPECT_TRUE(inventory->HasDinoUnlocked(2));
    auto fresh = Fossil(*inventory, 1, "Neck");
    // The migrated fossils hold ids 1 to 4, and a new find takes the largest plus two: 4 + 2 = 6.
    EXPECT_EQ(fresh->UniqueCollectableId(), 6);
    inventory->AddCollectableToInventory(fresh);
    inventory = RestartInventory();
    EXPECT_EQ(inventory->GetOwnedFossils(false, false, 1, "Neck").size(), 1u);
}

TEST_F(InventoryMigrationTest, BadEntriesAreSkippedWithAWarningAndTheRestIsMigrated)
{
    auto data = OlderPlayer();
    // At the front, a skipped entry that used up an id would show: the first fossil kept must
    // still get id 1.
    data.fossilCollected->insert(data.fossilCollected->begin(), OldFossil("Dodo", 99, "Skull", 0));
    data.fossilCollected->push_back(OldFossil("Stegosaurus", 1, "Neck", 7));
    // A fossil whose id is stale but whose name is known takes the catalogue's id.
    data.fossilCollected->push_back(OldFossil("Triceratops", 70, "Jaw", 1));
    LegacyAmberData lost;
    lost.dinossaurId = 77;
    data.amberCollected->insert(data.amberCollected->begin(), lost);
    data.dinossaurUnlocked->insert(data.dinossaurUnlocked->begin(), "Dodo");
    WriteLegacyFile(data);

    engine::ScopedLogCapture log;
    Migrate();
    // One warning for each bad entry: the Dodo fossil, the fossil with rarity 7, the amber of
    // dinosaur 77 and the unlocked name Dodo. Triceratops is corrected, not skipped, so it adds
    // none.
    EXPECT_EQ(log.Count("the entry is skipped", engine::LogLevel::Warning), 4u);
    EXPECT_TRUE(log.Contains("Dodo", engine::LogLevel::Warning));
    auto fossils = Rows<OldCollectedFossilsDao>();
    // Seven fossils went in and two were dropped. Triceratops, last in the list, ends at index 4
    // with dinosaur id 7 instead of 70.
    ASSERT_EQ(fossils.size(), 5u);
    EXPECT_EQ(fossils[0].UniqueCollectableId, 1);
    EXPECT_EQ(fossils[0].Fossil, "Skull");
    EXPECT_EQ(fossils[4].DinosaurId, 7);
    EXPECT_EQ(Rows<OldCollectedAmbersDao>().size(), 2u);
    EXPECT_EQ(Rows<UnlockedDinosaursDao>().size(), 2u);
}

TEST_F(InventoryMigrationTest, ADamagedOrForeignFileCountsAsNoFileWithOneWarning)
{
    const std::string good = Cretavale::LegacyFormat::Encode(OlderPlayer());
    const std::string foreign = Cretavale::LegacyFormat::Encode(Cretavale::ExperienceSaveData{120, 3});
    // Half of a good file, a well-formed file of another save type, and plain text: each must end
    // in the same single warning and no rows.
    for (const std::string& bytes : {good.substr(0, good.size() / 2), foreign, std::string("not a save")})
    {
        engine::FileSystem::WriteFileAtomic(folder_ / "Inventory.data", bytes);
        engine::ScopedLogCapture log;
        Migrate();
        EXPECT_EQ(log.Count("", engine::LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains("is not an inventory file", engine::LogLevel::Warning));
        EXPECT_TRUE(Rows<OldCollectedFossilsDao>().empty());
        EXPECT_TRUE(std::filesystem::exists(folder_ / "Inventory.data"));
        CloseDatabase();
    }
}

TEST_F(InventoryMigrationTest, AnUpdateFromVersionNineteenRunsItOnceThroughTheGamesMigrationList)
{
    WriteLegacyFile(OlderPlayer());
    // A player of that version who had finished the guided onboarding: the tutorial's redesign (1.22) keeps their
    // finds (one who had not starts the new tutorial from scratch, without them).
    Cretavale::PlayerData player;
    Cretavale::OldTutorialData tutorial;
    tutorial.tutorialPart = 4;
    tutorial.tutorialDone = true;
    player.tutorialBefore1213 = tutorial;
    engine::FileSystem::WriteFileAtomic(folder_ / "Player.data", Cretavale::LegacyFormat::Encode(player));
    {
        // The block destroys this handle before the provider opens the same file. The row records
        // 1.19.0 as the application's version, which is where the update starts.
        QuillGames::Database::SQLDatabase older("GamePersistence", PathOf("GamePersistence.db"));
        QuillGames::Database::DataMigrationDao version{"Application", "1.19.0"};
        Await(older.InsertData(std::move(version)));
    }
    auto settings = []
    {
        return QuillGames::Database::DataMigrationSettings{
            "1.22.0", {}, QuillGames::Database::MigrationsOf(Cretavale::GameDataMigrations())};
    };
    // The first run goes from 1.19.0 to 1.22.0. Inventory.data is still on disk for the second, so
    // four rows after both runs, not eight, show that the fossils were not added twice.
    for (int run = 0; run < 2; ++run)
    {
        provider_ = std::make_shared<QuillGames::Database::DatabaseProvider>(
            "GamePersistence", PathOf("GamePersistence.db"), QuillGames::Database::DataMigrationOptions::Update, false,
            settings());
        ASSERT_TRUE(Await(provider_->Initialized()));
        EXPECT_FALSE(provider_->MigrationError());
        EXPECT_EQ(Rows<OldCollectedFossilsDao>().size(), 4u) << "run " << run;
        CloseDatabase();
    }
}

} // namespace
