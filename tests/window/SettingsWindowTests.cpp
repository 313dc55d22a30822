/*
 * Runs the game in a 540x960 window on SDL's dummy drivers and checks that mouse and key input
 * change what is drawn, and that a clip reaches the audio mixer. The settings test starts the
 * game, opens the modal through the museum's button, then compares the labels' strings and
 * captured pixels before and after two clicks. The audio test does not start the game: it plays a
 * clip directly and polls the window's mixer.
 */
#include "audio/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/window/SdlAudio.h"
#include "engine/window/Window.h"
#include "screens/ModalService.h"
#include "settings/SettingsModal.h"
#include "shell/GameScenes.h"
#include "support/WindowFixture.h"
#include "tests/shell/ShellTestSupport.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace
{
using Cretavale::SettingsModal;
using ServiceLocator::GameServices;

// The game in the real window on SDL's dummy drivers, 540x960 pixels for the 1080x1920 design.
class SettingsWindowTest : public testing_support::DummyWindowFixture<shelltest::ShellTest>
{
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the option is in place by the
    // time SetUp runs.
    SettingsWindowTest() { options.audio = true; }
    // Returns null when the button is missing and also when the wait gives up: each poll assigns
    // modal again, so it holds the result of the last try. Check it before use.
    SettingsModal* OpenSettings()
    {
        auto* button = engine::ui::UiQuery::FindWidget<engine::ui::Button>("MuseumCanvas/ExhibitionUI/SettingsButton");
        if (!button)
            return nullptr;
        Click(*button);
        SettingsModal* modal = nullptr;
        RunUntil(
            [&]
            {
                modal = dynamic_cast<SettingsModal*>(
                    GameServices::GetService<Cretavale::ModalService>()->OpenModalAt(SettingsModal::Address));
                return modal != nullptr;
            });
        return modal;
    }
    // The pixels of a widget's rectangle.
    std::vector<uint32_t> Pixels(engine::GameObject& object)
    {
        auto rect = object.GetComponent<engine::ui::RectTransform>()->GetScreenRect();
        auto frame = window->CaptureFrame();
        std::vector<uint32_t> pixels;
        // The rectangle's y counts up from the bottom, the frame's rows down from the top. With y
        // = 100 and height = 200 the loop covers rows 660 to 859. Parts outside the picture are
        // skipped.
        for (int y = static_cast<int>(960 - rect.y - rect.height); y < static_cast<int>(960 - rect.y); ++y)
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
                if (x >= 0 && y >= 0 && x < frame.width && y < frame.height)
                    pixels.push_back(frame.At(x, y));
        return pixels;
    }
};

TEST_F(SettingsWindowTest, TheMuseumsSettingsButtonOpensTheSettingsWhoseArrowsSwitchTheTextsAndEscClosesThem)
{
    ConsentAnsweredBefore();
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil(StartFinished));
    auto* modal = OpenSettings();
    ASSERT_NE(modal, nullptr);
    Step();
    // These two widgets are read again after the clicks, so the modal has to change its texts in
    // place, without being reopened.
    auto* title = engine::ui::UiQuery::FindWidget<engine::ui::Text>(modal->gameObject(), "Frame/Card/Title");
    auto* units = engine::ui::UiQuery::FindWidget<engine::ui::Text>(modal->gameObject(), "Frame/Card/UnitSystemText");
    ASSERT_TRUE(title && units);
    EXPECT_EQ(title->text(), "Settings");
    EXPECT_EQ(units->text(), "Metric");
    Screenshot("settings-en.bmp");
    auto titleBefore = Pixels(title->gameObject());
    auto unitsBefore = Pixels(units->gameObject());

    Click(*engine::ui::UiQuery::FindWidget<engine::ui::Button>(modal->gameObject(), "Frame/Card/NextLanguageButton"));
    Step(0.3);
    Click(*engine::ui::UiQuery::FindWidget<engine::ui::Button>(modal->gameObject(), "Frame/Card/NextUnitButton"));
    EXPECT_EQ(title->text(), "Ajustes");
    EXPECT_EQ(units->text(), "Imperial");
    Screenshot("settings-es.bmp");
    // Without a font the drawn pixels prove nothing about the texts, so then only the strings
    // above are checked.
    if (window->HasFont())
    {
        EXPECT_NE(Pixels(title->gameObject()), titleBefore);
        EXPECT_NE(Pixels(units->gameObject()), unitsBefore);
    }

    Step(0.3);
    Key(SDLK_ESCAPE);
    EXPECT_EQ(GameServices::GetService<Cretavale::ModalService>()->OpenModalAt(SettingsModal::Address), nullptr);
}

TEST_F(SettingsWindowTest, AClipPlayedInTheWindowReachesTheMixer)
{
    auto* mixer = window->Audio();
    ASSERT_NE(mixer, nullptr) << "the dummy audio driver did not open";
    // Both sides are addresses of the interface, so equality means that the game's audio goes to
    // this very mixer.
    EXPECT_EQ(&engine::audio::Audio::Backend(), static_cast<engine::audio::IAudioBackend*>(mixer));
    Cretavale::AudioManager::PlaySFX(Cretavale::AudioManager::LoadClip("Audio/OpenModal"), 1);
    // The mixer runs on SDL's audio thread: wait for it against a wall-clock deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixer->AudibleFramesMixed() == 0 && std::chrono::steady_clock::now() < deadline)
    {
        Step();
        // Step moves the engine on; the sleep lets real time pass for the audio thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(mixer->AudibleFramesMixed(), 0u);
}

} // namespace
