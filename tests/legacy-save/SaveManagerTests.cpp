/*
 * Exercises SaveManager's records from first load to saved file: the load spread over frames, the
 * mutators that save as they change, the onboarding block, failed writes and the early read for
 * the consent step. The records are static members of SaveManager, so the tests share them by name
 * and count on a fresh run each. File contents are checked by decoding them with LegacyFormat, or
 * by loading the records again after dropping what was in memory.
 */
#include "LegacyTestSupport.h"
#include "engine/log/Log.h"
#include "legacy-save/SaveManager.h"
#include "support/TestServices.h"

#include <gtest/gtest.h>

namespace
{

using namespace Cretavale;
using legacytest::Fixture;
using legacytest::ToJson;

const std::vector<std::string> kFiles = {"Player.data",         "ExpeditionSave.data",      "UpgradeData.data",
                                         "MuseumGridSave.data", "MuseumInventorySave.data", "MuseumUpgradeSave.data",
                                         "ExperienceSave.data", "UserInfoSaveData.data"};

// A fresh run per test: the records go with it.
class SaveManagerTest : public testing_support::ServicesTest
{
protected:
    // The same data folder, a new run: what is in memory is written out and dropped.
    void NewRun() { RestartEngine(); }

    // Must run before the load under test; a record whose file is absent would load as empty and
    // without complaint.
    void CopyFixtures()
    {
        for (auto& file : kFiles)
            engine::FileSystem::WriteFileAtomic(DataDir() / file, Fixture(file));
    }

