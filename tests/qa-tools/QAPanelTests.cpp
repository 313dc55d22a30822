/*
 * Drives the tools panel the way a player would, with key presses, taps, drags and stepped frames,
 * and reads the results from the widget tree and from global state. The fixture registers the
 * tools in the scene that survives scene loads, runs a frame and then looks up the panel by its
 * object name. Input takes effect as frames run, so tests step between an action and most checks
 * on the panel. The corner counter and the PNG encoder are called directly, without the panel.
 */
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "lab/LabBoxes.h"
#include "qa-tools/bug-report/PngEncoder.h"
#include "engine/platform/PlatformShell.h"
#include "qa-tools/panel/LogConsole.h"
#include "qa-tools/panel/QAHelpers.h"
#include "qa-tools/panel/QAToolsPanel.h"
#include "qa-tools/panel/QAWidgets.h"
#include "qa-tools/panel/SafeAreaHelper.h"
#include "engine/ui/core/Screen.h"
#include "qa-tools/start/QAToolsStart.h"
#include "support/TestServices.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace
{
namespace QA = QuillGames::QATools;
using engine::ui::PlayerTouch;
using engine::ui::UiQuery;

class QAPanelTest : public testing_support::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Cretavale::RegisterQATools(Engine().Scenes().DontDestroyOnLoadScene());
        Step();
        panel = UiQuery::FindWidget<QA::QAToolsPanel>(QA::QAToolsPanel::ObjectName);
    }
    void TearDown() override
    {
        // The switch and the time scale are global and outlive the engine of one test. Left
        // changed, they would alter the tests that run next.
        Cretavale::Lab::LabBoxFossil::quickLabTimer = false;
        engine::Time::SetTimeScale(1);
        ServicesTest::TearDown();
    }
    // Finds a row of the open category or of the category list by its object name, which starts
    // with its kind, as in "Button:quickLabTimer".
    engine::GameObject* Row(const std::string& name)
    {
        return UiQuery::Find(std::string(QA::QAToolsPanel::ObjectName) + "/SafeArea/Panel/Scroll/Content/" + name);
    }
    // Press and release get a frame each, so a second call with the same key is seen as a new
    // press and can close what the first one opened.
    void PressKey(engine::KeyCode key)
    {
        engine::Input::PressKey(key);
        Step();
        engine::Input::ReleaseKey(key);
        Step();
    }

    QA::QAToolsPanel* panel = nullptr;
};

TEST_F(QAPanelTest, F12OpensTheCategoriesAndASwitchButtonTurnsItsSwitchOn)
{
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsOpen());
    PressKey(engine::KeyCode::F12);
    ASSERT_TRUE(panel->IsOpen());
    ASSERT_NE(Row("CategoryButton:ClickUp"), nullptr);
    ASSERT_NE(Row("Category:Debug Switches"), nullptr);
    ASSERT_TRUE(PlayerTouch::Press(*Row("Category:Debug Switches")));
    Step();
    EXPECT_EQ(panel->CurrentCategory(), "Debug Switches");
    ASSERT_TRUE(PlayerTouch::Press(*Row("Button:quickLabTimer")));
    EXPECT_TRUE(Cretavale::Lab::LabBoxFossil::quickLabTimer);
    // The switch changes at once, but the label is given thirty frames to refresh before its text
    // is read.
    for (int i = 0; i < 30; ++i)
        Step();
    auto* label = UiQuery::FindWidget<engine::ui::Text>(
        std::string(QA::QAToolsPanel::ObjectName) + "/SafeArea/Panel/Scroll/Content/Label:DebugController.SwitchLabel.quickLabTimer/Text");
    ASSERT_NE(label, nullptr);
    // PlainText leaves out the colour tags around ON, so the words can be matched as one piece.
    EXPECT_NE(label->PlainText().find("quickLabTimer: ON"), std::string::npos) << "[" << label->text() << "]";
    PressKey(engine::KeyCode::F12);
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(QAPanelTest, ATapOnALogEntryPicksItForCopySelectedLog)
{
    auto shell = std::make_shared<engine::RecordingShell>();
    engine::PlatformShell::Set(shell);
    // Starting from an empty console gives the two entries below indexes 0 and 1, which appear in
    // the row names "LogEntry:0" and "LogEntry:1".
    QA::LogConsole::Instance().Clear();
    engine::Log::Warning("the safe is full", "museum");
    engine::Log::Info("a quiet line");
    panel->Open();
    Step();
    ASSERT_TRUE(PlayerTouch::Press(*Row("Category:Log Console")));
    Step();
    EXPECT_EQ(panel->CurrentCategory(), "Log Console");
    ASSERT_NE(Row("LogEntry:1"), nullptr);
    ASSERT_TRUE(PlayerTouch::Press(*Row("LogEntry:0")));
    Step();
    EXPECT_EQ(QA::LogConsole::Instance().Selected(), std::optional<size_t>(0));
    QA::DebugConsoleQATools::CopySelectedLog();
    EXPECT_EQ(shell->Clipboard(), "the safe is full\n[museum]");
    // The shared teardown resets neither the shell nor the console, so this test does it itself.
    engine::PlatformShell::Set(nullptr);
    QA::LogConsole::Instance().Clear();
}

