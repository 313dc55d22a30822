/*
 * Exercises the preference store through its static interface and directly as a store on a chosen
 * file. Values are set, the engine is restarted or the file is read again, and the result shows
 * what really reached the disk. The remaining tests damage or block that file: broken JSON, single
 * bad entries, a process killed while saving, and a path that cannot be written. The common rule
 * is that one failure must not cost the other values. Files are planted only while no engine is
 * running, so that a start has to load them.
 */
#include "engine/core/PlayerPrefs.h"

#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "support/TestEngine.h"

#include <csignal>
#include <limits>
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
    // No explicit save comes before this, so the restart itself has to carry the changes to disk.
    RestartEngine();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), 7);
    // Exact equality is intended: the stored text has to read back as the very same float.
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("Volume"), 0.1f);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Quill_CMP_Result"), "accepted");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Doomed"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Volume", -1), -1) << "a value of another type reads as the fallback";
    auto text = engine::FileSystem::ReadFile(DataDir() / "playerprefs.json");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("0.1"), std::string::npos);
    // Widening 0.1f to double and printing it gives 0.10000000149..., which contains the text
    // searched for here.
    EXPECT_EQ(text->find("0.100000"), std::string::npos) << "floats are stored as their shortest text";
}

TEST_F(PlayerPrefsTest, CorruptFileIsKeptAsideAndReplacedByEmptyPrefs)
{
    // The running engine is shut down first, so that its own shutdown cannot write over the file
    // planted next.
    engine_.reset();
    engine::FileSystem::WriteFileAtomic(DataDir() / "playerprefs.json", "{ not json");
    // Installed before the start, because the damage is reported while the prefs load.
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
    // Saves a complete generation 0 before the fork, so there is a readable file even if the child
    // is killed before its first save finishes.
    first.Save();

    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never leaves this loop and so never returns into the test runner; the signal is
    // what ends it.
    if (child == 0)
    {
        engine::PlayerPrefsStore store(file);
        // A large payload makes each save take longer, which raises the chance that the kill lands
        // in the middle of one.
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
    // Waits until the child is really gone, so nothing writes to the file while it is read below.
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

TEST_F(PlayerPrefsTest, NonFiniteFloatsAreRefusedAndTheOtherPrefsSurvive)
{
    engine::PlayerPrefs::SetFloat("Volume", 0.5f);
    engine::PlayerPrefs::SetInt("Level", 3);
    engine::ScopedLogCapture log;
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()})
        engine::PlayerPrefs::SetFloat("Volume", bad);
    // One error for each of the three refused values, each naming the key.
    EXPECT_EQ(log.Count("Volume", engine::LogLevel::Error), 3u);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("Volume"), 0.5f) << "the value before stays";
    // JSON has no number for NaN or infinity, so the restart checks that none of them reached the
    // file and harmed the other entries.
    RestartEngine();
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Level"), 3);
}

TEST_F(PlayerPrefsTest, ABadEntryCostsThatEntryOnly)
{
    engine_.reset();
    // The first three entries are good and the other ten each fail in their own way. For example,
    // 5000000000 is above the 32-bit limit of 2147483647, 1.9 is not whole, and 1e300 is beyond
    // the largest float, about 3.4e38.
    engine::FileSystem::WriteFileAtomic(DataDir() / "playerprefs.json", R"({"version": 1, "entries": {
        "good": {"type": "int", "value": 7},
        "goodFloat": {"type": "float", "value": 0.25},
        "goodText": {"type": "string", "value": "kept"},
        "nullFloat": {"type": "float", "value": null},
        "hugeInt": {"type": "int", "value": 1e30},
        "wideInt": {"type": "int", "value": 5000000000},
        "fractionInt": {"type": "int", "value": 1.9},
        "hugeFloat": {"type": "float", "value": 1e300},
        "textAsInt": {"type": "int", "value": "7"},
        "numberAsText": {"type": "string", "value": 5},
        "unknownType": {"type": "bool", "value": true},
        "noValue": {"type": "int"},
        "notAnEntry": 3
    }})");
    engine::ScopedLogCapture log;
    StartEngine();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("good"), 7);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("goodFloat"), 0.25f);
    EXPECT_EQ(engine::PlayerPrefs::GetString("goodText"), "kept");
    for (const char* bad : {"nullFloat", "hugeInt", "wideInt", "fractionInt", "hugeFloat", "textAsInt", "numberAsText",
                            "unknownType", "noValue", "notAnEntry"})
    {
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(bad)) << bad;
        EXPECT_TRUE(log.Contains(bad, engine::LogLevel::Error)) << bad;
    }
    // This message would mean that the whole file was given up, not just the bad entries.
    EXPECT_FALSE(log.Contains("replaced by empty prefs"));
    // The file as it was is kept beside, since the next save leaves the bad entries out.
    auto aside = engine::FileSystem::ReadFile(DataDir() / "playerprefs.json.bak");
    ASSERT_TRUE(aside);
    EXPECT_NE(aside->find("hugeInt"), std::string::npos);
}

TEST_F(PlayerPrefsTest, TextThatIsNotUtf8IsSavedWithReplacementCharacters)
{
    engine::PlayerPrefs::SetString("Name", std::string("Rex\xff\xfe"));
    engine::PlayerPrefs::Save();
    // Set after the first save, so it survives only if the bad text does not block the following
    // save either.
    engine::PlayerPrefs::SetInt("Later", 1);
    RestartEngine();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Later"), 1) << "later changes are not lost";
    // Each of the two invalid bytes becomes one U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Name"), "Rex\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(PlayerPrefsTest, AFailedSaveIsLoggedAndTriedAgainLater)
{
    auto file = DataDir() / "blocked.json";
    std::filesystem::create_directories(file); // a folder where the file should be: every write fails
    engine::PlayerPrefsStore store(file);
    store.SetInt("Level", 2);
    engine::ScopedLogCapture log;
    EXPECT_NO_THROW(store.Save());
    EXPECT_TRUE(log.Contains("blocked.json", engine::LogLevel::Error));
    EXPECT_TRUE(store.Dirty()) << "kept for the next save";
    std::filesystem::remove_all(file);
    // Nothing is set in between, so this save has something to write only because the failed one
    // left the store dirty.
    store.Save();
    EXPECT_FALSE(store.Dirty());
    engine::PlayerPrefsStore reread(file);
    reread.Load();
    EXPECT_EQ(reread.GetInt("Level"), 2);
}
