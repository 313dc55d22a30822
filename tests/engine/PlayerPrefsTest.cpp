#include "engine/core/FileSystem.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "support/TestEngine.h"

#include <csignal>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

class PlayerPrefsTest : public testing_support::EngineTest
{
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestart)
{
    engine::PlayerPrefs::SetInt("Level", 7);
    engine::PlayerPrefs::SetFloat("Volume", 0.1f);
    engine::PlayerPrefs::SetString("Quill_CMP_Result", "accepted");
    engine::PlayerPrefs::SetInt("Doomed", 1);
    engine::PlayerPrefs::DeleteKey("Doomed");
    RestartEngine();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), 7);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("Volume"), 0.1f);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Quill_CMP_Result"), "accepted");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Doomed"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Volume", -1), -1) << "a value of another type reads as the fallback";
    auto text = engine::FileSystem::ReadFile(DataDir() / "playerprefs.json");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("0.1"), std::string::npos);
    EXPECT_EQ(text->find("0.100000"), std::string::npos) << "floats are stored as their shortest text";
}

TEST_F(PlayerPrefsTest, CorruptFileIsKeptAsideAndReplacedByEmptyPrefs)
{
    engine_.reset();
    engine::FileSystem::WriteFileAtomic(DataDir() / "playerprefs.json", "{ not json");
    engine::ScopedLogCapture log;
    StartEngine();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("anything"));
    EXPECT_TRUE(log.Contains("damaged", engine::LogLevel::Error));
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "playerprefs.json.bak"));
    engine::PlayerPrefs::SetInt("fresh", 1);
    RestartEngine();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("fresh"), 1);
}

TEST_F(PlayerPrefsTest, ProcessKilledMidSaveLeavesAReadableFile)
{
    auto file = DataDir() / "kill.json";
    engine::PlayerPrefsStore first(file);
    first.SetString("generation", "0");
    first.Save();

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        engine::PlayerPrefsStore store(file);
        std::string big(200000, 'x');
        for (int generation = 1;; ++generation)
        {
            store.SetString("generation", std::to_string(generation));
            store.SetString("payload", big);
            store.Save();
        }
    }
    usleep(50000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    auto text = engine::FileSystem::ReadFile(file);
    ASSERT_TRUE(text);
    auto document = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_FALSE(document.is_discarded()) << "the file is the old or a new version, never torn";
    engine::PlayerPrefsStore reread(file);
    engine::ScopedLogCapture log;
    reread.Load();
    EXPECT_FALSE(log.Contains("damaged"));
    EXPECT_FALSE(reread.GetString("generation").empty());
}