TEST_F(QAPanelTest, StopTimeHoldsGameTimeWhileThePanelsLabelsGoOn)
{
    panel->Open();
    panel->ShowCategory("Time Scale");
    Step();
    ASSERT_TRUE(PlayerTouch::Press(*Row("Button:Stop time!")));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // The button is called "time 1/20", but the slash separates levels in an object path, so its
    // row is named with a dash. The scale is 1/20 = 0.05.
    ASSERT_TRUE(PlayerTouch::Press(*Row("Button:time 1-20")));
    EXPECT_FLOAT_EQ(static_cast<float>(engine::Time::timeScale()), 0.05f);
    // Time is stopped again before the build info opens, so its label has to fill in while game
    // time stands still.
    ASSERT_TRUE(PlayerTouch::Press(*Row("Button:Stop time!")));
    panel->ShowCategory("BuildInfo");
    for (int i = 0; i < 5; ++i)
        Step();
    auto* text = UiQuery::FindWidget<engine::ui::Text>(std::string(QA::QAToolsPanel::ObjectName) +
                                                       "/SafeArea/Panel/Scroll/Content/Label:BuildInfo.ShowBuildInfo/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->PlainText().find("App Version"), std::string::npos);
}

TEST_F(QAPanelTest, ADragOfTheFloatingButtonMovesItAndATapOpensThePanel)
{
    auto* button = UiQuery::Find(std::string(QA::QAToolsPanel::ObjectName) + "/SafeArea/QAToolsButton");
    ASSERT_NE(button, nullptr);
    auto* rect = button->GetComponent<engine::ui::RectTransform>();
    const engine::Vector2 start = rect->position();
    // A drag that starts and ends near the button must move it without also counting as a tap, so
    // the panel stays closed.
    PlayerTouch::Drag(start, start + engine::Vector2{-21, 0}, 3);
    Step();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_NEAR(rect->position().x, start.x - 21, 0.5f);
    // A drag past the edge leaves the button on the screen.
    PlayerTouch::Drag(rect->position(), rect->position() + engine::Vector2{500, 0}, 4);
    Step();
    // The button stops when its right edge meets the edge of the 1080 wide screen, which puts its
    // centre half its width further in.
    EXPECT_NEAR(rect->position().x, 1080 - rect->GetScreenRect().width / 2, 0.5f);
    PlayerTouch::Press(*button);
    Step();
    EXPECT_TRUE(panel->IsOpen());
}

TEST_F(QAPanelTest, ThePanelStaysInsideTheSafeAreaAndAResizeIsAnnounced)
{
    auto* safeArea = UiQuery::Find(std::string(QA::QAToolsPanel::ObjectName) + "/SafeArea");
    ASSERT_NE(safeArea, nullptr);
    auto* rect = safeArea->GetComponent<engine::ui::RectTransform>();
    ASSERT_EQ(QA::SafeAreaHelper::Helpers().size(), 1u);
    EXPECT_EQ(engine::Vector2(rect->anchorMin), (engine::Vector2{0, 0})) << "no insets: the whole screen";
    EXPECT_EQ(engine::Vector2(rect->anchorMax), (engine::Vector2{1, 1}));
    int announced = 0;
    auto subscription = QA::SafeAreaHelper::OnResolutionOrOrientationChanged().Subscribe([&] { ++announced; });

    // The anchors are fractions of the 1920 high screen: the bottom is 96 / 1920 = 0.05 and the
    // top is (96 + 1728) / 1920 = 0.95.
    engine::ui::Screen::SetSafeArea(engine::Rect{0, 96, 1080, 1728});
    Step();
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 0.05f);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, 0.95f);
    EXPECT_EQ(announced, 0) << "the resolution is unchanged";
    engine::ui::Screen::SetSize(1920, 1080);
    engine::ui::Screen::SetSafeArea(std::nullopt);
    // Two frames pass and the count must still be 1, so a new size is announced once and not again
    // on the next frame.
    Step();
    Step();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(engine::Vector2(rect->anchorMax), (engine::Vector2{1, 1}));
}

