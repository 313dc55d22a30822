/*
 * Places rewarded-ad buttons on a test canvas and checks when they can be pressed, what they show
 * and what they report. The fixture builds the services a button needs and records the buttons'
 * started and watched events in two lists. Tests steer a button from outside through the scripted
 * ad network and the credits, then advance frames and compare its state with those lists, the
 * analytics and the sprite reference counts. Order matters: a button computes its state as it is
 * placed, so a test sets ownership or ad availability before Place, or has the state recomputed
 * afterwards.
 */
#include "AdsManagerTestSupport.h"
#include "ads/button/RewardedAdButton.h"
#include "economy/game-credits/CreditsService.h"
#include "economy/trinkets/TrinketService.h"
#include "engine/assets/Addressables.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/core/Canvas.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "engine/ui/drawing/Sprite.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "engine/ui/widgets/UiBuilder.h"
#include "localization/LocalizedComponents.h"
#include "popups/GenericModals.h"
#include "screens/ModalService.h"

using namespace adstest;
using Cretavale::RewardedAdButton;
using Cretavale::RewardedAdContext;
using Cretavale::Trinkets::TrinketType;
using sdk::ScriptedAdNetwork;

namespace
{
class RewardedAdButtonTest : public AdsManagerTest
{
protected:
    // Each step feeds the next: the base fixture comes first, the trinket service is built on the
    // credits, and popup templates are registered before the modal service exists. StartManager
    // runs last, when every service is registered.
    void SetUp() override
    {
        AdsManagerTest::SetUp();
        credits = Await(Cretavale::CreditsService::Create(provider, analytics));
        ServiceLocator::GameServices::RegisterService<Cretavale::CreditsService>(credits);
        ServiceLocator::GameServices::RegisterService<Cretavale::Trinkets::TrinketService>(
            std::make_shared<Cretavale::Trinkets::TrinketService>(credits));
        canvas = engine::ui::UiBuilder::CreateCanvas("MuseumCanvas");
        canvas->gameObject().SetTag("MainCanvas");
        Cretavale::RegisterGenericPopupTemplates();
        modals = Cretavale::ModalService::Create();
        ServiceLocator::GameServices::RegisterService<Cretavale::ModalService>(modals);
        StartManager();
    }
    void TearDown() override
    {
        // The fixture's own references are dropped first, so the asset counts are reset and the
        // base fixture torn down without these members still holding the services.
        modals.reset();
        credits.reset();
        engine::Addressables::Reset();
        AdsManagerTest::TearDown();
    }

    // A button as a host screen places it; it wakes and computes its state at once.
    RewardedAdButton* Place(RewardedAdContext context, TrinketType trinket, engine::Vector2 position = {})
    {
        auto* button = Cretavale::CreateRewardedAdButton(canvas->gameObject(), context, trinket, position);
        // The listeners are attached after creation, so the lists hold what happens from here on,
        // not events raised while the button wakes. They capture the fixture, whose lists must
        // outlive the button.
        button->onVideoAdStarted.AddListener([this, button] { started.push_back(button); });
        button->onVideoAdWatched.AddListener([this, button](bool paid) { watched.emplace_back(button, paid); });
        return button;
    }
    // Reads the localization key instead of the displayed text, so the expectations do not depend
    // on a language or its wording.
    static std::string Caption(RewardedAdButton& button)
    {
        return button.text->gameObject().GetComponent<QuillGames::TolmarLocalization::UI::TextLocalize>()->Key();
    }
    // A trinket counts as owned through a credit balance: setting its credit to 1 is the whole
    // purchase as far as the button can tell.
    void Own(const char* credit) { credits->GetQlCredits()->SetCredits(credit, 1, "Debug"); }
    // The load script is set before the ad is withdrawn, so a load begun in response already finds
    // it. The ad then stays away until a test calls SetReady with a last argument of true.
    void NoAd()
    {
        network->ScriptLoads(RewardedUnit, {ScriptedAdNetwork::Load::Manual});
        network->SetReady(RewardedUnit, true, false);
    }

