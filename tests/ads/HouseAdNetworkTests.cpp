/*
 * Runs the ad package over the house network, whose ads are objects with text, image and button
 * widgets in the headless engine. The tests ask for an ad through a mediator, play frames of 0.1 s
 * to move its countdown, and press its close button as a player would. They check both ends: what
 * stands on screen, and which answers, analytics and music state come back. StartHouseAds has to
 * run before a show, as the mediators need an ad already loaded.
 */
#include "AdsTestSupport.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Sprite.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "sdk/ads/HouseAdNetwork.h"

using namespace adstest;
using engine::ui::UiQuery;
using QuillGames::MaxMediator::InterstitialOutcome;
using sdk::HouseAdNetwork;

namespace
{
class HouseAdNetworkTest : public AdsTest
{
protected:
    // Puts the locale back, so that a language set by one test does not reach the next. The
    // fixture lets go of the house network last, after the package that works over it.
    void TearDown() override
    {
        engine::DeviceLocale::Reset();
        AdsTest::TearDown();
        house.reset();
    }

    // The package over the house network, with its first ads loaded.
    void StartHouseAds()
    {
        QuillGames::MaxMediator::AdsSdkSettings settings;
        settings.network = house;
        auto units = house->BuiltInUnits();
        ASSERT_TRUE(units);
        settings.interstitialUnitId = units->interstitial;
        settings.rewardedUnitId = units->rewarded;
        ads = std::make_shared<QuillGames::MaxMediator::Ads>(analytics, database, audio, remoteConfig, nullptr, false,
                                                             true, settings);
        rewarded = AwaitFrames(ads->GetRewardedMediator());
        interstitial = AwaitFrames(ads->GetInterstitialMediator());
        // Waits until both formats are ready, for up to 200 frames of 0.1 s, which is 20 s of game
        // time.
        ASSERT_TRUE(
            RunUntil([&] { return rewarded->HasRewardedLoaded() && interstitial->HasInterstitialLoaded(); }, 200, 0.1));
    }
    // Null means either that no ad is open or that the open ad has no such text, so a test for a
    // missing label must first make sure an ad is open.
    engine::ui::Text* Label(const char* name) const
    {
        auto* ad = house->OpenAd();
        return ad ? UiQuery::FindWidget<engine::ui::Text>(*ad, name) : nullptr;
    }
    // False when no ad is open, when the ad has no close button, or when the press is not taken.
    bool PressClose()
    {
        auto* ad = house->OpenAd();
        auto* close = ad ? UiQuery::FindWidget<engine::ui::Button>(*ad, "CloseButton") : nullptr;
        return close && engine::ui::PlayerTouch::Press(*close);
    }

    std::shared_ptr<HouseAdNetwork> house = std::make_shared<HouseAdNetwork>();
};
} // namespace

TEST_F(HouseAdNetworkTest, ARewardedHouseAdCountsDownPaysOutAndClosesOnItsButton)
{
    StartHouseAds();
    std::vector<bool> answers;
    rewarded->Show("Lab", [&](bool paid) { answers.push_back(paid); });
    ASSERT_NE(house->OpenAd(), nullptr);
    EXPECT_EQ(house->OpenAd()->scene(), &Engine().Scenes().DontDestroyOnLoadScene());
    EXPECT_EQ(house->OpenAd()->GetComponent<engine::ui::Canvas>()->sortingOrder(), HouseAdNetwork::SortingOrder);
    EXPECT_FALSE(audio->on);
    ASSERT_NE(Label("Countdown"), nullptr);
    EXPECT_EQ(Label("Countdown")->text(), "Reward in 5 s");
    EXPECT_EQ(Label("Title")->text(), "CRETAVALE");

    // 20 frames of 0.1 s use up 2 of the 5 s.
    Engine().RunFrames(20, 0.1);
    EXPECT_EQ(Label("Countdown")->text(), "Reward in 3 s");
    EXPECT_TRUE(answers.empty());
    auto* poster = UiQuery::FindWidget<engine::ui::Image>(*house->OpenAd(), "Poster");
    ASSERT_TRUE(poster && poster->sprite());
    EXPECT_EQ(poster->sprite()->file, "Sprites/HouseAd/Poster.bmp");

    // 31 more frames bring the total to 5.1 s, one frame past the reward, so rounding in the
    // summed frame times cannot leave it short.
    Engine().RunFrames(31, 0.1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Label("Countdown")->text(), "Reward earned!");
    EXPECT_FALSE(audio->on) << "the ad is still on screen";

    ASSERT_TRUE(PressClose());
    Step();
    Step();
    EXPECT_EQ(house->OpenAd(), nullptr);
    // Closing after the reward adds no second answer.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(audio->on);
    // The next ad comes a moment later.
    EXPECT_FALSE(rewarded->HasRewardedLoaded());
    ASSERT_TRUE(RunUntil([&] { return rewarded->HasRewardedLoaded(); }, 200, 0.1));
}

