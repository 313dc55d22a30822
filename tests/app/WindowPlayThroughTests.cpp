// The first session played in the game's window with the mouse: the built game, in a 360x640 window on a private
// X server, plays the same script as the headless play-through, but every press and every dig tap is a click of
// the window's mouse at its place on the screen, taken through the window's own input as a player's click is.
#include "AppRun.h"
#include "PlayData.h"
#include "legacy-save/LegacyFormat.h"
#include "legacy-save/LegacyRecords.h"
#include "support/TempFolder.h"
#include "support/XvfbDisplay.h"

#include <chrono>
#include <exception>
#include <fstream>
#include <set>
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
// times a headless one (four minutes on a 15-core machine). Bounded within the app tests' own time limit.
#if CRETAVALE_SLOW_BUILD
constexpr auto kWindowedDeadline = std::chrono::seconds(1400);
#else
constexpr auto kWindowedDeadline = std::chrono::seconds(560);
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

TEST(WindowPlayThroughTest, TheFirstSessionPlaysWithTheMouseInAWindow)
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
    auto run = RunProgram({CRETAVALE_APP, "--script", script.string(), "--size", "360x640", "--data-dir",
                           data.string(), "--clock", "1767225601"}, // the headless play-through's moment: the same digs
                          WindowEnvironment(display), folder.path(), kWindowedDeadline);

    // It ran in the window, with the mouse, to the script's close.
    ExpectCleanRun(run);
    ASSERT_EQ(run.output.find("script: failed"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Window 360x640 on x11, OpenGL"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("script: every tap is a click of the window's mouse"), std::string::npos) << run.output;
    const auto done = Logged(run.output, "done");
    ASSERT_FALSE(done.empty()) << run.output;
    EXPECT_EQ(done.back(), LastClose(script)) << run.output;
    ExpectNoJournal(data);

    // What each step the script marks as a milestone leaves in the data folder, as the headless run leaves it;
    // the guided digs' bones all found and every unlocked dinosaur on the museum grid.
    for (const auto& [line, milestone] : Milestones(script))
        EXPECT_TRUE(Holds(milestone, data)) << milestone << " (line " << line << ")";
    EXPECT_GE(Fossils(data), static_cast<int64_t>(GuidedDigBones().size()));
    const auto placed = PlacedDinosaurs(data);
    const auto unlocked = Count(data, "SELECT COUNT(*) FROM UnlockedDinosaursDao");
    EXPECT_GE(unlocked, 1);
    EXPECT_EQ(static_cast<int64_t>(placed.size()), unlocked);
    EXPECT_GT(Credit(data, "SOFT"), Shipped("StreamingAssets/Constants.json").at("initialSoftCurrency").get<double>());
}
#endif

} // namespace
