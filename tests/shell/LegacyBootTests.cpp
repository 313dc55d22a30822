/*
 * Runs the game's start frame by frame against a scratch data folder and checks the static state
 * it leaves behind. The fixture's start helper ends on success or on failure alike, so each test
 * then reads the failure message to tell which it was. Save files are put in place before the
 * start, since it is the start that reads them. The last test swaps the fixture's engine for one
 * with its own copy of the assets.
 */
#include "ShellTestSupport.h"
#include "balance/GameBalanceManager.h"
#include "engine/core/FileSystem.h"
#include "legacy-save/SaveManager.h"

#include <gtest/gtest.h>

namespace
{

using Cretavale::GameInitialization;
using Cretavale::SaveManager;

class LegacyBootTest : public shelltest::ShellTest
{
protected:
    // True means only that the start ended, not that it worked: a failure message ends the wait
    // too. A failing start therefore passes ASSERT_TRUE(Start()), and the caller must check
    // FailureMessage() next.
    bool Start()
    {
        GameInitialization::InitializeGame();
        auto initialized = GameInitialization::Initialized();
        return RunUntil([&] { return initialized.IsCompleted() || GameInitialization::FailureMessage(); });
    }
};

TEST_F(LegacyBootTest, TheStartReadsTheOlderSavesLoadsTheBalanceDataAndCountsTheSession)
{
    for (auto* name : {"ExperienceSave.data", "UserInfoSaveData.data", "MuseumGridSave.data"})
        engine::FileSystem::WriteFileAtomic(
            DataDir() / name,
            *engine::FileSystem::ReadFile(std::filesystem::path(CRETAVALE_TEST_DATA_DIR) / "legacy-saves" / name));
    ASSERT_TRUE(Start());
    ASSERT_FALSE(GameInitialization::FailureMessage()) << *GameInitialization::FailureMessage();
    EXPECT_TRUE(SaveManager::isLoaded);
    // Level 7 with 1250 XP: above level 7's 750 of the shipped level table, so the experience's start cuts it to 0.9
    // of that.
    EXPECT_EQ(SaveManager::experienceSaveData.currentLevelIndex, 6);
    EXPECT_EQ(SaveManager::experienceSaveData.currentXP, 675);
    EXPECT_EQ(SaveManager::museumGridSaveData.museumObjectsList->size(), 2u);
    EXPECT_EQ(SaveManager::userInfoSaveData.sessionsPlayed, 42);
    EXPECT_EQ(Cretavale::GameBalanceManager::Digsites().size(), 14u);
}

TEST_F(LegacyBootTest, SavesLoadedBeforeTheStartAreNotReadAgain)
{
    // With the flag already set, the start must leave the 5 alone. Had it read the file copied
    // below, currentXP would be 675, as in the test above.
    SaveManager::isLoaded = true;
    SaveManager::experienceSaveData.currentXP = 5;
    engine::FileSystem::WriteFileAtomic(DataDir() / "ExperienceSave.data",
                                        *engine::FileSystem::ReadFile(std::filesystem::path(CRETAVALE_TEST_DATA_DIR) /
                                                                      "legacy-saves" / "ExperienceSave.data"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(SaveManager::experienceSaveData.currentXP, 5);
}

TEST_F(LegacyBootTest, AMissingBalanceFileStopsTheStartWithItsName)
{
    // The shipped assets without "Dinossaurs.json".
    auto assets = DataDir() / "assets";
    std::filesystem::copy(CRETAVALE_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets / "StreamingAssets" / "Dinossaurs.json");
    engine::EngineOptions options;
    options.dataDir = DataDir();
    options.assetsDir = assets;
    options.clock = clock_;
    // The old engine is destroyed before the new one is built; assigning directly would construct
    // the second while the first still lives.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(options);
    QuillGames::ThreadingUtility::MainThreadInitialize();

    ASSERT_TRUE(Start());
    ASSERT_TRUE(GameInitialization::FailureMessage());
    EXPECT_EQ(*GameInitialization::FailureMessage(),
              "The game could not start (balance data): the shipped balance file \"Dinossaurs.json\" is missing");
    // A failed start leaves the progress at the last value reached instead of going to 100.
    EXPECT_EQ(GameInitialization::Completeness(), 61.0f);
}

} // namespace
