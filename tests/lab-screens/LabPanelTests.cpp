/*
 * Opens the lab screen in a running test engine and checks what its cards show and what its
 * buttons do. A test makes boxes, starts or finishes them through lab, opens the panel with
 * OpenLab and then presses controls as a player would. Advance moves the clock that analyses run
 * on, while RunFor and Step run the frames in which the screen reacts, so timed changes need both.
 * Results are read from the cards, the wallet, the analytics events and the box itself.
 */
#include "ads/button/RewardedAdButton.h"
#include "ads/policy/AdsManager.h"
#include "balance/GameBalanceManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/ui/core/RectTransform.h"
#include "engine/ui/drawing/Image.h"
#include "localization/LocalizedComponents.h"
#include "widgets/GenericWidgets.h"
#include "LabScreensTestSupport.h"
#include "widgets/navigation/Navigation.h"

namespace labscreenstest
{
namespace
{

using LabScreens::CardLook;
using LabScreens::ResearchItem;

// Lists box ids in the order the cards are shown; Cards(), in contrast, is for finding one card by
// its box id.
std::vector<int32_t> CardIds(const LabScreens::LabPanel& panel)
{
    std::vector<int32_t> ids;
    for (auto* card : panel.CardsInOrder())
        ids.push_back(card->Box->Id());
    return ids;
}

TEST_F(LabScreensTest, AnEmptyLabShowsItsEmptyStateAndNoCards)
{
    auto* panel = OpenLab();
    ASSERT_NE(panel, nullptr) << "the lab tab opens the lab";
    EXPECT_TRUE(panel->labEmptyStateObject->activeSelf());
    EXPECT_TRUE(panel->Cards().empty());
    EXPECT_EQ(analytics->Named("newlab_open").size(), 1u);
    // The number is compared with what the lab reports, so the test holds for whatever count of
    // scientists the game gives.
    EXPECT_EQ(panel->currentScientistsAmountText->text(), std::to_string(lab->GetAvailableScientistsAmount()));
}

TEST_F(LabScreensTest, CardsShowFinishedThenRunningThenWaitingEachByKind)
{
    // Ids in the order made: fossil, amber, item (waiting); fossil, item (running); amber, fossil (finished).
    auto waitingFossil = FossilBox(Allosaurus, {{"Skull", FossilRarity::POOR}});
    auto waitingAmber = AmberBox(Allosaurus, 1);
    auto waitingItem = ItemBox("TraceFossils", "Footprint");
    auto runningFossil = FossilBox(Allosaurus, {{"Tail", FossilRarity::POOR}}, 100);
    auto runningItem = ItemBox("TraceFossils", "Coprolite", 100);
    auto finishedAmber = AmberBox(Allosaurus, 2);
    auto finishedFossil = FossilBox(Allosaurus, {{"Spine", FossilRarity::POOR}});
    // Starting and revealing happen before the panel opens, so the order below comes from the
    // boxes' state and not from a change on screen.
    ASSERT_TRUE(lab->StartAnalysis(runningFossil));
    ASSERT_TRUE(lab->StartAnalysis(runningItem));
    lab->RevealBoxInstantly(finishedAmber);
    lab->RevealBoxInstantly(finishedFossil);

    auto* panel = OpenLab();
    ASSERT_NE(panel, nullptr);
    // Finished come first, then running, then waiting; within each group amber precedes items and
    // items precede fossils. The order of making does not decide: the running item was made after
    // the running fossil but stands before it.
    EXPECT_EQ(CardIds(*panel), (std::vector<int32_t>{finishedAmber->Id(), finishedFossil->Id(), runningItem->Id(),
                                                     runningFossil->Id(), waitingAmber->Id(), waitingItem->Id(),
                                                     waitingFossil->Id()}));
    const auto cards = panel->CardsInOrder();
    EXPECT_EQ(cards[0]->Look(), CardLook::Completed);
    EXPECT_EQ(cards[2]->Look(), CardLook::Analysing);
    // Both scientists are busy: the waiting boxes queue.
    EXPECT_EQ(cards[6]->Look(), CardLook::Queued);
    EXPECT_FALSE(panel->labEmptyStateObject->activeSelf());
    // Seven cards are three rows of content.
    auto* content = panel->contentSize->GetComponent<engine::ui::RectTransform>();
    EXPECT_FLOAT_EQ(content->sizeDelta.y, 3 * (panel->cellSize.y + panel->cellSpacing.y) + panel->gridTopInset);
    // Rows round up: seven cards cannot fill three equal rows, yet the partly filled one takes its
    // full height in the content size above.
    EXPECT_EQ(LabScreens::LabPanel::RowsFor(7), 3);
    // A fossil box of an unknown dinosaur keeps its name hidden; amber and items show their kind.
    EXPECT_EQ(cards[1]->startPanel.groupName->gameObject().GetComponent<QuillGames::TolmarLocalization::UI::TextLocalize>()->Key(),
              "LabCollectionNotRevealedLocaleKey");
    EXPECT_EQ(cards[0]->startPanel.quantity->text(), "x2");
}

TEST_F(LabScreensTest, ACountdownShowsTheTimeLeftPlusASecondAndTheCardRefreshesWhileShown)
{
    auto box = FossilBox(Allosaurus, {{"Skull", FossilRarity::POOR}}, 10);
    ASSERT_TRUE(lab->StartAnalysis(box));
    // 8 of 10 s pass before the panel opens, so the card starts in mid-analysis: 2 s left reads
    // 00:00:03 and the bar stands at 8/10.
    Advance(std::chrono::seconds(8));
    auto* panel = OpenLab();
    ASSERT_NE(panel, nullptr);
    auto* card = panel->CardsInOrder().at(0);
    EXPECT_EQ(card->timeToAnalysis->text(), "00:00:03") << "2 s left";
    EXPECT_TRUE(card->IsRefreshing());
    EXPECT_NEAR(card->progressBar->fillAmount(), 0.8f, 0.01f);
    // The screen refreshes itself at the finish time, not every frame.
    EXPECT_TRUE(panel->IsRefreshPending());
    // The clock is now at 11 s, past the end, but the card changes only when the pending refresh
    // comes up in one of the frames run next.
    Advance(std::chrono::seconds(3));
    ASSERT_TRUE(RunFor([&] { return card->Look() == CardLook::Completed; }, 5));
    EXPECT_TRUE(card->timeToAnalysis->text().empty());
    EXPECT_FALSE(card->IsRefreshing());
    // The default read here is 0, so a 1 shows that the finished box has really stored its alert.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Cretavale::Widgets::TimedAlert::LabFossilAlertKey, 0), 1);
}

TEST_F(LabScreensTest, OnlyAnAnalysisEndingOnScreenPlaysTheResearchSound)
{
    auto backend = std::make_shared<engine::audio::RecordingBackend>([] { return 0.0; });
    // Installed before the panel opens, so that a sound wrongly played on opening would be
    // recorded too.
    engine::audio::Audio::SetBackend(backend);
    auto finished = FossilBox(Allosaurus, {{"Spine", FossilRarity::POOR}});
    lab->RevealBoxInstantly(finished);
    auto running = FossilBox(Allosaurus, {{"Skull", FossilRarity::POOR}}, 2);
    ASSERT_TRUE(lab->StartAnalysis(running));
    auto* panel = OpenLab();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(backend->Plays().empty()) << "a card opened already finished stays silent";

    Advance(std::chrono::seconds(3));
    // Found by box id, because a card's place in the shown order depends on its state.
    auto* card = panel->Cards().at(running->Id());
    ASSERT_TRUE(RunFor([&] { return card->Look() == CardLook::Completed; }, 5));
    const auto plays = backend->Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "RevealFossil");
    EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);
    // The sound belongs to the change from running to finished; refreshing a card that is already
    // finished must not repeat it.
    panel->UpdatePanelState();
    EXPECT_EQ(backend->Plays().size(), 1u) << "a later refresh of the finished card plays nothing";
    // Audio is reached through static calls, so this recorder is taken out rather than left in
    // place for later tests.
    engine::audio::Audio::SetBackend(nullptr);
}

