#include "../shell/ShellTestSupport.h"
#include "ads/button/RewardedAdButton.h"
#include "ads/policy/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/window/Window.h"
#include "screens/ModalService.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "shell/GameScenes.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
// The game in the real window on SDL's dummy driver, 540x960 pixels for the 1080x1920 design, with the desktop's
// house ads.
class AdsWindowTest : public shelltest::ShellTest
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ShellTest::SetUp();
        engine::DeviceLocale::Set({engine::SystemLanguage::English, true, '.'});
        engine::window::WindowOptions options;
        options.width = options.logicalWidth = 540;
        options.height = options.logicalHeight = 960;
        window = engine::window::Window::Open(Engine(), options);
    }
    void TearDown() override
    {
        window.reset();
        engine::DeviceLocale::Reset();
        ShellTest::TearDown();
    }
    // A click at the centre of a widget, as the mouse makes it.
    void Click(engine::GameObject& widget)
    {
        auto rect = widget.GetComponent<engine::ui::RectTransform>()->GetScreenRect();
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.windowID = SDL_GetWindowID(window->sdlWindow());
        down.button.button = SDL_BUTTON_LEFT;
        down.button.state = SDL_PRESSED;
        down.button.x = static_cast<int>(rect.x + rect.width / 2);
        down.button.y = static_cast<int>(960 - (rect.y + rect.height / 2));
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        up.button.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&down), 1);
        ASSERT_EQ(SDL_PushEvent(&up), 1);
        Step();
    }
    // The colour at the centre of a widget.
    uint32_t CentreColour(engine::GameObject& widget)
    {
        auto rect = widget.GetComponent<engine::ui::RectTransform>()->GetScreenRect();
        auto frame = window->CaptureFrame();
        return frame.At(static_cast<int>(rect.x + rect.width / 2), static_cast<int>(960 - (rect.y + rect.height / 2)));
    }

    std::unique_ptr<engine::window::Window> window;
};

TEST_F(AdsWindowTest, ARewardedHouseAdWatchedToTheEndPaysOutThroughItsButton)
{
    ConsentAnsweredBefore(); // else the consent form waits for the player
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil(
        [] {
            return Cretavale::GameInitialization::Initialized().IsCompleted() &&
                   !Cretavale::SceneLoader::IsLoadingScene();
        },
        1500));
    auto* canvas = engine::GameObject::FindWithTag(Cretavale::ModalService::MainCanvasTag);
    ASSERT_NE(canvas, nullptr);
    auto* button = Cretavale::CreateRewardedAdButton(*canvas, Cretavale::RewardedAdContext::DOUBLE_OFFLINE_INCOME,
                                                     Cretavale::Trinkets::TrinketType::CURRENCY, {0, -500});
    std::vector<bool> watched;
    button->onVideoAdWatched.AddListener([&](bool paid) { watched.push_back(paid); });
    // The house's first rewarded ad loads a moment after the start; the button's poll finds it.
    ASSERT_TRUE(RunUntil([&] { return button->IsInteractable(); }, 900));
    EXPECT_EQ(button->text->text(), "Double it");
    Step();
    if (const char* folder = std::getenv("CRETAVALE_TEST_SCREENSHOTS"))
        window->SaveScreenshot(std::string(folder) + "/rewarded-ad-button.bmp");

    Click(button->gameObject());
    auto network = std::dynamic_pointer_cast<sdk::HouseAdNetwork>(QuillGames::RunPlatforms().ads);
    ASSERT_TRUE(network);
    auto* ad = network->OpenAd();
    ASSERT_NE(ad, nullptr) << "the click started the ad";
    Step();
    auto* poster = engine::ui::UiQuery::Find(*ad, "Poster");
    ASSERT_NE(poster, nullptr);
    // The poster is drawn over the museum, not the dark backdrop.
    EXPECT_NE(CentreColour(*poster), CentreColour(*engine::ui::UiQuery::Find(*ad, "Backdrop")));
    if (const char* folder = std::getenv("CRETAVALE_TEST_SCREENSHOTS"))
        window->SaveScreenshot(std::string(folder) + "/house-ad-rewarded.bmp");

    for (int i = 0; i < 40; ++i)
        Step(0.1);
    EXPECT_TRUE(watched.empty()) << "paid out only after its time";
    for (int i = 0; i < 12; ++i)
        Step(0.1);
    EXPECT_EQ(watched, std::vector<bool>{true});

    auto* close = engine::ui::UiQuery::Find(*ad, "CloseButton");
    ASSERT_NE(close, nullptr);
    Click(*close);
    Step();
    EXPECT_EQ(network->OpenAd(), nullptr);
    EXPECT_EQ(watched, std::vector<bool>{true});
    EXPECT_FALSE(Cretavale::AdsManager::Instance()->IsAdPlaying());
}

} // namespace
