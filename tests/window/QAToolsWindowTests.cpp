/*
 * Drives the QA tools of a development build inside the started game, with real key presses and
 * clicks. One test opens the panel and turns on a static switch, the other takes a bug report's
 * screenshot and checks that the tools are hidden for it and come back afterwards. SetUp brings
 * the game to the end of its start before either body runs.
 */
#if CRETAVALE_DEV_BUILD

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/window/Window.h"
#include "lab/LabBoxes.h"
#include "qa-tools/bug-report/ClickUpTool.h"
#include "qa-tools/panel/QAToolsPanel.h"
#include "qa-tools/panel/QAWidgets.h"
#include "shell/GameScenes.h"
#include "support/WindowFixture.h"
#include "support/XvfbDisplay.h"
#include "tests/shell/ShellTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
namespace QA = QuillGames::QATools;
using engine::ui::UiQuery;

// The game as started for a player, in a real window on a private Xvfb server, 540x960 for the 1080x1920 design.
class QAToolsWindowTest : public testing_support::WindowFixture<shelltest::ShellTest>
{
protected:
    // The display is chosen before anything opens a window, because SDL connects to it when its
    // video part starts. ShellTest::SetUp is called directly so that the window can be opened here
    // with its own options. A failed ASSERT in SetUp makes gtest skip the test body.
    void SetUp() override
    {
        testing_support::XvfbDisplay::Shared().Use();
        ShellTest::SetUp();
        auto options = Portrait();
        options.vsync = false;
        OpenWindow(options);
        testing_support::KeepGraphicsDriversLoaded();
        ConsentAnsweredBefore();
        Cretavale::StartGame(Engine());
        ASSERT_TRUE(RunUntil(StartFinished));
    }
    void TearDown() override
    {
        // The switch is static and outlives the test, so it is turned off here or the next test in
        // the process would start with it on.
        Cretavale::Lab::LabBoxFossil::quickLabTimer = false;
        WindowFixture::TearDown();
    }
    engine::GameObject* Row(const std::string& name)
    {
        return UiQuery::Find(std::string(QA::QAToolsPanel::ObjectName) + "/SafeArea/Panel/Scroll/Content/" + name);
    }
};

TEST_F(QAToolsWindowTest, F12OpensThePanelWhereAClickTurnsTheQuickLabSwitchOn)
{
    auto* panel = UiQuery::FindWidget<QA::QAToolsPanel>(QA::QAToolsPanel::ObjectName);
    ASSERT_NE(panel, nullptr) << "the start puts the QA panel in the game";
    ASSERT_FALSE(panel->IsOpen());
    Key(SDLK_F12);
    ASSERT_TRUE(panel->IsOpen());
    auto* category = Row("Category:Debug Switches");
    ASSERT_NE(category, nullptr);
    Click(*category);
    ASSERT_EQ(panel->CurrentCategory(), "Debug Switches");
    // The switch's row is looked up only after its category has been clicked and is the current
    // one.
    auto* button = Row("Button:quickLabTimer");
    ASSERT_NE(button, nullptr);
    Click(*button);
    EXPECT_TRUE(Cretavale::Lab::LabBoxFossil::quickLabTimer);
    Key(SDLK_F12);
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(QAToolsWindowTest, TheBugReportsScreenshotIsTheWindowWithoutTheQATools)
{
    auto* panel = UiQuery::FindWidget<QA::QAToolsPanel>(QA::QAToolsPanel::ObjectName);
    ASSERT_NE(panel, nullptr);
    panel->Open();
    Step();
    auto api = std::make_unique<QA::ClickUpAPI>(nullptr, "tracker.invalid/api/v2", "");
    auto* tool = QA::ClickUpTool::Create(Engine().Scenes().DontDestroyOnLoadScene(), std::move(api));
    Step();
    std::vector<bool> shownAtCapture;
    auto screenshot = tool->TakeScreenshot();
    // The markers are read straight after the call, with no step between, to see their state while
    // the capture is pending. Passing true includes inactive objects; without it the hidden
    // markers would be missing from the list instead of giving false.
    for (auto* marker : engine::FindObjectsOfType<QA::DebugComponent>(true))
        shownAtCapture.push_back(marker->gameObject().activeSelf());
    ASSERT_TRUE(RunUntil([&] { return screenshot.IsCompleted(); }));
    ASSERT_TRUE(screenshot.IsCompletedSuccessfully());
    EXPECT_EQ(shownAtCapture, (std::vector<bool>{false, false}));
    const std::string& png = screenshot.Result();
    // A PNG has 8 signature bytes, then 4 for the chunk length and 4 for its type, so width and
    // height fill bytes 16 to 23, high byte first: 0x021c is 2 * 256 + 28 = 540. The expected
    // string needs its explicit length because it contains zero bytes.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x1c\0\0\x03\xc0", 8)); // 540x960
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(tool->gameObject().activeSelf());
}

} // namespace

#endif