TEST_F(LabScreensTest, WithNoScientistFreeWaitingCardsQueueUntilAnAnalysisEnds)
{
    const int scientists = lab->GetAvailableScientistsAmount();
    ASSERT_GE(scientists, 1);
    std::vector<std::shared_ptr<Lab::LabBoxFossil>> running;
    // One box for each scientist leaves none free, however many there are. The durations are 20,
    // 21 and so on, so the first finish, which times the screen's refresh, comes at 20 s.
    for (int i = 0; i < scientists; ++i)
    {
        running.push_back(FossilBox(Allosaurus, {{"Skull", FossilRarity::POOR}}, 20 + i));
        ASSERT_TRUE(lab->StartAnalysis(running.back()));
    }
    auto waiting = FossilBox(Allosaurus, {{"Tail", FossilRarity::POOR}}, 30);
    auto* panel = OpenLab();
    ASSERT_NE(panel, nullptr);
    auto* card = panel->Cards().at(waiting->Id());
    EXPECT_EQ(card->Look(), CardLook::Queued);
    EXPECT_EQ(panel->currentScientistsAmountText->text(), "0");
    // A waiting card shows the plain duration, without the extra second that a running countdown
    // adds.
    EXPECT_EQ(card->timeToAnalysis->text(), "00:00:30") << "the box's duration while it waits";

    Advance(std::chrono::seconds(21));
    // The screen's one refresh comes at the first finish time, 20 s of play after it opened.
    ASSERT_TRUE(RunFor([&] { return card->Look() == CardLook::Start; }, 25)) << "the delayed refresh frees it";
    ASSERT_TRUE(engine::ui::PlayerTouch::Press(*card->startAnalysisButton));
    EXPECT_TRUE(waiting->InAnalysis());
    EXPECT_EQ(card->Look(), CardLook::Analysing);
}

