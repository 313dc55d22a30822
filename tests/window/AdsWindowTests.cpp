#include "tests/shell/ShellTestSupport.h"
#include "support/WindowFixture.h"
#include "ads/button/RewardedAdButton.h"
#include "ads/policy/AdsManager.h"
#include "engine/core/GameObject.h"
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
class AdsWindowTest : public testing_support::DummyWindowFixture<shelltest::ShellTest>
{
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
    Screenshot("rewarded-ad-button.bmp");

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
    Screenshot("house-ad-rewarded.bmp");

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
