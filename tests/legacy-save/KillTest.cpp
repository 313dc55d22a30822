#include "framework/ServiceContainer.h"
#include "legacy-save/SaveManager.h"
#include "support/TempFolder.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

using namespace Cretavale;

constexpr const char* kFolderVariable = "CRETAVALE_KILL_TEST_FOLDER";
constexpr const char* kPipeVariable = "CRETAVALE_KILL_TEST_PIPE";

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

// The writer: a process of its own (this binary started again with two variables set), so it gets its own
// writer thread. Before any test runs it saves the two sets in turn for ever, and says once when the first
// whole set is on disk.
class KillTestWriter final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const char* folder = std::getenv(kFolderVariable);
        const char* pipe = std::getenv(kPipeVariable);
        if (!folder || !pipe)
            return;
        SaveManager::SetFolder(folder);
        int ready = std::atoi(pipe);
        for (int generation = 1;; ++generation)
        {
            Fill(generation);
            SaveManager::SaveAll();
            SaveManager::Flush();
            if (ready >= 0)
            {
                char byte = 1;
                (void)!write(ready, &byte, 1);
                close(ready);
                ready = -1;
            }
        }
    }
};
[[maybe_unused]] ::testing::Environment* const killTestWriter = ::testing::AddGlobalTestEnvironment(new KillTestWriter);

template <class T> void ExpectOldOrNew(const std::filesystem::path& folder, const T& older, const T& newer, int run)
{
    auto bytes = engine::FileSystem::ReadFile(folder / T::FileName);
    ASSERT_TRUE(bytes) << T::FileName << " vanished in run " << run;
    T record;
    ASSERT_NO_THROW(record = LegacyFormat::Decode<T>(*bytes)) << T::FileName << " is damaged in run " << run;
    EXPECT_TRUE(record == older || record == newer) << T::FileName << " is neither record in run " << run;
}

// The writer is killed with SIGKILL at random points, in its writer thread as much as anywhere; each file
// must then hold one whole record: the old or the new one.
TEST(LegacySaveKill, EveryFileHoldsTheOldOrTheNewRecordAfterAKill)
{
    testing_support::TempFolder folder;
    // One run makes the two records; it goes (written out and dropped) before the kills.
    auto run = std::make_unique<ServiceLocator::ServiceContainer>();
    SaveManager::SetFolder(folder.path());
    Fill(0);
    auto older = std::make_tuple(SaveManager::playerData, SaveManager::expeditionSaveData,
                                 SaveManager::upgradeData.ForFile(), SaveManager::museumGridSaveData,
                                 SaveManager::museumInventorySaveData, SaveManager::museumUpgradeSaveData,
                                 SaveManager::experienceSaveData, SaveManager::userInfoSaveData.ForFile());
    SaveManager::SaveAll();
    SaveManager::Flush();
    Fill(1);
    auto newer = std::make_tuple(SaveManager::playerData, SaveManager::expeditionSaveData,
                                 SaveManager::upgradeData.ForFile(), SaveManager::museumGridSaveData,
                                 SaveManager::museumInventorySaveData, SaveManager::museumUpgradeSaveData,
                                 SaveManager::experienceSaveData, SaveManager::userInfoSaveData.ForFile());
    run.reset();

    std::mt19937 random(7);
    constexpr int kRuns = 40;
    for (int attempt = 0; attempt < kRuns; ++attempt)
    {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        // Everything the child needs is made before the fork: between fork and exec it only closes and execs.
        std::vector<std::string> variables = {std::string(kFolderVariable) + "=" + folder.path().string(),
                                              std::string(kPipeVariable) + "=" + std::to_string(ready[1])};
        std::vector<char*> environment;
        for (char** entry = environ; *entry; ++entry)
            environment.push_back(*entry);
        for (auto& variable : variables)
            environment.push_back(variable.data());
        environment.push_back(nullptr);
        // Any one test, so that the writer's set-up runs.
        const char* argv[] = {"legacy-save_tests", "--gtest_filter=LegacyFormat.ListCapacity*", nullptr};
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(ready[0]);
            ::execve("/proc/self/exe", const_cast<char* const*>(argv), environment.data());
            ::_exit(127);
        }
        ::close(ready[1]);
        char byte = 0;
        // Once the child has written a whole set, let it run a random while into the next writes.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the writer did not start";
        ::close(ready[0]);
        std::uniform_int_distribution<int> pause(0, 30000);
        auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(pause(random));
        while (std::chrono::steady_clock::now() < until)
        {
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        ExpectOldOrNew(folder.path(), std::get<0>(older), std::get<0>(newer), attempt);
        ExpectOldOrNew(folder.path(), std::get<1>(older), std::get<1>(newer), attempt);
        ExpectOldOrNew(folder.path(), std::get<2>(older), std::get<2>(newer), attempt);
        ExpectOldOrNew(folder.path(), std::get<3>(older), std::get<3>(newer), attempt);
        ExpectOldOrNew(folder.path(), std::get<4>(older), std::get<4>(newer), attempt);
        ExpectOldOrNew(folder.path(), std::get<5>(older), std::get<5>(newer), attempt);
        ExpectOldOrNew(folder.path(), std::get<6>(older), std::get<6>(newer), attempt);
        ExpectOldOrNew(folder.path(), std::get<7>(older), std::get<7>(newer), attempt);
        if (::testing::Test::HasFailure())
            break;
    }
}

} // namespace