TEST_F(LabScreensTest, APaidInstantRevealAsksFirstAndGoesStraightToTheReveal)
{
    auto box = FossilBox(Allosaurus, {{"Skull", FossilRarity::POOR}}, 600);
    // One credit is fewer than the price asserted below, so the first press on the hurry button
    // has to be turned down.
    credits->GetQlCredits()->SetCredits(Cretavale::CreditsNames::HC, 1, "Debug");
    auto* panel = OpenLab();
    ASSERT_NE(panel, nullptr);
    auto* card = panel->Cards().at(box->Id());
    ASSERT_TRUE(engine::ui::PlayerTouch::Press(*card->startAnalysisButton));
    // Read once and reused for every later balance, which works because the clock is not moved in
    // this test.
    const int cost = box->GetInstantRevealHcCost();
    ASSERT_GT(cost, 1) << "600 s cost more than the wallet holds";

    // Too little: no popup.
    ASSERT_TRUE(engine::ui::PlayerTouch::Press(*card->hurryAnalysisCardButton));
    EXPECT_FALSE(panel->collectableInstantRevealPopup->activeSelf());

    credits->GetQlCredits()->SetCredits(Cretavale::CreditsNames::HC, cost + 10, "Debug");
    ASSERT_TRUE(engine::ui::PlayerTouch::Press(*card->hurryAnalysisCardButton));
    ASSERT_TRUE(panel->collectableInstantRevealPopup->activeSelf());
    ASSERT_EQ(analytics->Named("speedupanalysis_shown").size(), 1u);
    EXPECT_EQ(analytics->Named("speedupanalysis_shown")[0].Text("status"), "ongoing");

    // Spent elsewhere meanwhile: confirm leaves the popup open.
    credits->GetQlCredits()->SetCredits(Cretavale::CreditsNames::HC, 0, "Debug");
    // Confirm checks the wallet again and does not rely on the check made when the popup opened,
    // so neither the box nor the popup changes.
    EXPECT_TRUE(Press(panel->collectableInstantRevealPopup, "Frame/Card/ConfirmButton"));
    EXPECT_TRUE(panel->collectableInstantRevealPopup->activeSelf());
    EXPECT_TRUE(box->InAnalysis());

    credits->GetQlCredits()->SetCredits(Cretavale::CreditsNames::HC, cost + 10, "Debug");
    EXPECT_TRUE(Press(panel->collectableInstantRevealPopup, "Frame/Card/ConfirmButton"));
    // The wallet held the price plus 10, so 10 left means it was charged exactly once. The refused
    // confirm before it must not have sent the analytics event either.
    EXPECT_EQ(credits->GetCreditAmount(Cretavale::CreditsNames::HC), 10) << "paid the price";
    EXPECT_EQ(analytics->Named("speedupanalysis_confirmed").size(), 1u);
    ASSERT_NE(Controller(), nullptr);
    EXPECT_TRUE(Controller()->IsRevealing()) << "the reveal starts at once";
    EXPECT_FALSE(panel->gameObject().activeSelf()) << "the lab makes room for the reveal";
}

