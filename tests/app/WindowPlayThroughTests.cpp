// The first session played in the game's window with the mouse: the built game, in a 720x1280 window on a private
// X server, plays the same script as the headless play-through, but every press and every dig tap is a click of
// the window's mouse at its place on the screen, taken through the window's own input as a player's click is.
#include "AppRun.h"
#include "legacy-save/LegacyFormat.h"
#include "legacy-save/LegacyRecords.h"
#include "support/TempFolder.h"
#include "support/XvfbDisplay.h"

#include <chrono>
#include <exception>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using namespace apptest;
using testing_support::TempFolder;
using namespace Cretavale;

#ifdef CRETAVALE_HAS_WINDOW
// Each frame is drawn (Mesa's software OpenGL fills most of a frame's time): a windowed session takes some twenty
// times a headless one. Bounded within the app tests' own time limit.
#if CRETAVALE_SLOW_BUILD
constexpr auto kWindowedDeadline = std::chrono::seconds(840);
#else
constexpr auto kWindowedDeadline = std::chrono::seconds(330);
#endif

// The line number of the script's last "close".
int LastClose(const fs::path& script)
{
    std::ifstream lines(script);
    int last = 0;
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
        if (line.substr(0, line.find('#')).find("close") != std::string::npos)
            last = number;
    return last;
}

TEST(WindowPlayThroughTest, TheFirstSessionPlaysWithTheMouseInA720x1280Window)
{
    std::string display;
    try
    {
        display = testing_support::XvfbDisplay::Shared().display();
    }
    catch (const std::exception& error)
    {
        GTEST_SKIP() << "no X server for the window: " << error.what();
    }
    TempFolder folder;
    const fs::path data = folder.path() / "data";
    const fs::path script = Script("first-session.txt");
    auto run = RunProgram({CRETAVALE_APP, "--script", script.string(), "--size", "720x1280", "--data-dir",
                           data.string(), "--clock", "1767225600"},
                          WindowEnvironment(display), folder.path(), kWindowedDeadline);

    // It ran in the window, with the mouse, to the script's close.
    ExpectCleanRun(run);
    ASSERT_EQ(run.output.find("script: failed"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Window 720x1280 on x11, OpenGL"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("script: every tap is a click of the window's mouse"), std::string::npos) << run.output;
    const auto done = Logged(run.output, "done");
    ASSERT_FALSE(done.empty()) << run.output;
    EXPECT_EQ(done.back(), LastClose(script)) << run.output;
    ExpectNoJournal(data);

    // The guided digs' bones, all found; the one dinosaur revealed and placed in the museum.
    EXPECT_EQ(Fossils(data), static_cast<int64_t>(GuidedDigBones().size()));
    const auto names = Query(data / "GamePersistence.db", "SELECT DISTINCT Dinosaur FROM CollectedFossilsDao");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(Count(data, "SELECT COUNT(*) FROM UnlockedDinosaursDao"), 1);
    const auto grid = LegacyFormat::Decode<MuseumGridSaveData>(ReadFile(data / MuseumGridSaveData::FileName));
    ASSERT_TRUE(grid.museumObjectsList);
    ASSERT_EQ(grid.museumObjectsList->size(), 1u);
    EXPECT_EQ(grid.museumObjectsList->front().objectId, names[0]);

    // The skeleton's balloon paid its completion's hard currency (on top of the starting wallet's 10), and the
    // safe's coins came in on top of the starting ones.
    nlohmann::json dinosaur;
    const auto dinosaurs = Shipped("StreamingAssets/Dinossaurs.json");
    for (const auto& entry : dinosaurs.at("dinossaurs"))
        if (entry.at("name") == names[0])
            dinosaur = entry;
    ASSERT_FALSE(dinosaur.is_null()) << names[0];
    EXPECT_EQ(Count(data, "SELECT COUNT(*) FROM MuseumObjectRewardDAO"), 0);
    EXPECT_EQ(Credit(data, "HARD"), 10 + dinosaur.at("completionReward").at("hardCurrency").get<double>());
    EXPECT_GT(Credit(data, "SOFT"), Shipped("StreamingAssets/Constants.json").at("initialSoftCurrency").get<double>());
}
#endif

} // namespace