    std::vector<std::string> FilesInFolder() const
    {
        std::vector<std::string> names;
        for (auto& entry : std::filesystem::directory_iterator(DataDir()))
            names.push_back(entry.path().filename().string());
        // directory_iterator promises no order, and the lists are compared as a whole, so they are
        // sorted here.
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string Expected(const std::string& file)
    {
        std::string text = Fixture(file + ".expected");
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
};

TEST_F(SaveManagerTest, LoadAllReadsOneRecordPerFrameInItsOrder)
{
    CopyFixtures();
    engine::ScopedLogCapture log;
    auto load = SaveManager::LoadAll();
    EXPECT_TRUE(log.Sink().Contains("Loaded data from " + DataDir().string()));

    // Which records hold their file's content after each frame.
    auto loaded = [&]
    {
        // Two records cannot be compared with their fixture's JSON: loading builds the upgrade map
        // from the file's two lists, and the session start does not come from the file. One member
        // is checked for each of them instead.
        std::vector<bool> state = {
            ToJson(SaveManager::playerData).dump() == Expected("Player.data"),
            ToJson(SaveManager::expeditionSaveData).dump() == Expected("ExpeditionSave.data"),
            SaveManager::upgradeData.upgrades.has_value(),
            ToJson(SaveManager::museumGridSaveData).dump() == Expected("MuseumGridSave.data"),
            ToJson(SaveManager::museumInventorySaveData).dump() == Expected("MuseumInventorySave.data"),
            ToJson(SaveManager::museumUpgradeSaveData).dump() == Expected("MuseumUpgradeSave.data"),
            ToJson(SaveManager::experienceSaveData).dump() == Expected("ExperienceSave.data"),
            SaveManager::userInfoSaveData.sessionsPlayed == 41,
        };
        // Counts the loaded records, but the count stands only when they form an unbroken run from
        // the front. Records 1 and 3 loaded without 2 give 2 - 100 = -98, which matches no frame.
        return static_cast<int>(std::count(state.begin(), state.end(), true)) -
               (std::is_sorted(state.begin(), state.end(), std::greater<>()) ? 0 : 100);
    };
    // The first record is already loaded when LoadAll returns, before any Step. All eight are
    // there after seven steps, and the eighth step completes the task and sets isLoaded.
    for (int frame = 1; frame <= 8; ++frame)
    {
        EXPECT_EQ(loaded(), frame) << "after frame " << frame;
        EXPECT_FALSE(SaveManager::isLoaded);
        Step();
    }
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_TRUE(SaveManager::isLoaded);

    // The upgrade map is built from the two lists; the session start is this run's, never the file's.
    EXPECT_EQ(SaveManager::upgradeData.upgrades, (std::map<std::string, int32_t>{{"RAPTOR_CLAW", 1}, {"TREX_HEAD", 2}}));
    EXPECT_EQ(SaveManager::userInfoSaveData.lastSessionStartTime.Ticks(), 0);
    EXPECT_EQ(SaveManager::userInfoSaveData.dinosThatHaveShownPosePopup, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(log.Sink().Count("", engine::LogLevel::Warning), 0u);
}

TEST_F(SaveManagerTest, TheStartLoadsOnlyWhenNotLoadedYet)
{
    // With the flag set the load has to return at once: the fixture on disk holds 1250 XP, yet the
    // record keeps its 0.
    SaveManager::isLoaded = true;
    CopyFixtures();
    auto load = SaveManager::LoadAtStart();
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(SaveManager::experienceSaveData.currentXP, 0);
}

TEST_F(SaveManagerTest, WhileOnboardingForbidsSavingNoFileIsTouchedUntilSaveAll)
{
    auto before = FilesInFolder(); // the engine's own files
    // The flag blocks the files, not the records: the changes below stay in memory, and SaveAll
    // later writes them in one go.
    SaveManager::onboardingAllowSave = false;
    SaveManager::playerData.firstSessionPassed = true;
    SaveManager::playerData.Save();
    SaveManager::expeditionSaveData.CreateNewSave(std::vector<ExpeditionDinosaurs>{{0, {1, 2}}});
    SaveManager::expeditionSaveData.UnlockLocation(0);
    SaveManager::upgradeData.upgrades = std::map<std::string, int32_t>{{"Allosaurus", 2}};
    SaveManager::upgradeData.Save();
    SaveManager::museumGridSaveData.AddObject("Triceratops", "u1", 1, 2, 90, "ROOM_1", false);
    SaveManager::museumInventorySaveData.AddObject("Fern_Planter");
    SaveManager::museumUpgradeSaveData.CreateNewSave(std::vector<std::string>{"ROOM_1", "ROOM_2"});
    SaveManager::experienceSaveData.AddLevel();
    SaveManager::userInfoSaveData.CreateNewSave();
    SaveManager::userInfoSaveData.AddSession();
    EXPECT_EQ(FilesInFolder(), before);

    SaveManager::onboardingAllowSave = true;
    SaveManager::SaveAll();
    SaveManager::Flush();
    for (auto& file : kFiles)
        EXPECT_TRUE(std::filesystem::exists(DataDir() / file)) << file;

    // What was written reads back as what was in memory.
    auto player = SaveManager::playerData;
    auto grid = SaveManager::museumGridSaveData;
    auto session = SaveManager::userInfoSaveData;
    NewRun();
    SaveManager::playerData.Load();
    SaveManager::museumGridSaveData.Load();
    SaveManager::upgradeData.Load();
    SaveManager::userInfoSaveData.Load();
    EXPECT_EQ(SaveManager::playerData, player);
    EXPECT_EQ(SaveManager::museumGridSaveData, grid);
    EXPECT_EQ(SaveManager::upgradeData.upgrades, (std::map<std::string, int32_t>{{"Allosaurus", 2}}));
    EXPECT_EQ(SaveManager::userInfoSaveData.sessionsPlayed, session.sessionsPlayed);
    // The session start is not taken from the file, so after the restart it differs from the copy.
    EXPECT_NE(SaveManager::userInfoSaveData.lastSessionStartTime, session.lastSessionStartTime);
}

TEST_F(SaveManagerTest, AWriteLeavesNoTemporaryFileBehind)
{
    SaveManager::experienceSaveData.SetCurrentXp(10);
    SaveManager::experienceSaveData.SetCurrentXp(20);
    SaveManager::Flush();
    auto files = FilesInFolder();
    EXPECT_EQ(std::count(files.begin(), files.end(), "ExperienceSave.data"), 1);
    for (auto& file : files)
        EXPECT_EQ(file.find(".tmp"), std::string::npos) << file;
    EXPECT_EQ(LegacyFormat::Decode<ExperienceSaveData>(*engine::FileSystem::ReadFile(DataDir() / "ExperienceSave.data"))
                  .currentXP,
              20);
}

TEST_F(SaveManagerTest, AFailedWriteIsLoggedOnceKeptAndWrittenWithTheNextSave)
{
    auto folder = DataDir() / "saves";
    SaveManager::SetFolder(folder); // does not exist yet: every write fails
    engine::ScopedLogCapture log;

    // A failing save must not throw into its caller, and the record keeps the change in memory.
    // PendingWrites is a set of names, so repeated failures of the experience file count once.
    EXPECT_NO_THROW(SaveManager::experienceSaveData.SetCurrentXp(5));
    EXPECT_NO_THROW(SaveManager::experienceSaveData.AddLevel());
    EXPECT_NO_THROW(SaveManager::museumInventorySaveData.AddObject("Stegosaurus"));
    EXPECT_EQ(SaveManager::PendingWrites(), (std::set<std::string>{"ExperienceSave.data", "MuseumInventorySave.data"}));
    // One more failure for a file already pending: the log must still hold a single error for it,
    // not one for each attempt.
    EXPECT_NO_THROW(SaveManager::experienceSaveData.SetCurrentXp(5));
    SaveManager::Flush();
    EXPECT_EQ(log.Sink().Count("Could not save ExperienceSave.data", engine::LogLevel::Error), 1u);
    EXPECT_EQ(log.Sink().Count("Could not save MuseumInventorySave.data", engine::LogLevel::Error), 1u);
    EXPECT_EQ(SaveManager::experienceSaveData.GetCurrentLevel(), 2);

    std::filesystem::create_directories(folder);
    // Saving another record is what retries the pending files. They get the records' present
    // state, XP 5 and level index 1, rather than the state of the first failed attempt.
    SaveManager::playerData.Save();
    EXPECT_TRUE(SaveManager::PendingWrites().empty());
    auto experience = LegacyFormat::Decode<ExperienceSaveData>(*engine::FileSystem::ReadFile(folder / "ExperienceSave.data"));
    EXPECT_EQ(experience.currentXP, 5);
    EXPECT_EQ(experience.currentLevelIndex, 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "MuseumInventorySave.data"));
    EXPECT_TRUE(log.Sink().Contains("Saved ExperienceSave.data again"));
}

TEST_F(SaveManagerTest, MutatorsOfTheMuseumRecordsSaveAsTheyChange)
{
    // Flushes first, so that the file holds the last change. The file must exist, as the result is
    // dereferenced right away.
    auto fileOf = [&](const char* name)
    {
        SaveManager::Flush();
        return *engine::FileSystem::ReadFile(DataDir() / name);
    };

    MuseumGridSaveData& grid = SaveManager::museumGridSaveData;
    EXPECT_FALSE(grid.HasObjectInMuseum());
    EXPECT_FALSE(grid.GetAnyObject());
    grid.CreateNewSave();
    grid.AddObject("Triceratops", "u1", 3, 4, 90, "ROOM_1", false);
    grid.AddObject("Fern_Planter", "u2", 0, 7, 270, "ROOM_1", true);
    grid.AddObject("Triceratops", "u3", 5, 5, 0, "ROOM_2", false);
    EXPECT_EQ(grid.GetFossilsInMuseumCount(), 2);
    EXPECT_EQ(grid.GetDecorationsInMuseumCount(), 1);
    EXPECT_EQ(grid.GetObjectsWithIdInMuseumCount("Triceratops"), 2);
    EXPECT_EQ(grid.GetAnyObject()->uniqueId, "u1");
    grid.ChangeMuseumObjectRoom("ROOM_1", "ROOM_3");
    EXPECT_EQ((*grid.museumObjectsList)[1].roomId, "ROOM_3");
    EXPECT_EQ((*grid.museumObjectsList)[2].roomId, "ROOM_2");
    std::string before = fileOf("MuseumGridSave.data");
    // Deleting the file shows whether the next call writes at all: it must be back with the same
    // bytes, even though no object has that id.
    std::filesystem::remove(DataDir() / "MuseumGridSave.data");
    grid.RemoveObject("nobody");
    EXPECT_TRUE(fileOf("MuseumGridSave.data") == before); // rewritten, unchanged
    grid.RemoveObject("u1");
    EXPECT_EQ(grid.museumObjectsList->size(), 2u);
    EXPECT_EQ(LegacyFormat::Decode<MuseumGridSaveData>(fileOf("MuseumGridSave.data")), grid);

    MuseumInventorySaveData& stash = SaveManager::museumInventorySaveData;
    stash.CreateNewSave();
    for (auto* id : {"Velociraptor", "Bench_Oak", "Velociraptor", "Lamp_Brass"})
        stash.AddObject(id);
    // Takes out the first match only: of the two entries the one in front goes, and the later one
    // keeps its place behind Bench_Oak.
    stash.RemoveObject("Velociraptor");
    EXPECT_EQ(stash.museumInventoryIdList, (std::vector<std::string>{"Bench_Oak", "Velociraptor", "Lamp_Brass"}));
    std::filesystem::remove(DataDir() / "MuseumInventorySave.data");
    // Returns how many entries went. Zero still saves, which the file deleted above makes visible.
    EXPECT_EQ(stash.RemoveAllObjectsOfId("Allosaurus"), 0);
    SaveManager::Flush();
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "MuseumInventorySave.data"));
    EXPECT_EQ(stash.RemoveAllObjectsOfId("Velociraptor"), 1);
    EXPECT_EQ(LegacyFormat::Decode<MuseumInventorySaveData>(fileOf("MuseumInventorySave.data")), stash);