TEST_F(LabScreensTest, AFreeInstantFinishOnlyFinishesTheBox)
{
    tutorial->firstDinoDone = false; // the tutorial's boxes are free
    auto box = FossilBox(Allosaurus, {{"Skull", FossilRarity::POOR}}, 600);
    ASSERT_TRUE(lab->StartAnalysis(box));
    auto* panel = OpenLab();
    ASSERT_NE(panel, nullptr);
    auto* card = panel->Cards().at(box->Id());
    EXPECT_EQ(card->hurryCostText->text(), "Free");
    // With nothing to pay there is no popup to confirm, and the card turns to Completed within the
    // press itself. Unlike the paid way, the reveal does not start; the box just waits as
    // finished.
    ASSERT_TRUE(engine::ui::PlayerTouch::Press(*card->hurryAnalysisCardButton));
    EXPECT_FALSE(panel->collectableInstantRevealPopup->activeSelf());
    EXPECT_TRUE(box->FinishedAnalysis());
    EXPECT_EQ(card->Look(), CardLook::Completed);
    EXPECT_FALSE(Controller()->IsRevealing());
}

TEST_F(LabScreensTest, TheHurryTakesTimeOffOnlyAfterAnAdWatchedToItsEnd)
{
    auto* ads = Cretavale::AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    // Three hours leave a long time to cut from, so the effect can be checked as an exact
    // difference.
    auto box = FossilBox(Allosaurus, {{"Skull", FossilRarity::POOR}}, 3 * 3600);
    auto* panel = OpenLab();
    ASSERT_NE(panel, nullptr);
    const int limit = ads->GetTotalHurryLabAdsLimit();
    EXPECT_EQ(panel->videoAdsLeftText->text(), std::to_string(limit) + "/" + std::to_string(limit));
    EXPECT_TRUE(panel->disabledWatchAdMessage->activeSelf()) << "nothing is running";

    // The hurry needs a running analysis: until one starts the disabled message shows, so the box
    // is started before the hurry button is pressed.
    ASSERT_TRUE(engine::ui::PlayerTouch::Press(*panel->Cards().at(box->Id())->startAnalysisButton));
    ASSERT_TRUE(engine::ui::PlayerTouch::Press(*panel->videoAdHurryButton));
    ASSERT_TRUE(panel->videoAdHurryGroup->activeSelf());
    EXPECT_FALSE(panel->disabledWatchAdMessage->activeSelf());
    const int minutes = Cretavale::GameBalanceManager::GameConstants().hurryLabTotalMinutes;
    // Only the number is looked for, so the wording around it may change freely.
    EXPECT_NE(panel->hurryLabText->text().find(std::to_string(minutes)), std::string::npos);

    const int before = lab->GetAnalysisTimeLeft(*box);
    // The event is raised directly in place of a real ad; its flag says whether the ad was watched
    // to the end. On false the group stays open, so the player can try again.
    panel->rewardedAdButton->onVideoAdWatched.Invoke(false);
    EXPECT_EQ(lab->GetAnalysisTimeLeft(*box), before) << "an ad cut short gives nothing";
    EXPECT_TRUE(panel->videoAdHurryGroup->activeSelf());
    panel->rewardedAdButton->onVideoAdWatched.Invoke(true);
    // The constant is in minutes and the time left in seconds, hence the factor of 60.
    EXPECT_EQ(lab->GetAnalysisTimeLeft(*box), before - minutes * 60);
    EXPECT_FALSE(panel->videoAdHurryGroup->activeSelf());
    EXPECT_EQ(panel->videoAdsLeftText->text(), std::to_string(limit - 1) + "/" + std::to_string(limit));

    // The window's hurries spent: the countdown to the next window shows, and the button opens nothing.
    for (int i = 1; i < limit; ++i)
        lab->SpendHurryLabEnergy();
    // The hurries were spent on the lab directly, so the panel is told to refresh before it is
    // read.
    panel->UpdatePanelState();
    EXPECT_FALSE(panel->videoAdsLeftText->gameObject().activeSelf());
    EXPECT_TRUE(panel->timeToRefreshText->gameObject().activeSelf());
    Step(1.1);
    // Eight characters is the length of the hh:mm:ss form; the value itself depends on the clock
    // and is left open.
    EXPECT_EQ(panel->timeToRefreshText->text().size(), 8u) << panel->timeToRefreshText->text();
    // The result of the press is not checked, since what counts is that the group stays closed.
    engine::ui::PlayerTouch::Press(*panel->videoAdHurryButton);
    EXPECT_FALSE(panel->videoAdHurryGroup->activeSelf());
}

} // namespace
} // namespace labscreenstest
