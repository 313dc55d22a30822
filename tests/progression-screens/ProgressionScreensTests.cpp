/*
 * Checks the level track and the daily quests from two ends: the first three tests call plain
 * calculations with small inputs, the others play a started game with simulated touches and time.
 * The fixture starts the game for each test and then takes the modal and level services, so tests
 * can read widgets straight from the open track. LevelUp feeds the experience manager, Run moves
 * time on, and PlayerTouch presses what a player could press. Order matters there, because each
 * expectation belongs to the moment of the timeline that the Run calls before it have reached.
 */
#include "economy/game-credits/CreditsService.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/epoch-time/Epoch.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/PlayerTouch.h"
#include "progression-screens/DailyQuestScreens.h"
#include "museum/safe/MuseumSafe.h"
#include "persistent-data/IPersistentData.h"
#include "progression-screens/ProgressionTrack.h"
#include "progression/levels/ExperienceManager.h"
#include "progression/levels/LevelInfosService.h"
#include "progression/quests/DailyQuestService.h"
#include "progression/quests/Quest.h"
#include "prompts/review/InAppReviewManager.h"
#include "prompts/review/RateUsModal.h"
#include "screens/ModalService.h"
#include "shell/GameScenes.h"
#include "tests/shell/ShellTestSupport.h"

#include <chrono>
#include <gtest/gtest.h>

