#include "legacy-save/SaveManager.h"
#include "support/TempFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using namespace Cretavale;

// Two full sets of records; the writer flips between them.
void Fill(int generation)
{
    bool even = generation % 2 == 0;
    SaveManager::playerData = {};
    SaveManager::playerData.firstSessionPassed = even;
    SaveManager::playerData.playerName = even ? "Old" : "New";
    SaveManager::expeditionSaveData = {};
    std::vector<ExpeditionDinosaurs> digsites;
    for (int id = 0; id < (even ? 3 : 9); ++id)
        digsites.push_back({id, {id, id + 1, id + 2}});
    SaveManager::expeditionSaveData.CreateNewSave(digsites);
    SaveManager::upgradeData = {};
    SaveManager::upgradeData.upgrades = std::map<std::string, int32_t>{{"Iguanodon", even ? 1 : 4}};
    SaveManager::museumGridSaveData = {};
    SaveManager::museumGridSaveData.CreateNewSave();
    for (int i = 0; i < (even ? 2 : 40); ++i)
        SaveManager::museumGridSaveData.museumObjectsList->push_back(
            {"u" + std::to_string(i), "Diplodocus", "ROOM_1", 0, false, i, i});
    SaveManager::museumInventorySaveData = {};
    SaveManager::museumInventorySaveData.museumInventoryIdList =
        std::vector<std::string>(even ? 1 : 30, even ? "Old" : "New");
    SaveManager::museumUpgradeSaveData = {};
    SaveManager::museumUpgradeSaveData.museumUpgradeUnlockStatusDict = std::map<std::string, bool>{{"ROOM_1", even}};
    SaveManager::experienceSaveData = {even ? 100 : 200, even ? 1 : 2};
    SaveManager::userInfoSaveData = {};
    SaveManager::userInfoSaveData.sessionsPlayed = even ? 1 : 2;
    SaveManager::userInfoSaveData.dinosThatHaveShownPosePopup = std::vector<int32_t>(even ? 0 : 50, 7);
}

template <class T> int GenerationOf(const T& record, const T& older, const T& newer)
{
    return record == older ? 0 : record == newer ? 1 : -1;
}

template <class T> void ExpectOldOrNew(const std::filesystem::path& folder, const T& older, const T& newer, int run)
{
    auto bytes = engine::FileSystem::ReadFile(folder / T::FileName);
    ASSERT_TRUE(bytes) << T::FileName << " vanished in run " << run;
    T record;
    ASSERT_NO_THROW(record = LegacyFormat::Decode<T>(*bytes)) << T::FileName << " is damaged in run " << run;
    EXPECT_NE(GenerationOf(record, older, newer), -1) << T::FileName << " is neither record in run " << run;
}

// A child saving over and over is killed at random points, in its writer thread as much as anywhere; each file
// must then hold one whole record.
TEST(LegacySaveKill, EveryFileHoldsTheOldOrTheNewRecordAfterAKill)
{
    testing_support::TempFolder folder;
    SaveManager::Reset();
    SaveManager::SetFolder(folder.path());

    Fill(0);
    auto older = std::make_tuple(SaveManager::playerData, SaveManager::expeditionSaveData,
                                 SaveManager::upgradeData.ForFile(), SaveManager::museumGridSaveData,
                                 SaveManager::museumInventorySaveData, SaveManager::museumUpgradeSaveData,
                                 SaveManager::experienceSaveData, SaveManager::userInfoSaveData.ForFile());
    SaveManager::SaveAll();
    SaveManager::Flush(); // nothing of the parent's may still be on its way when the child starts
    Fill(1);
    auto newer = std::make_tuple(SaveManager::playerData, SaveManager::expeditionSaveData,
                                 SaveManager::upgradeData.ForFile(), SaveManager::museumGridSaveData,
                                 SaveManager::museumInventorySaveData, SaveManager::museumUpgradeSaveData,
                                 SaveManager::experienceSaveData, SaveManager::userInfoSaveData.ForFile());

    std::mt19937 random(7);
    constexpr int kRuns = 60;
    for (int run = 0; run < kRuns; ++run)
    {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(ready[0]);
            char byte = 1;
            bool told = false;
            for (int generation = 1;; ++generation)
            {
                Fill(generation);
                SaveManager::SaveAll();
                SaveManager::Flush();
                if (!told)
                {
                    told = write(ready[1], &byte, 1) == 1;
                }
            }
        }
        close(ready[1]);
        char byte = 0;
        // Once the child has written a whole set, let it run a random while into the next writes.
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        std::uniform_int_distribution<int> pause(0, 3000);
        auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(pause(random));
        while (std::chrono::steady_clock::now() < until)
        {
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        ExpectOldOrNew(folder.path(), std::get<0>(older), std::get<0>(newer), run);
        ExpectOldOrNew(folder.path(), std::get<1>(older), std::get<1>(newer), run);
        ExpectOldOrNew(folder.path(), std::get<2>(older), std::get<2>(newer), run);
        ExpectOldOrNew(folder.path(), std::get<3>(older), std::get<3>(newer), run);
        ExpectOldOrNew(folder.path(), std::get<4>(older), std::get<4>(newer), run);
        ExpectOldOrNew(folder.path(), std::get<5>(older), std::get<5>(newer), run);
        ExpectOldOrNew(folder.path(), std::get<6>(older), std::get<6>(newer), run);
        ExpectOldOrNew(folder.path(), std::get<7>(older), std::get<7>(newer), run);
        if (::testing::Test::HasFailure())
            break;
    }
    SaveManager::Reset();
}

} // namespace