    std::shared_ptr<Cretavale::CreditsService> credits;
    std::shared_ptr<Cretavale::ModalService> modals;
    engine::ui::Canvas* canvas = nullptr;
    std::vector<RewardedAdButton*> started;
    // One entry per end of an ad or trinket grant, in order; the bool tells whether the reward is
    // due. Tests compare the whole list, so an extra or repeated event fails them too.
    std::vector<std::pair<RewardedAdButton*, bool>> watched;
};
} // namespace

TEST_F(RewardedAdButtonTest, CaptionsFollowTheContextAndAContextWithoutOneIsAnError)
{
    const std::pair<RewardedAdContext, const char*> cases[] = {
        {RewardedAdContext::MORE_ENERGY, "MoreEnergyButtonText"},
        {RewardedAdContext::DOUBLE_OFFLINE_INCOME, "WelcomeBackButtonText"},
        {RewardedAdContext::VISITORS_BOOST, "VisitorsBoostButtonText"},
        {RewardedAdContext::FAMOUS_VISITOR, "VisitorsBoostButtonText"},
        {RewardedAdContext::HURRY_LAB, "HurryLabButtonText"},
        {RewardedAdContext::HURRY_DECOR, "HurryLabButtonText"},
    };
    for (const auto& [context, key] : cases)
    {
        EXPECT_STREQ(RewardedAdButton::CaptionKey(context), key);
        auto* button = Place(context, TrinketType::TIME);
        EXPECT_EQ(Caption(*button), key);
        EXPECT_TRUE(button->IsInteractable());
    }
    try
    {
        // The value 9 matches no context. The call is caught by hand because the message is
        // checked too, including the number in it.
        RewardedAdButton::CaptionKey(static_cast<RewardedAdContext>(9));
        ADD_FAILURE() << "no error";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ(error.what(), "Failed to get trinket button localization for 9 because there is no case for it");
    }
}

TEST_F(RewardedAdButtonTest, WithItsTrinketOwnedTheButtonGrantsAtOnceWithoutAnAd)
{
    Own("NO_ADS_ENERGY");
    NoAd();
    auto* button = Place(RewardedAdContext::MORE_ENERGY, TrinketType::ENERGY);
    auto* hidden = engine::GameObject::Create("WatchAdHint", &canvas->gameObject());
    button->buttonToDisableWhenHasTrinket = hidden;
    // The hint object was assigned after the button had computed its state, so the state is
    // computed again to hide it.
    button->UpdateButtonsState(true);
    Engine().RunFrames(2);
    EXPECT_TRUE(button->HasPurchasedTrinket());
    EXPECT_TRUE(button->IsInteractable()) << "no ad is needed";
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(button->adRefreshTimer->gameObject().activeSelf());
    EXPECT_FALSE(button->IsPolling());
    ASSERT_TRUE(button->buttonImage->sprite());
    EXPECT_EQ(button->buttonImage->sprite()->file, "Sprites/RewardedAdButton/Trinket.bmp");
    ASSERT_TRUE(button->adOrTrinketIcon->sprite());
    EXPECT_EQ(button->adOrTrinketIcon->sprite()->file, "Sprites/Trinkets/allTrinketsIcon.bmp");

    ASSERT_TRUE(engine::ui::PlayerTouch::Press(*button->acceptButton));
    EXPECT_EQ(watched, (std::vector<std::pair<RewardedAdButton*, bool>>{{button, true}}));
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(network->ShowRequests(RewardedUnit), 0);
    // Analytics events can arrive after the action that caused them, so a step passes before the
    // list is expected to be empty.
    Step();
    EXPECT_TRUE(analytics->Named("rewarded_video_offered").empty());
}