namespace
{

using namespace Cretavale;
using namespace Cretavale::ProgressionTrack;
using DailyQuest::QuestState;
using engine::ui::PlayerTouch;
using engine::ui::UiQuery;
using ServiceLocator::GameServices;

// One row of a level table. The XP is what this level needs to reach the next one, not a running
// total; without the other arguments the level unlocks and pays nothing.
LevelInfo Level(int xp, LevelMainRewards main = {}, LevelSecondaryRewards secondary = {})
{
    LevelInfo info;
    info.XpToNextLevel = xp;
    info.MainRewards = std::move(main);
    info.SecondaryRewards = std::move(secondary);
    return info;
}

TEST(ProgressionTrackMaths, TheBarCountsLevelsAndTheFractionOfTheCurrentOne)
{
    const LevelInfosService levels(LevelInfos{{Level(100), Level(250), Level(400)}}, 0);
    // The bar ends a quarter of a level beyond the level count.
    EXPECT_FLOAT_EQ(XpBarMaximum(3), 3.25f);
    struct Case
    {
        int level, xp;
        float value;
        int pointer;
    };
    // Each level takes a width of 1 on the bar, however much XP it needs, while the pointer shows
    // total XP. Level 2 with 125 of 250 gives 1 + 0.5 = 1.5 on the bar and 100 + 125 = 225 at the
    // pointer.
    for (Case c : {Case{1, 0, 0.0f, 0}, Case{1, 50, 0.5f, 50}, Case{2, 125, 1.5f, 225}, Case{3, 0, 2.0f, 350}})
    {
        XpBarState state = XpBarAt(levels, c.level, c.xp);
        EXPECT_FLOAT_EQ(state.value, c.value) << c.level << " " << c.xp;
        EXPECT_EQ(state.pointerXp, c.pointer) << c.level << " " << c.xp;
    }
    // A gain of 130 at 80 of 100 reached level 2 with 10 left: the bar starts at level 1's 80.
    XpBarState before = XpBarBeforeLevelUp(levels, 2, 10, 30);
    // The last argument is the gain: level 1's 100 plus the 10 left, minus 30, gives 80, and 80 of
    // 100 is 0.8.
    EXPECT_FLOAT_EQ(before.value, 0.8f);
    EXPECT_EQ(before.pointerXp, 80);
}

TEST(ProgressionTrackMaths, NodesGroupUnlocksAndShowAmountsInOneHolder)
{
    using T = LevelUpRewardType;
    // The expected split of one node's rewards: big counts those with a holder of their own, small
    // says whether there are amounts, and the two groups are the holder counts under a limit of 4
    // and of 2.
    struct Case
    {
        std::vector<LevelReward> rewards;
        size_t big;
        bool small, scientists;
        int groupOfFour, groupOfTwo;
    };
    // In the third case the digsite takes one holder and the SC and scientists share another,
    // which makes 2. In the last, three features and the SC make 4, and the limit of 2 cuts that
    // to 2.
    const std::vector<Case> cases = {
        {{}, 0, false, false, 0, 0},
        {{{T::SC, "", 100}, {T::HC, "", 2}}, 0, true, false, 1, 1},
        {{{T::Digsite, "2", 1}, {T::SC, "", 100}, {T::Scientists, "", 1}}, 1, true, true, 2, 2},
        {{{T::Feature, "Amber", 1}, {T::Feature, "Quests", 1}, {T::Feature, "PowerUpRadar", 1}, {T::SC, "", 5}},
         3, true, false, 4, 2},
    };
    for (const Case& c : cases)
    {
        NodeRewards split = SplitRewards(c.rewards);
        EXPECT_EQ(split.big.size(), c.big);
        EXPECT_EQ(split.hasSmall, c.small);
        EXPECT_EQ(split.hasScientists, c.scientists);
        EXPECT_EQ(split.GroupSize(4), c.groupOfFour);
        EXPECT_EQ(split.GroupSize(2), c.groupOfTwo);
    }
    const LevelReward quests{T::Feature, "Quests", 1};
    HolderLook look = LookOf(&quests, true, false);
    EXPECT_EQ(look.nameKey, "ProgressionTrackDailyQuestsLocaleKey");
    EXPECT_EQ(IconAddress(look, true), "Assets/_Cretavale/Atlas/ProgressionTrack.spriteatlas[rewards_quests]");
    EXPECT_EQ(FrameAddress(look, false), "Assets/_Cretavale/Atlas/ProgressionTrack.spriteatlas[lvl_reward_md_museum]");
    // A locked feature keeps its picture in a blocked variant, but its name gives way to the text
    // for something not yet revealed.
    HolderLook locked = LookOf(&quests, false, false);
    EXPECT_EQ(locked.nameKey, "LabCollectionNotRevealedLocaleKey");
    EXPECT_EQ(IconAddress(locked, false), "Assets/_Cretavale/Atlas/ProgressionTrack.spriteatlas[blocked_rewards_quests]");
    // A null reward stands for the shared holder of amounts; with scientists among them, their box
    // decides the icon.
    EXPECT_EQ(LookOf(nullptr, true, true).icon, "common_scientists_box");
    const LevelReward digsite{T::Digsite, "3", 1};
    EXPECT_EQ(LookOf(&digsite, true, false).nameKey, "HellCreekNameLocaleKey");
    // The scrollable range is 1100 - 100 = 1000, so a distance of 100 moves the position by 0.1,
    // from 0.5 to 0.4.
    EXPECT_FLOAT_EQ(ScrollToCentre(0.5f, 0, 100, 1100, 100), 0.4f);
    EXPECT_FLOAT_EQ(ScrollToCentre(0.5f, 0, 100, 50, 100), 0.5f) << "content that fits does not scroll";
}

TEST(DailyQuestTexts, TheTimeLeftShowsHoursOnlyFromAnHourOn)
{
    struct Case
    {
        int64_t seconds;
        const char* text;
    };
    // Hours are not padded, minutes and seconds are: 4029 seconds read 1:07:09. Time already past
    // is held at zero, and 30 hours stay 30 instead of turning into a day.
    for (Case c : {Case{59, "00:59"}, Case{0, "00:00"}, Case{-5, "00:00"}, Case{3600 + 7 * 60 + 9, "1:07:09"},
                   Case{5 * 3600 + 7 * 60 + 9, "5:07:09"}, Case{30 * 3600, "30:00:00"}})
        EXPECT_EQ(DailyQuest::FormatTimeLeft(c.seconds), c.text) << c.seconds;
    // The reward's flight is one of the feedback table's ("quest_sc"), not the constant's name.
    EXPECT_EQ(DailyQuest::FeedbackIdOf("SOFT"), "quest_sc");
    EXPECT_EQ(DailyQuest::FeedbackIdOf("POWER_UP_RADAR"), "quest_power_up_radar");
    // A reward without a flight gives an empty id, not one derived from its name.
    EXPECT_EQ(DailyQuest::FeedbackIdOf("XP"), "");
}

// The whole game started headless to the Museum.
class ProgressionScreensTest : public shelltest::ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ConsentAnsweredBefore();
        Cretavale::StartGame(Engine());
        // A failed wait leaves SetUp here with both service pointers still empty.
        ASSERT_TRUE(RunUntil(StartFinished));
        modals = GameServices::GetService<ModalService>();
        levels = GameServices::GetService<LevelInfosService>();
    }
    // Null while the track is not open, since dynamic_cast passes a null on; tests use that to
    // wait for the modal and to see it gone.
    ProgressionTrackModal* Track() const
    {
        return dynamic_cast<ProgressionTrackModal*>(modals->OpenModalAt(ProgressionTrackModal::Address));
    }
    // Time moves in steps of 0.1 s so that timers and animations run as they would over frames.
    // Ten additions of 0.1 stay just under 1.0, so Run(1.0) makes eleven steps; leave a margin
    // around exact moments.
    void Run(double seconds)
    {
        for (double t = 0; t < seconds; t += 0.1)
            Step(0.1);
    }
    // Adds the current level's whole threshold, so the level is passed whatever XP the player
    // already holds, and that XP stays as surplus.
    void LevelUp()
    {
        auto* experience = ExperienceManager::Instance();
        experience->AddXp(levels->GetTotalXpForNextLevel(experience->GetCurrentLevel()));
    }
    // Plays a level-up's track to its end, as the player taps each popup on, and closes it.
    void CloseTheTrackAfterALevelUp()
    {
        // An ASSERT in a helper leaves only the helper, so the calling test runs on after a
        // failure here.
        ASSERT_TRUE(RunUntil([&] { return Track() != nullptr; }, 120));
        ProgressionTrackModal* track = Track();
        // Stops after 400 steps, 40 simulated seconds, if the close button never comes free; the
        // press after the loop then fails the test.
        for (int i = 0; i < 400 && !track->closeButton->interactable(); ++i)
        {
            Step(0.1);
            auto* rewards = track->levelUpRewardsPopup;
            // A button may be active itself inside a hidden popup, so the whole hierarchy is
            // asked.
            if (rewards->closeButton->gameObject().activeInHierarchy())
                PlayerTouch::Press(*rewards->closeButton);
            auto* unlock = track->levelUpFeatureUnlockPopup;
            if (unlock->continueButton->gameObject().activeInHierarchy())
                PlayerTouch::Press(*unlock->continueButton);
        }
        ASSERT_TRUE(PlayerTouch::Press(*track->closeButton));
        RunFrames(5);
    }
    RateUsModal* RateUs() const { return dynamic_cast<RateUsModal*>(modals->OpenModalAt(RateUsModal::Address)); }
    std::shared_ptr<ModalService> modals;
    std::shared_ptr<LevelInfosService> levels;
};