    MuseumUpgradeSaveData& rooms = SaveManager::museumUpgradeSaveData;
    // With no expansions recorded none is locked, so the answer is true.
    EXPECT_TRUE(rooms.HasUnlockedAllExpansions());
    // The first room of the list starts unlocked and the others locked; an unknown id reads as
    // locked.
    rooms.CreateNewSave(std::vector<std::string>{"ROOM_1", "ROOM_2", "ROOM_3"});
    EXPECT_TRUE(rooms.isInitialized);
    EXPECT_TRUE(rooms.GetStatus("ROOM_1"));
    EXPECT_FALSE(rooms.GetStatus("ROOM_2"));
    EXPECT_FALSE(rooms.GetStatus("nowhere"));
    EXPECT_FALSE(rooms.HasUnlockedAllExpansions());
    rooms.UnlockUpgrade("ROOM_2");
    rooms.UnlockUpgrade("ROOM_3");
    EXPECT_TRUE(rooms.HasUnlockedAllExpansions());
    EXPECT_EQ(LegacyFormat::Decode<MuseumUpgradeSaveData>(fileOf("MuseumUpgradeSave.data")), rooms);
}

TEST_F(SaveManagerTest, ExpeditionAndExperienceRecords)
{
    ExpeditionSaveData& expeditions = SaveManager::expeditionSaveData;
    std::vector<ExpeditionDinosaurs> first = {{0, {1, 2}}, {1, {3}}};
    expeditions.CreateNewSave(first);
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "ExpeditionSave.data")); // not saved
    // The dinosaur comes first, then the location: 2 is marked as found in location 0.
    expeditions.UpdateExpeditionFossil(2, 0);
    expeditions.UnlockLocation(1);
    std::vector<ExpeditionDinosaurs> later = {{0, {1, 2, 9}}, {1, {3}}, {2, {4, 5}}};
    // Only whole locations are added. Location 0 is known already, so its new dinosaur 9 is not
    // taken up, and found or unlocked marks survive. Location 2 is new and starts with 4 and 5 not
    // found.
    expeditions.TryAddNewLocationsToSave(later);
    EXPECT_EQ(expeditions.GetLocationSaveData(0)->dinossaurIdFoundDict, (std::map<int32_t, bool>{{1, false}, {2, true}}));
    EXPECT_TRUE(expeditions.GetLocationSaveData(1)->isUnlocked);
    EXPECT_EQ(expeditions.GetLocationSaveData(2)->dinossaurIdFoundDict,
              (std::map<int32_t, bool>{{4, false}, {5, false}}));
    EXPECT_FALSE(expeditions.GetLocationSaveData(7));
    engine::ScopedLogCapture log;
    expeditions.UnlockLocation(7);
    EXPECT_TRUE(log.Sink().Contains("Expedition 7 has no saved location", engine::LogLevel::Warning));

    ExperienceSaveData& experience = SaveManager::experienceSaveData;
    // The level is the stored index plus one, so a new record is at level 1.
    EXPECT_EQ(experience.GetCurrentLevel(), 1);
    experience.AddLevel();
    experience.SetCurrentXp(340);
    EXPECT_EQ(experience.GetCurrentLevel(), 2);
    EXPECT_EQ(experience.GetCurrentXp(), 340);
}