TEST_F(RewardedAdButtonTest, WithoutAnAdItIsGreyedSaysSoAndWakesWithinOnePollOfOneLoading)
{
    NoAd();
    auto* button = Place(RewardedAdContext::MORE_ENERGY, TrinketType::ENERGY);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->buttonImage->color(), button->uninteractableColor);
    EXPECT_EQ(Caption(*button), "AdUnavailable");
    EXPECT_TRUE(button->IsPolling());
    EXPECT_TRUE(button->adRefreshTimer->gameObject().activeSelf());
    EXPECT_FALSE(engine::ui::PlayerTouch::Press(*button->acceptButton)) << "a greyed button does not act";

    // The ring fills on real time, whatever the game's time scale.
    engine::Time::SetTimeScale(0);
    // 20 frames of 0.1 s make 2 s of the 5 s poll, so the ring stands at 2 / 5 = 0.4. With the
    // time scale at 0, a ring on game time would still be at 0.
    Engine().RunFrames(20, 0.1);
    EXPECT_NEAR(button->adRefreshTimer->fillAmount(), 0.4, 0.05);

    network->SetReady(RewardedUnit, true, true);
    double waited = 0;
    // The 10 s cap ends the loop if the button never wakes; the expectation below then fails
    // instead of the test hanging.
    while (!button->IsInteractable() && waited < 10)
    {
        Step(0.1);
        waited += 0.1;
    }
    // The time scale is global, so it is restored before further waiting. The checks since it was
    // set to 0 are all EXPECTs, so a failed one does not skip this line.
    engine::Time::SetTimeScale(1);
    EXPECT_TRUE(button->IsInteractable());
    // The poll had 5.0 - 2.0 = 3.0 s left when the ad came back; two steps of 0.1 s are allowed on
    // top, giving 3.2 s. A poll restarted at that moment would need about 5 s and fail.
    EXPECT_LE(waited, 5.0 - 2.0 + 0.2) << "the poll that was under way found the ad";
    EXPECT_EQ(Caption(*button), "MoreEnergyButtonText");
    EXPECT_EQ(button->buttonImage->color(), engine::Color::White());
    EXPECT_FALSE(button->IsPolling());
    EXPECT_FALSE(button->adRefreshTimer->gameObject().activeSelf());
    // ASSERT, because the next line reads element 0.
    ASSERT_TRUE(RunUntil([&] { return analytics->Named("rewarded_video_offered").size() == 1; }));
    EXPECT_EQ(analytics->Named("rewarded_video_offered")[0].Text("location"), "NoEnergy");
}

TEST_F(RewardedAdButtonTest, TheHostsInteractivityStillHoldsOnceTheAdIsThere)
{
    auto* button = Place(RewardedAdContext::HURRY_LAB, TrinketType::TIME);
    EXPECT_TRUE(button->IsInteractable());
    // The argument is the host's wish, and the button needs both that and an ad or trinket: false
    // wins although an ad is ready.
    button->UpdateButtonsState(false);
    EXPECT_FALSE(button->IsInteractable());
    button->UpdateButtonsState(true);
    EXPECT_TRUE(button->IsInteractable());
}

TEST_F(RewardedAdButtonTest, AClickAfterTheAdWentShowsTheWarningAndStartsNothing)
{
    auto* button = Place(RewardedAdContext::DOUBLE_OFFLINE_INCOME, TrinketType::CURRENCY);
    ASSERT_TRUE(button->IsInteractable());
    // The ad goes after the button computed its state, so it still accepts the press; availability
    // is checked again on the click.
    NoAd();
    ASSERT_TRUE(engine::ui::PlayerTouch::Press(*button->acceptButton));
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(watched.empty());
    EXPECT_FALSE(button->IsWaitingForAd());
    Cretavale::WarningModal* warning = nullptr;
    // The modal opens over some frames, so it is polled for. The cast gives null until a
    // WarningModal is there, and the ASSERT guards the use of the pointer below.
    ASSERT_TRUE(RunUntil(
        [&]
        {
            warning = dynamic_cast<Cretavale::WarningModal*>(modals->OpenModalAt("WarningModal"));
            return warning != nullptr;
        },
        20));
    EXPECT_EQ(warning->bodyText->text(), "Error. No available ads at this moment.");
}