TEST_F(ProgressionScreensTest, ALevelUpPlaysItsTimelineAndOnlyThenLetsThePlayerClose)
{
    LevelUp(); // to level 2: digsite 2 opens, 200 SOFT, 2 HARD
    ASSERT_EQ(ExperienceManager::Instance()->GetCurrentLevel(), 2);
    Run(0.5);
    EXPECT_EQ(Track(), nullptr) << "the track waits 700 ms";
    // 0.9 s in all, past the wait but before the filling bar has unlocked a node.
    Run(0.4);
    ProgressionTrackModal* track = Track();
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->IsLevelUp());
    EXPECT_FALSE(track->closeButton->interactable());
    EXPECT_FALSE(PlayerTouch::Press(*track->closeButton));
    // One node for each level, with level 1 at index 0, so Nodes()[1] is level 2.
    ASSERT_EQ(track->Nodes().size(), static_cast<size_t>(levels->GetMaxLevel()));
    EXPECT_FALSE(track->Nodes()[1]->IsUnlocked()) << "the list first shows the state before the level-up";

    Run(2.2); // the bar fills
    EXPECT_TRUE(track->Nodes()[1]->IsUnlocked());
    // The gain was exactly level 1's threshold, so the pointer stops where level 2 begins.
    EXPECT_EQ(track->PointerXp(), levels->GetLevelCumulativeXp(2));
    Run(2.1);
    auto* rewards = track->levelUpRewardsPopup;
    ASSERT_TRUE(rewards->gameObject().activeSelf());
    EXPECT_FALSE(rewards->closeButton->gameObject().activeSelf());
    // One second, then a line each 0.3 s: the continue button after the third line.
    Run(1.5);
    // Three lines after the first second need 1 + 3 x 0.3 = 1.9 s: the button is still hidden at
    // 1.5 s and must be there at 2.5 s.
    EXPECT_FALSE(rewards->closeButton->gameObject().activeInHierarchy());
    Run(1.0);
    EXPECT_EQ(rewards->CardCount(), 2) << "a card for the SOFT and one for the HARD; the digsite has its own popup";
    ASSERT_TRUE(rewards->closeButton->gameObject().activeInHierarchy());
    ASSERT_TRUE(PlayerTouch::Press(*rewards->closeButton));
    Run(1.2);
    EXPECT_FALSE(rewards->gameObject().activeSelf());
    auto* unlock = track->levelUpFeatureUnlockPopup;
    ASSERT_TRUE(unlock->gameObject().activeSelf());
    // Level 2 opens the second digsite and, with it, the fossilized objects and the daily quests: one unlock after
    // the other, the digsite first.
    int unlocks = 0;
    // Counted from the table, so the loop below follows the level data.
    for (const auto& reward : levels->GetLevelRewards(2))
        unlocks += reward.Type == LevelUpRewardType::Digsite || reward.Type == LevelUpRewardType::Feature ? 1 : 0;
    ASSERT_GE(unlocks, 2);
    EXPECT_EQ(unlock->titleText->text(), "New digsite");
    for (int shown = 0; shown < unlocks; ++shown)
    {
        // Each press moves on to the next unlock, and the press on the last one closes the popup,
        // which is checked after the loop.
        ASSERT_TRUE(unlock->gameObject().activeSelf()) << shown;
        EXPECT_EQ(unlock->CurrentUnlockIndex(), shown);
        EXPECT_FALSE(track->closeButton->interactable()) << "the close button returns only after the last";
        ASSERT_TRUE(PlayerTouch::Press(*unlock->continueButton));
        Run(1.2);
    }
    EXPECT_FALSE(unlock->gameObject().activeSelf());
    EXPECT_TRUE(track->closeButton->interactable()) << "the timeline ends with the close button enabled";
    ASSERT_TRUE(PlayerTouch::Press(*track->closeButton));
    Step();
    EXPECT_EQ(Track(), nullptr);
}

