/*
 * Plays the daily quests and the progression track from the museum screen with mouse clicks. The
 * first test levels the player up until the quest button shows, finishes a quest through progress
 * events, then claims it in the popup and compares the credit balance. The second opens the track
 * from the level button and closes it again. Services supply the expected values, so no level,
 * amount or reward is fixed in the tests.
 */
#include "economy/game-credits/CreditsService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/widgets/Button.h"
#include "engine/window/Window.h"
#include "progression-screens/DailyQuestScreens.h"
#include "progression-screens/ProgressionTrack.h"
#include "screens/ModalService.h"
#include "progression/levels/ExperienceManager.h"
#include "progression/levels/LevelInfosService.h"
#include "progression/quests/DailyQuestService.h"
#include "progression/quests/Quest.h"
#include "progression/quests/QuestProviders.h"
#include "shell/GameScenes.h"
#include "support/WindowFixture.h"
#include "tests/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace Cretavale;
using ServiceLocator::GameServices;

class QuestsWindowTest : public testing_support::DummyWindowFixture<shelltest::ShellTest>
{
};

TEST_F(QuestsWindowTest, AFinishedQuestIsClaimedWithTheMouseAndPaysOnce)
{
    ConsentAnsweredBefore();
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil(StartFinished, 1500));
    // The lookup also returns an inactive object, so the pointer taken here, while the button is
    // hidden, serves for the later checks and the click.
    auto* button = engine::ui::UiQuery::Find("MuseumCanvas/MuseumShell/Screens/MuseumScreen/DailyQuestHud/DailyQuestButton");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeSelf()) << "a new player has not reached the quests' level";

    // The player levels up to the quests' level: the button shows without reopening the screen.
    auto levels = GameServices::GetService<ProgressionTrack::LevelInfosService>();
    auto* experience = ProgressionTrack::ExperienceManager::Instance();
    // The level is read afresh in each pass because AddXp is what moves it. The loop ends as soon
    // as the level is no longer below the unlock level.
    while (experience->GetCurrentLevel() < levels->GetFeatureUnlockLevel("Quests"))
        experience->AddXp(levels->GetTotalXpForNextLevel(experience->GetCurrentLevel()));
    Step();
    ASSERT_TRUE(button->activeSelf());

    // The first quest of the day is done while the popup is closed.
    auto daily = GameServices::GetService<DailyQuest::DailyQuestService>();
    ASSERT_TRUE(daily);
    // Index 0 ties the test together: the same quest is Card0 in the popup and number 0 for
    // IsQuestCollected. With an empty list, at() throws and the test fails here.
    const auto quest = daily->GetDailyQuests().at(0);
    auto* objective = dynamic_cast<QuillGames::Quests::QuestObjective*>(quest->Objective().get());
    ASSERT_NE(objective, nullptr);
    auto events = GameServices::GetService<Research::IQuestProgressEvents>();
    // One event is raised for each unit of the objective, so an amount of 3 means three raises.
    // They go to the address that the objective itself listens to.
    for (int i = 0; i < objective->ObjectiveAmount(); ++i)
        events->Raise(objective->ProgressEvent()->Address());
    Step();
    auto* hud = engine::ui::UiQuery::Find("MuseumCanvas/MuseumShell/Screens/MuseumScreen/DailyQuestHud");
    auto* component = hud->GetComponent<DailyQuest::DailyQuestButton>();
    EXPECT_TRUE(component->AlertShown());

    Click(*button);
    Step();
    auto* popup = engine::ui::UiQuery::Find("MuseumCanvas/MuseumShell/Screens/MuseumScreen/DailyQuestHud/DailyQuestPopup");
    // activeInHierarchy also needs the parents to be active, which activeSelf alone would not
    // tell.
    ASSERT_TRUE(popup && popup->activeInHierarchy());
    auto* collect = engine::ui::UiQuery::Find(*popup, "Card/Quests/Card0/CollectButton");
    ASSERT_NE(collect, nullptr);
    auto* card = collect->parent()->GetComponent<DailyQuest::DailyQuestQuestCard>();
    ASSERT_EQ(card->State(), DailyQuest::QuestState::COMPLETED) << "counted while the popup was closed";
    Screenshot("daily-quests.bmp");

    // The reward and the balance are both read before the first click. With 100 credits and a
    // reward of 50, the expected end is 150, and a second payment would show as 200.
    const CreditAmount reward = DailyQuest::QuestRewardProvider::Describe(*quest->Rewards().front());
    auto credits = GameServices::GetService<CreditsService>();
    const int32_t before = credits->GetCreditAmount(reward.Name);
    Click(*collect);
    Step();
    // The second click goes to the same button after the claim has been handled, and must leave
    // the balance alone.
    Click(*collect);
    Step();
    EXPECT_EQ(credits->GetCreditAmount(reward.Name), before + reward.Amount) << "paid once";
    EXPECT_EQ(card->State(), DailyQuest::QuestState::COLLECTED);
    EXPECT_TRUE(daily->IsQuestCollected(0));

    Click(*engine::ui::UiQuery::Find(*popup, "Card/CloseButton"));
    Step();
    // Closing only deactivates the popup, so its pointer can still be read.
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(QuestsWindowTest, TheLevelButtonOpensTheTrackAndItsCloseButtonClosesIt)
{
    ConsentAnsweredBefore();
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil(StartFinished, 1500));
    auto* button = engine::ui::UiQuery::Find("MuseumCanvas/MuseumShell/Screens/MuseumScreen/LevelHud/LevelButton");
    ASSERT_NE(button, nullptr);
    Click(*button);
    auto modals = GameServices::GetService<ModalService>();
    // The modal need not be open straight after the click, so the test polls for it with a limit
    // of 60 before it casts the result.
    ASSERT_TRUE(RunUntil([&] { return modals->OpenModalAt(ProgressionTrack::ProgressionTrackModal::Address) != nullptr; }, 60));
    Step();
    auto* track = dynamic_cast<ProgressionTrack::ProgressionTrackModal*>(
        modals->OpenModalAt(ProgressionTrack::ProgressionTrackModal::Address));
    ASSERT_NE(track, nullptr);
    // Compares the colour at the button's centre with the one at the centre of the area around the
    // nodes. Equal colours would mean that the button does not stand out from its background.
    EXPECT_NE(CentreColour(track->closeButton->gameObject()), CentreColour(*track->nodesRoot->parent()))
        << "the close button is drawn";
    Screenshot("progression-track.bmp");
    Click(track->closeButton->gameObject());
    Step();
    Step();
    // Two steps pass between the click and this check, and the service is asked by address instead
    // of reading the track pointer, since the modal may be gone by now.
    EXPECT_EQ(modals->OpenModalAt(ProgressionTrack::ProgressionTrackModal::Address), nullptr);
}

} // namespace
