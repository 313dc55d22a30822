// The built game as a player starts it: a child process of the real executable, headless or windowed under a
// private X server (Xvfb). A sanitizer report in the child fails the test like a wrong exit code.
#include "AppRun.h"
#include "support/TempFolder.h"
#include "support/XvfbDisplay.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <spawn.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using namespace apptest;
using testing_support::TempFolder;

class AppTest : public testing::Test
{
protected:
    std::vector<std::string> Game(std::vector<std::string> args)
    {
        args.insert(args.begin(), CRETAVALE_APP);
        args.push_back("--data-dir");
        args.push_back((folder.path() / "data").string());
        return args;
    }

    TempFolder folder;
};

TEST_F(AppTest, RunsHeadlessToItsLastFrameAndExits)
{
    auto run = RunProgram(Game({"--headless", "--frames", "300"}), Environment({}, {"DISPLAY", "WAYLAND_DISPLAY"}),
                          folder.path());
    ExpectCleanRun(run);
    EXPECT_NE(run.output.find("Ran 300 frames"), std::string::npos) << run.output;
}

// The window's libraries (SDL and the display, sound and font libraries it brings) are opened with the first
// window: a headless run never loads them (the loader names every file it opens under LD_DEBUG=files).
TEST_F(AppTest, AHeadlessRunLoadsNoneOfTheWindowsLibraries)
{
    auto run = RunProgram(Game({"--headless", "--frames", "5"}),
                          Environment({"LD_DEBUG=files"}, {"DISPLAY", "WAYLAND_DISPLAY"}), folder.path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("file=libc.so"), std::string::npos) << "the loader said nothing:\n" << run.output;
    for (const char* library : {"libSDL2", "libX11", "libasound", "libpulse", "libfreetype"})
        EXPECT_EQ(run.output.find(std::string("file=") + library), std::string::npos) << library;
}

TEST_F(AppTest, TheDigDemoBuildsEachDigsitesVisit)
{
    for (const char* digsite : {"0", "5", "9"})
    {
        auto run = RunProgram(Game({"--headless", "--digsite-demo", digsite, "--frames", "5"}),
                              Environment({}, {"DISPLAY", "WAYLAND_DISPLAY"}), folder.path());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("Ran 5 frames"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("No dig site to show"), std::string::npos) << run.output;
    }
}