TEST_F(ProgressionScreensTest, TheLevelButtonOpensTheTrackWithEveryLevelAndTheQuestsButtonFollowsTheUnlock)
{
    auto* hud = UiQuery::Find("MuseumCanvas/MuseumShell/Screens/MuseumScreen/DailyQuestHud");
    ASSERT_NE(hud, nullptr);
    // Found while still hidden and kept, so the last check reads the same object.
    auto* questsButton = UiQuery::Find(*hud, "DailyQuestButton");
    EXPECT_FALSE(questsButton->activeSelf());

    auto* levelButton = UiQuery::Find("MuseumCanvas/MuseumShell/Screens/MuseumScreen/LevelHud/LevelButton");
    ASSERT_NE(levelButton, nullptr);
    ASSERT_TRUE(PlayerTouch::Press(*levelButton));
    ASSERT_TRUE(RunUntil([&] { return Track() != nullptr; }, 30));
    EXPECT_FALSE(Track()->IsLevelUp());
    EXPECT_TRUE(Track()->closeButton->interactable());
    EXPECT_EQ(Track()->Nodes()[0]->HolderCount(), 0) << "level 1 shows no rewards";
    ASSERT_TRUE(PlayerTouch::Press(*Track()->closeButton));
    Step();

    // Each round gains one level, so this stops at the level that unlocks the quests, wherever the
    // table puts it.
    while (ExperienceManager::Instance()->GetCurrentLevel() < levels->GetFeatureUnlockLevel("Quests"))
        LevelUp();
    Step();
    EXPECT_TRUE(questsButton->activeSelf()) << "shown by the level-up, without reopening the screen";
}