TEST_F(HouseAdNetworkTest, ClosingARewardedHouseAdEarlyPaysNothing)
{
    StartHouseAds();
    std::vector<bool> answers;
    rewarded->Show("NoEnergy", [&](bool paid) { answers.push_back(paid); });
    Engine().RunFrames(10, 0.1);
    ASSERT_TRUE(PressClose());
    Step();
    EXPECT_EQ(answers, std::vector<bool>{false});
    // 6 more seconds pass the moment at which the reward would have come, had the ad stayed open.
    Engine().RunFrames(60, 0.1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(analytics->Named("ql_ads_impression_completed").size(), 1u);
}

TEST_F(HouseAdNetworkTest, AnInterstitialHouseAdShowsUntilItIsClosedAndSpeaksTheDevicesLanguage)
{
    engine::DeviceLocale::Set({engine::SystemLanguage::Spanish, true, ','});
    StartHouseAds();
    int answers = 0;
    ASSERT_TRUE(interstitial->Show(
        "DigsiteFinished", [&] { ++answers; }, false));
    ASSERT_NE(house->OpenAd(), nullptr);
    EXPECT_EQ(Label("Countdown"), nullptr);
    EXPECT_EQ(Label("Tag")->text(), "Anuncio");
    EXPECT_EQ(UiQuery::FindWidget<engine::ui::Text>(*house->OpenAd(), "CloseButton/Text")->text(), "Cerrar");
    // 10 s of frames show that the interstitial does not end by itself; the caller is still
    // waiting until the button is pressed.
    Engine().RunFrames(100, 0.1);
    EXPECT_EQ(answers, 0);
    ASSERT_TRUE(PressClose());
    Step();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(interstitial->LastOutcome(), InterstitialOutcome::Closed);
}

TEST_F(HouseAdNetworkTest, AShowWithoutAReadyAdOrOverAnotherFailsToDisplay)
{
    StartHouseAds();
    std::vector<std::string> failures;
    // Keeps only the message, which is what tells the two failures apart.
    auto record = [&](const std::string&, const sdk::AdErrorInfo& error, const sdk::AdInfo&)
    { failures.push_back(error.message); };
    auto onRewarded = house->Rewarded.OnAdDisplayFailedEvent.Subscribe(record);
    auto onInterstitial = house->Interstitial.OnAdDisplayFailedEvent.Subscribe(record);
    house->ShowRewardedAd("never-loaded", "Lab");
    EXPECT_EQ(house->OpenAd(), nullptr);

    rewarded->Show("Lab", nullptr);
    auto* onScreen = house->OpenAd();
    ASSERT_NE(onScreen, nullptr);
    // The interstitial was loaded by StartHouseAds, so the ad on screen is what makes this show
    // fail. The test runs no frame after the start, so both failures are raised within the show
    // calls themselves.
    house->ShowInterstitial(HouseAdNetwork::InterstitialUnit, "DigsiteFinished");
    EXPECT_EQ(failures, (std::vector<std::string>{"No ad is ready", "Another ad is on screen"}));
    EXPECT_EQ(house->OpenAd(), onScreen);
}