// Times are passed in by hand, so no frames are needed. The first round fails because the press at
// 1.7 comes 0.7 seconds after the one at 1.0. The second round runs from 1.7 to 2.0, which is
// within the half second.
TEST_F(QAPanelTest, ThreeCornerPressesWithinHalfASecondHideTheButton)
{
    auto* button = UiQuery::Find(std::string(QA::QAToolsPanel::ObjectName) + "/SafeArea/QAToolsButton");
    QA::TripleTouchDisable corners;
    corners.objectsToToggle.push_back(button);
    corners.Press({10, 10}, 1.0f);
    corners.Press({1075, 1915}, 1.2f);
    corners.Press({540, 960}, 1.3f); // not a corner
    // The press in the middle of the screen neither adds to the count nor resets it.
    EXPECT_EQ(corners.touchCount, 2);
    // A pause past the window starts the count again.
    corners.Press({10, 1910}, 1.7f);
    EXPECT_EQ(corners.touchCount, 1);
    EXPECT_TRUE(button->activeSelf());
    corners.Press({1070, 5}, 1.8f);
    corners.Press({5, 5}, 2.0f);
    EXPECT_FALSE(button->activeSelf());
    // Hiding the button also clears the count and the time stamp, so the next round starts from
    // nothing.
    EXPECT_EQ(corners.touchCount, 0);
    EXPECT_EQ(corners.firstTouchTimeStamp, 0);
}

TEST_F(QAPanelTest, ATextFieldTakesTypedTextAndBackspace)
{
    auto* object = engine::GameObject::CreateIn(Engine().Scenes().DontDestroyOnLoadScene(), "Field");
    auto* field = object->AddComponent<engine::ui::InputField>();
    // The limit counts characters, not bytes. "ñam" is three characters but four bytes in UTF-8,
    // so "!" still fits as the fourth and "?" is dropped.
    field->characterLimit = 4;
    Step();
    field->ActivateInputField();
    engine::Input::AddInputString("ñam");
    Step();
    EXPECT_EQ(field->text(), "ñam");
    engine::Input::AddInputString("!?");
    Step();
    EXPECT_EQ(field->text(), "ñam!");
    // Three presses take "!", "m" and "a". The key is released between them so that each one is a
    // new press, and the two-byte "ñ" must be left whole.
    engine::Input::PressKey(engine::KeyCode::Backspace);
    Step();
    engine::Input::ReleaseKey(engine::KeyCode::Backspace);
    engine::Input::PressKey(engine::KeyCode::Backspace);
    Step();
    engine::Input::ReleaseKey(engine::KeyCode::Backspace);
    engine::Input::PressKey(engine::KeyCode::Backspace);
    Step();
    EXPECT_EQ(field->text(), "ñ");
    engine::Input::ReleaseKey(engine::KeyCode::Backspace);
    engine::Input::PressKey(engine::KeyCode::Return);
    Step();
    EXPECT_FALSE(field->isFocused());
}

TEST(PngEncoder, ThePictureIsAnRgbPngOfItsSize)
{
    // Pixels are packed as alpha, red, green, blue from the high byte down, row by row: 0xFFFF0000
    // is opaque red.
    engine::ScreenImage image{3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000, 0xFFFFFFFF, 0xFF123456}};
    const std::string png = QA::EncodePng(image);
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // The eight signature bytes, the chunk length and the chunk type come first, so width 3 and
    // height 2 start at offset 16 as big-endian 32-bit numbers.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\3\0\0\0\2", 8));
    const auto idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // A chunk's length stands in the four bytes before its type, high byte first. The casts to
    // unsigned char keep bytes of 0x80 and above from being sign-extended.
    const uint32_t length = static_cast<uint32_t>(static_cast<unsigned char>(png[idat - 4]) << 24 |
                                                  static_cast<unsigned char>(png[idat - 3]) << 16 |
                                                  static_cast<unsigned char>(png[idat - 2]) << 8 |
                                                  static_cast<unsigned char>(png[idat - 1]));
    // Each of the two rows holds one filter byte and three pixels of three bytes, so the unpacked
    // data is 2 * (1 + 9) = 20 bytes.
    std::string raw(2 * (1 + 3 * 3), '\0');
    uLongf rawSize = static_cast<uLongf>(raw.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                         reinterpret_cast<const Bytef*>(png.data() + idat + 4), length),
              Z_OK);
    // The rows start with filter 0 and the alpha byte is gone, so 0xFF123456 ends as 12 34 56. The
    // explicit length 20 is needed because the text contains zero bytes, which would otherwise end
    // it early.
    EXPECT_EQ(raw, std::string("\0\xFF\0\0\0\xFF\0\0\0\xFF"
                               "\0\0\0\0\xFF\xFF\xFF\x12\x34\x56",
                               20));
    // The last chunk has no data, so the file ends with its type and a four-byte checksum.
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
    EXPECT_THROW(QA::EncodePng({}), std::runtime_error);
}

} // namespace