TEST_F(ProgressionScreensTest, ThePopupShowsEachStateAndTheTimeLeft)
{
    while (ExperienceManager::Instance()->GetCurrentLevel() < levels->GetFeatureUnlockLevel("Quests"))
        LevelUp();
    auto daily = GameServices::GetService<DailyQuest::DailyQuestService>();
    ASSERT_TRUE(daily && daily->IsRunning());
    auto* hud = UiQuery::Find("MuseumCanvas/MuseumShell/Screens/MuseumScreen/DailyQuestHud");
    auto* button = hud->GetComponent<DailyQuest::DailyQuestButton>();
    // The level-up that unlocked the quests set this flag; cleared, it cannot light the alert that
    // the checks below are about.
    engine::PlayerPrefs::SetInt(ExperienceManager::QuestsAlert, 0);
    button->UpdateButtonState();
    EXPECT_FALSE(button->AlertShown());

    // 59 seconds before midnight.
    const int64_t now = QuillGames::EpochTime::Epoch::Now();
    const int64_t end = daily->GetTimeLimit();
    // Leaves exactly 59 seconds, still before the limit, so the same day's quests remain.
    clock_->Advance(std::chrono::seconds(end - now - 59));
    ASSERT_TRUE(PlayerTouch::Press(*UiQuery::Find(*hud, "DailyQuestButton")));
    Step();
    auto* popupObject = UiQuery::Find(*hud, "DailyQuestPopup");
    auto* popup = popupObject->GetComponent<DailyQuest::DailyQuestPopup>();
    ASSERT_TRUE(popupObject->activeSelf());
    EXPECT_EQ(popup->timeLeftText->text(), "00:59");
    EXPECT_EQ(popup->State(), QuestState::INPROGRESS);
    ASSERT_EQ(popup->Cards().size(), 3u);
    for (auto* card : popup->Cards())
        EXPECT_EQ(card->State(), QuestState::INPROGRESS);
    EXPECT_FALSE(popup->collectButton->interactable());

    // Every quest done and collected: the daily reward is ready, then collected.
    auto events = GameServices::GetService<Research::IQuestProgressEvents>();
    // Raises each quest's own event as often as its objective asks, so the quests complete through
    // their progress and not by a state set from here.
    for (const auto& quest : daily->GetDailyQuests())
    {
        auto* objective = dynamic_cast<QuillGames::Quests::QuestObjective*>(quest->Objective().get());
        for (int i = 0; i < objective->ObjectiveAmount(); ++i)
            events->Raise(objective->ProgressEvent()->Address());
    }
    // Closed and opened again, so the cards are read as they appear on opening.
    popupObject->SetActive(false);
    popupObject->SetActive(true);
    button->UpdateButtonState();
    EXPECT_TRUE(button->AlertShown()) << "complete quests wait";
    for (auto* card : popup->Cards())
    {
        EXPECT_EQ(card->State(), QuestState::COMPLETED);
        // No step lies between the press and the check: collecting must change the card at once.
        ASSERT_TRUE(PlayerTouch::Press(*card->button));
        EXPECT_EQ(card->State(), QuestState::COLLECTED);
    }
    EXPECT_EQ(popup->State(), QuestState::COMPLETED);
    EXPECT_TRUE(button->AlertShown()) << "the daily reward waits";
    ASSERT_TRUE(PlayerTouch::Press(*popup->collectButton));
    EXPECT_EQ(popup->State(), QuestState::COLLECTED);
    EXPECT_TRUE(popup->collectedOverlay->activeSelf());
    EXPECT_FALSE(popup->collectButton->interactable());
    // The alert must go out without another UpdateButtonState call from the test.
    EXPECT_FALSE(button->AlertShown());
    EXPECT_FALSE(PlayerTouch::Press(*popup->collectButton));
}

// A player who has not yet met the safe's guided first collect is asked for nothing after a level-up; afterwards
// the closing asks for a review.
TEST_F(ProgressionScreensTest, ALevelUpAsksForAReviewOnlyAfterTheSafesFirstCollect)
{
    auto* review = InAppReviewManager::Instance();
    review->rateUsShowPreFlow = true; // the game's own question first, which shows as a popup
    // With a minimum of 0, the player's level cannot be the reason that no question appears.
    review->rateUsMinLevel = 0;
    ASSERT_FALSE(Museum::MuseumSafeOnboarding::IsDone());
    LevelUp();
    CloseTheTrackAfterALevelUp();
    // Gives a question asked by mistake time to open before its absence is checked.
    RunFrames(30);
    EXPECT_EQ(RateUs(), nullptr) << "the safe comes first";

    GameServices::GetService<QuillGames::Persistence::IPersistentData>()->SetValue<bool>(
        Museum::MuseumSafeOnboarding::safeOnboardingSeenKey, true);
    // The question follows the closing of a level-up's track, so the changed flag needs a second
    // level-up to show its effect.
    LevelUp();
    CloseTheTrackAfterALevelUp();
    EXPECT_TRUE(RunUntil([&] { return RateUs() != nullptr; }, 60)) << "the review question";
}

} // namespace