TEST_F(RewardedAdButtonTest, TwoButtonsEachHearOnlyTheEndOfTheirOwnAd)
{
    // The buttons sit 800 units apart, so that a press meant for one does not land on the other.
    auto* energy = Place(RewardedAdContext::MORE_ENERGY, TrinketType::ENERGY, {0, 400});
    energy->subType = "digsite-2";
    auto* lab = Place(RewardedAdContext::HURRY_LAB, TrinketType::TIME, {0, -400});
    ASSERT_TRUE(energy->IsInteractable() && lab->IsInteractable());

    ASSERT_TRUE(engine::ui::PlayerTouch::Press(*energy->acceptButton));
    EXPECT_EQ(started, std::vector<RewardedAdButton*>{energy});
    EXPECT_TRUE(energy->IsWaitingForAd());
    EXPECT_FALSE(lab->IsWaitingForAd());
    EXPECT_EQ(network->CallsStartingWith("ShowRewardedAd").back(), "ShowRewardedAd(test-rewarded, NoEnergy)");
    // The ad is still showing after the press; this step lets it end, which clears the waiting
    // state and reports the reward.
    Step();
    EXPECT_EQ(watched, (std::vector<std::pair<RewardedAdButton*, bool>>{{energy, true}}));
    EXPECT_FALSE(energy->IsWaitingForAd());
    EXPECT_EQ(analytics->Named("rewarded_video_complete").back().Text("subType"), "digsite-2");

    // This show is closed early, so the lab button hears false. The energy button must add no
    // second entry, although it listened to the ad before.
    network->ScriptShow(RewardedUnit, ScriptedAdNetwork::Show::Close);
    lab->UpdateButtonsState(true);
    ASSERT_TRUE(engine::ui::PlayerTouch::Press(*lab->acceptButton));
    Step();
    EXPECT_EQ(watched, (std::vector<std::pair<RewardedAdButton*, bool>>{{energy, true}, {lab, false}}));
}

TEST_F(RewardedAdButtonTest, DisablingReleasesTheSpritesAndEnablingAgainReloadsAndRecomputes)
{
    auto* button = Place(RewardedAdContext::VISITORS_BOOST, TrinketType::CURRENCY);
    Engine().RunFrames(2);
    EXPECT_EQ(engine::Addressables::ReferenceCount("RewardedAdButton/Video"), 1);
    EXPECT_EQ(engine::Addressables::ReferenceCount("videoAdIcon"), 1);
    ASSERT_TRUE(button->buttonImage->sprite());

    // The counts are read with no frame in between, so disabling has to release the sprites at
    // once.
    button->gameObject().SetActive(false);
    EXPECT_FALSE(button->HasBeenInitialized());
    EXPECT_EQ(engine::Addressables::ReferenceCount("RewardedAdButton/Video"), 0);
    EXPECT_EQ(engine::Addressables::ReferenceCount("videoAdIcon"), 0);
    EXPECT_EQ(engine::Addressables::ReferenceCount("RewardedAdButton/Ring"), 0);

    // Meanwhile the player bought the trinket: the button comes back in its other look.
    Own("NO_ADS_ALL");
    button->gameObject().SetActive(true);
    Engine().RunFrames(2);
    EXPECT_TRUE(button->HasBeenInitialized());
    EXPECT_TRUE(button->HasPurchasedTrinket());
    EXPECT_EQ(engine::Addressables::ReferenceCount("RewardedAdButton/Trinket"), 1);
    EXPECT_EQ(engine::Addressables::ReferenceCount("allTrinketsIcon"), 1);
    EXPECT_EQ(engine::Addressables::ReferenceCount("RewardedAdButton/Video"), 0);
    // The expected width is 160 * 0.7 * 1.15 = 128.8.
    EXPECT_NEAR(button->adOrTrinketIcon->rectTransform()->sizeDelta.x, 160 * 0.7f * 1.15f, 0.01);

    engine::GameObject::Destroy(&button->gameObject());
    // Destruction gets a step to take effect before the counts are read.
    Step();
    EXPECT_EQ(engine::Addressables::ReferenceCount("RewardedAdButton/Trinket"), 0);
    EXPECT_EQ(engine::Addressables::ReferenceCount("allTrinketsIcon"), 0);
}