TEST_F(AppTest, TheDigDemoStartsTheGameAndEndsItsStartInTheDig)
{
    auto run = RunProgram(Game({"--headless", "--digsite-demo", "2", "--frames", "300"}),
                          Environment({}, {"DISPLAY", "WAYLAND_DISPLAY"}), folder.path());
    ExpectCleanRun(run);
    EXPECT_NE(run.output.find("Scene Digsite loaded"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Scene Museum loaded"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("could not be set up"), std::string::npos) << run.output;
}

TEST_F(AppTest, HeadlessRunsOfOneLengthAllReachTheFirstDigWithTheSameTables)
{
    // Frames keep the window's pace, so a number of frames reaches the same point whatever the machine's load.
    constexpr int Runs = 4;
    std::vector<std::unique_ptr<TempFolder>> folders;
    std::vector<Started> runs;
    for (int i = 0; i < Runs; ++i)
    {
        folders.push_back(std::make_unique<TempFolder>());
        auto data = (folders.back()->path() / "data").string();
        runs.push_back(StartProgram({CRETAVALE_APP, "--headless", "--frames", "300", "--data-dir", data},
                                    Environment({}, {"DISPLAY", "WAYLAND_DISPLAY"}), folders.back()->path()));
    }
    std::vector<std::string> first;
    for (int i = 0; i < Runs; ++i)
    {
        auto run = Finish(runs[i]);
        ExpectCleanRun(run);
        // A new player's first scene is the guided tutorial's first dig.
        EXPECT_NE(run.output.find("Scene Digsite loaded"), std::string::npos) << "run " << i << "\n" << run.output;
        auto data = folders[i]->path() / "data";
        ExpectNoJournal(data);
        auto tables = Tables(data / "GamePersistence.db");
        EXPECT_FALSE(tables.empty()) << "run " << i;
        if (i == 0)
            first = tables;
        EXPECT_EQ(tables, first) << "run " << i;
    }
}

TEST_F(AppTest, SignalsEndAHeadlessRunAsClosingTheWindowDoes)
{
    for (int signal : {SIGTERM, SIGINT})
    {
        TempFolder run;
        auto data = run.path() / "data";
        auto started = StartProgram({CRETAVALE_APP, "--headless", "--data-dir", data.string()},
                                    Environment({}, {"DISPLAY", "WAYLAND_DISPLAY"}), run.path());
        ASSERT_TRUE(WaitForOutput(started, "Scene Digsite loaded", std::chrono::seconds(60))) << ReadFile(started.log);
        ::kill(started.pid, signal);
        auto result = Finish(started);
        ExpectCleanRun(result);
        EXPECT_NE(result.output.find("Ran "), std::string::npos) << result.output;
        ExpectNoJournal(data);
        EXPECT_FALSE(Tables(data / "GamePersistence.db").empty());
    }
}

TEST_F(AppTest, AFirstStartKilledAtAnyMomentLeavesWhatACleanFirstStartLeaves)
{
    // What a first start leaves: the versions, the balances (a new player's scientists among them) and the tables.
    auto snapshot = [](const fs::path& data)
    {
        const fs::path db = data / "GamePersistence.db";
        auto rows = Query(db, "SELECT Package || '=' || Version FROM DataMigrationDao ORDER BY Package");
        for (auto& row : Query(db, "SELECT CreditId || '=' || CreditValue FROM CreditsDAO ORDER BY CreditId"))
            rows.push_back(std::move(row));
        for (auto& table : Tables(db))
            rows.push_back("table " + table);
        return rows;
    };
    const auto env = Environment({}, {"DISPLAY", "WAYLAND_DISPLAY"});
    TempFolder clean;
    auto cleanRun =
        RunProgram({CRETAVALE_APP, "--headless", "--frames", "300", "--data-dir", (clean.path() / "data").string()},
                   env, clean.path());
    ExpectCleanRun(cleanRun);
    const auto expected = snapshot(clean.path() / "data");
    ASSERT_FALSE(expected.empty());

    // Kill moments spread over the start (fixed, so a failure repeats), and a file left zero bytes long.
    for (int killAfterMs : {-1, 30, 120, 250, 400, 700})
    {
        SCOPED_TRACE("killed after " + std::to_string(killAfterMs) + " ms");
        TempFolder run;
        const auto data = run.path() / "data";
        if (killAfterMs < 0)
        {
            fs::create_directories(data);
            std::ofstream(data / "GamePersistence.db").flush();
        }
        else
        {
            auto started = StartProgram({CRETAVALE_APP, "--headless", "--data-dir", data.string()}, env, run.path());
            ASSERT_NE(started.pid, 0) << started.error;
            std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
            ::kill(started.pid, SIGKILL);
            Finish(started);
        }
        auto again =
            RunProgram({CRETAVALE_APP, "--headless", "--frames", "300", "--data-dir", data.string()}, env, run.path());
        ExpectCleanRun(again);
        EXPECT_EQ(again.output.find("Running data migration"), std::string::npos) << again.output;
        EXPECT_EQ(snapshot(data), expected);
    }
}

TEST_F(AppTest, AnInstalledGameFindsItsAssetsBesideItself)
{
    const fs::path prefix = folder.path() / "installed";
    auto install = RunProgram({CRETAVALE_CMAKE, "--install", CRETAVALE_BUILD_DIR, "--prefix", prefix.string()},
                              Environment({}, {}), folder.path());
    ASSERT_EQ(install.exitCode, 0) << install.output;
    const std::string game = (prefix / "bin" / "cretavale").string();
    const auto env = Environment({}, {"DISPLAY", "WAYLAND_DISPLAY"});
    ExpectCleanRun(RunProgram({game, "--headless", "--frames", "300", "--data-dir", (folder.path() / "a").string()},
                              env, folder.path()));
    // The installed assets are the ones read: one taken away stops the start, naming it, and the remote
    // defaults come from the installed copy too.
    fs::remove(prefix / "share" / "cretavale" / "assets" / "StreamingAssets" / "Constants.json");
    auto run = RunProgram({game, "--headless", "--frames", "300", "--data-dir", (folder.path() / "b").string()}, env,
                          folder.path());
    EXPECT_EQ(run.exitCode, 5) << run.output;
    EXPECT_NE(run.output.find("the shipped balance file \"Constants.json\" is missing"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find(CRETAVALE_ASSETS_DIR), std::string::npos) << "nothing read from the build tree";
}

TEST_F(AppTest, AStartThatFailsEndsAHeadlessRunAtOnceWithItsOwnExitCode)
{
    // A folder where the game database should be: the start stops at the database row.
    fs::create_directories(folder.path() / "data" / "GamePersistence.db");
    auto run = RunProgram(Game({"--headless"}), Environment({}, {"DISPLAY", "WAYLAND_DISPLAY"}), folder.path());
    EXPECT_EQ(run.exitCode, 5) << run.output;
    EXPECT_NE(run.output.find("The game could not start (game database)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("GamePersistence.db is a directory, not a file"), std::string::npos) << run.output;
    EXPECT_FALSE(SanitizerReport(run.output)) << run.output;
}

TEST_F(AppTest, RefusesNumbersAndSizesWithTrailingCharacters)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--headless", "--frames", "10abc"}, "--frames needs a whole number of frames"},
        {{"--headless", "--frames", "-3"}, "--frames needs a whole number of frames"},
        {{"--headless", "--frames", "+3"}, "--frames needs a whole number of frames"},
        {{"--headless", "--frames", ""}, "--frames needs a whole number of frames"},
        {{"--headless", "--frames", "99999999999999999999"}, "--frames needs a whole number of frames"},
        {{"--headless", "--size", "100x200junk"}, "--size needs a width and height"},
        {{"--headless", "--size", "100x"}, "--size needs a width and height"},
        {{"--headless", "--size", "0x200"}, "--size needs a width and height"},
        {{"--headless", "--size", "100x+200"}, "--size needs a width and height"},
        {{"--headless", "--digsite-demo", "10"}, "--digsite-demo needs a digsite from 0 to 9"},
        {{"--headless", "--digsite-demo", "2x"}, "--digsite-demo needs a digsite from 0 to 9"},
        {{"--headless", "--open-screen", "attic"}, "--open-screen needs one of museum, map"},
        {{"--headless", "--open-screen"}, "--open-screen needs one of museum, map"},
        // Options that contradict each other, or one given twice, are refused as well.
        {{"--headless", "--size", "100x200"}, "--size is the window's size; it cannot be used with --headless"},
        {{"--headless", "--scene-demo", "--digsite-demo", "1"}, "choose one"},
        {{"--headless", "--open-screen", "lab", "--digsite-demo", "1"}, "it cannot be used with a demo"},
        {{"--headless", "--frames", "5", "--frames", "6"}, "--frames is given twice"},
        {{"--headless", "--headless"}, "--headless is given twice"},
        {{"--headless", "--data-dir", "elsewhere"}, "--data-dir is given twice"},
#if CRETAVALE_DEV_BUILD
        // A script plays on its own clock to its own end, in the window or headless.
        {{"--script", "play.txt", "--frames", "5"}, "--script plays the game on its own clock"},
        {{"--script", "play.txt", "--screenshot", "shot.bmp"}, "--script plays the game on its own clock"},
#endif
    };
    for (const auto& c : cases)
    {
        auto run = RunProgram(Game(c.args), Environment({}, {"DISPLAY", "WAYLAND_DISPLAY"}), folder.path());
        EXPECT_EQ(run.exitCode, 1) << c.args.back() << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args.back() << "\n" << run.output;
        EXPECT_EQ(run.output.find("Ran "), std::string::npos) << c.args.back() << ": the game did not run";
    }
}

#if CRETAVALE_DEV_BUILD
// A screen --open-screen opens: the button it taps and the name the screen reports to analytics once shown (the
// collections open on their dinosaurs' page, which reports before the menu around it).
struct OpenedScreen
{
    const char* name;
    const char* button;
    const char* analyticsName;
};

void PrintTo(const OpenedScreen& screen, std::ostream* out)
{
    *out << screen.name;
}

class AppOpenScreenTest : public AppTest, public testing::WithParamInterface<OpenedScreen>
{
};

// The first screen other than the Museum that the game reported to analytics in a data folder ("Museum" when
// there was none). A popup closed as the game quits reports the screen below it again, so the last is not used.
std::string FirstScreenAfterTheMuseum(const fs::path& data)
{
    const std::string events = ReadFile(data / "analytics_events.jsonl");
    const std::string key = "\"screen_name\":\"";
    for (size_t at = events.find(key); at != std::string::npos; at = events.find(key, at))
    {
        at += key.size();
        std::string screen = events.substr(at, events.find('"', at) - at);
        if (screen != "Museum")
            return screen;
    }
    return "Museum";
}

// A fresh data folder would start the guided tutorial's first dig: --open-screen ends the tutorial, reaches the
// Museum and taps the screen's button as a finger does; the screen then shows, which its own analytics report.
TEST_P(AppOpenScreenTest, TapsTheScreensButtonInTheMuseumOfAPlayerPastTheTutorial)
{
    const OpenedScreen& screen = GetParam();
    auto run = RunProgram(Game({"--headless", "--frames", "600", "--open-screen", screen.name}),
                          Environment({}, {"DISPLAY", "WAYLAND_DISPLAY"}), folder.path());
    ExpectCleanRun(run);
    EXPECT_NE(run.output.find("Scene Museum loaded"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Scene Digsite loaded"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(std::string("[OpenScreen] Pressed ") + screen.button), std::string::npos) << run.output;
    const auto data = folder.path() / "data";
    EXPECT_EQ(Query(data / "GamePersistence.db", "SELECT GuidedOnboardingDone FROM TutorialDao"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(FirstScreenAfterTheMuseum(data), screen.analyticsName) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, AppOpenScreenTest,
    testing::Values(
        OpenedScreen{"museum", "MuseumCanvas/MuseumShell/NavigationBar/MuseumTab", "Museum"},
        OpenedScreen{"map", "MuseumCanvas/MuseumShell/NavigationBar/ExpeditionTab", "ExpeditionPanel"},
        OpenedScreen{"lab", "MuseumCanvas/MuseumShell/NavigationBar/LabTab", "LabPanel"},
        OpenedScreen{"collection", "MuseumCanvas/MuseumShell/Screens/MuseumScreen/CollectionsButton", "Dinopedia"},
        OpenedScreen{"shop", "MuseumCanvas/MuseumShell/NavigationBar/StoreTab", "Store"},
        OpenedScreen{"progression", "MuseumCanvas/MuseumShell/Screens/MuseumScreen/LevelHud/LevelButton",
                     "ProgressionTrack"},
        OpenedScreen{"quests", "MuseumCanvas/MuseumShell/Screens/MuseumScreen/DailyQuestHud/DailyQuestButton",
                     "DailyQuests"},
        OpenedScreen{"settings", "MuseumCanvas/ExhibitionUI/SettingsButton", "Settings"}),
    [](const testing::TestParamInfo<OpenedScreen>& screen) { return std::string(screen.param.name); });
#endif

TEST_F(AppTest, HelpSaysWhereDataGoes)
{
    auto run = RunProgram({CRETAVALE_APP, "--help"}, Environment({}, {}), folder.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("./cretavale-data when HOME is not set"), std::string::npos) << run.output;
}

TEST_F(AppTest, RefusesAScreenshotWithoutTheWindow)
{
    fs::path shot = folder.path() / "shot.bmp";
    auto run = RunProgram(Game({"--headless", "--frames", "10", "--screenshot", shot.string()}), Environment({}, {}),
                          folder.path());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("cannot be used with --headless"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_FALSE(SanitizerReport(run.output)) << run.output;
}

#ifdef CRETAVALE_HAS_WINDOW
struct BmpSize
{
    int32_t width = 0;
    int32_t height = 0;
};

// Width and height from a BMP's header, once the header and every row of pixels are in the file.
std::optional<BmpSize> ReadBmpSize(const fs::path& file, std::string& why)
{
    std::string data = ReadFile(file);
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(uint8_t(data[at]) | uint8_t(data[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M')
    {
        why = "not a BMP file (" + std::to_string(data.size()) + " bytes)";
        return std::nullopt;
    }
    BmpSize size{static_cast<int32_t>(u32(18)), static_cast<int32_t>(u32(22))};
    size.height = size.height < 0 ? -size.height : size.height;
    uint64_t bitsPerPixel = u16(28);
    uint64_t rowBytes = (static_cast<uint64_t>(size.width) * bitsPerPixel + 31) / 32 * 4;
    uint64_t needed = u32(10) + rowBytes * static_cast<uint64_t>(size.height);
    if (size.width <= 0 || size.height == 0 || data.size() < needed)
    {
        why = "the BMP holds " + std::to_string(data.size()) + " bytes, its " + std::to_string(size.width) + "x" +
              std::to_string(size.height) + " pixels need " + std::to_string(needed);
        return std::nullopt;
    }
    return size;
}

struct WindowSize
{
    int width;
    int height;
};

void PrintTo(const WindowSize& size, std::ostream* out)
{
    *out << size.width << "x" << size.height;
}

class AppWindowTest : public AppTest, public testing::WithParamInterface<WindowSize>
{
};

TEST_F(AppTest, ADisplayThatCannotBeReachedIsNamedWithoutWaylandNoise)
{
    // No X server listens on this display, and there is no Wayland session: SDL's try at Wayland would only print
    // Wayland's "XDG_RUNTIME_DIR is invalid" to the player's terminal.
    auto run = RunProgram(Game({"--frames", "5"}), WindowEnvironment(":987", {"XDG_RUNTIME_DIR"}), folder.path());
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("cannot connect to the display (DISPLAY=:987)"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("XDG_RUNTIME_DIR"), std::string::npos) << run.output;
}

TEST_P(AppWindowTest, TheScreenshotHasTheWindowsExactSize)
{
    // A private X server of this test process, on a display it picks itself, so parallel tests never share one.
    const auto& server = testing_support::XvfbDisplay::Shared();
    WindowSize size = GetParam();
    fs::path shot = folder.path() / "shot.bmp";
    std::string sizeText = std::to_string(size.width) + "x" + std::to_string(size.height);
    auto run = RunProgram(Game({"--frames", "60", "--size", sizeText, "--screenshot", shot.string()}),
                          WindowEnvironment(server.display()), folder.path());
    ExpectCleanRun(run);
    std::string why;
    auto image = ReadBmpSize(shot, why);
    ASSERT_TRUE(image) << why << "\n--- output ---\n" << run.output;
    EXPECT_EQ(image->width, size.width);
    EXPECT_EQ(image->height, size.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AppWindowTest,
                         testing::Values(WindowSize{540, 960}, WindowSize{720, 1280}, WindowSize{1280, 1024},
                                         WindowSize{1, 1}),
                         [](const testing::TestParamInfo<WindowSize>& size)
                         { return std::to_string(size.param.width) + "x" + std::to_string(size.param.height); });
#endif

} // namespace