TEST_F(SaveManagerTest, UpgradeMapsReadBackAsMapsWhateverTheFileHeld)
{
    UpgradeData& upgrades = SaveManager::upgradeData;
    upgrades.upgrades = std::map<std::string, int32_t>{};
    upgrades.Save();
    // Cleared before Load, so the map seen afterwards can only come from the file.
    upgrades = {};
    upgrades.Load();
    EXPECT_EQ(upgrades.upgrades, (std::map<std::string, int32_t>{}));

    upgrades = {};
    upgrades.Save(); // no map: two empty lists
    upgrades.Load();
    EXPECT_EQ(upgrades.upgrades, (std::map<std::string, int32_t>{}));

    // Lists of different lengths, or a repeated key, keep what pairs up with one error line.
    UpgradeData odd;
    // Pairs by position: Allosaurus 1, Allosaurus 5, Brachiosaurus 2, while Spinosaurus has no
    // value and is dropped. Of the repeated key the first value, 1, stays. Save builds the lists
    // from the map, so the uneven file is encoded directly.
    odd.upgradeKeys = std::vector<std::string>{"Allosaurus", "Allosaurus", "Brachiosaurus", "Spinosaurus"};
    odd.upgradeValues = std::vector<int32_t>{1, 5, 2};
    engine::FileSystem::WriteFileAtomic(DataDir() / "UpgradeData.data", LegacyFormat::Encode(odd));
    engine::ScopedLogCapture log;
    upgrades.Load();
    EXPECT_EQ(upgrades.upgrades, (std::map<std::string, int32_t>{{"Allosaurus", 1}, {"Brachiosaurus", 2}}));
    EXPECT_EQ(log.Sink().Count("UpgradeData.data holds 4 upgrade keys and 3 values", engine::LogLevel::Error), 1u);
}

TEST_F(SaveManagerTest, ThePlayerRecordIsReadAloneBeforeTheConsentStep)
{
    EXPECT_EQ(SaveManager::LoadPlayerDataForConsent(), QuillGames::ConsentStatus::NotAnswered);

    PlayerData old;
    old.consentStatus = QuillGames::ConsentStatus::Refused;
    engine::FileSystem::WriteFileAtomic(DataDir() / "Player.data",
                                        LegacyFormat::Encode(old, LegacyFormat::ConsentType::GameLibrary));
    // Each call reads the file again, so the answer follows what was just written, in either form
    // of the consent type.
    EXPECT_EQ(SaveManager::LoadPlayerDataForConsent(), QuillGames::ConsentStatus::Refused);

    engine::FileSystem::WriteFileAtomic(DataDir() / "Player.data", Fixture("Player.data"));
    EXPECT_EQ(SaveManager::LoadPlayerDataForConsent(), QuillGames::ConsentStatus::Agreed);
    EXPECT_TRUE(SaveManager::playerData.firstSessionPassed);
    // The early read must not count as the full load; with isLoaded set, LoadAtStart would skip
    // the other records.
    EXPECT_FALSE(SaveManager::isLoaded);
}

} // namespace
