#include "tests/digging/DigVisitSupport.h"
#include "balance/ContentNames.h"
#include "digsite/expedition/ExpeditionController.h"
#include "digsite/map/ExpeditionCanvas.h"
#include "popups/GenericModals.h"
#include "screens/ModalService.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/log/Log.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "legacy-save/SaveManager.h"

namespace digvisit
{
namespace
{

using Cretavale::Expedition::ExpeditionCanvas;

constexpr const char* Screen = "MuseumCanvas/MuseumShell/Screens/ExpeditionScreen/";

// The museum's map tab, the map's cards and the paid entry into a dig.
class MapTest : public DigVisitTest
{
protected:
    void OpenMap()
    {
        ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<ExpeditionCanvas>(true) != nullptr; }));
        Press("MuseumCanvas/MuseumShell/NavigationBar/ExpeditionTab");
        RunFrames(2);
        map = engine::FindObjectOfType<ExpeditionCanvas>();
        ASSERT_NE(map, nullptr);
    }
    ExpeditionCanvas* map = nullptr;
};

TEST_F(MapTest, TheMapTabOpensTheStripAndACardEntersItsDigForItsPrice)
{
    Cretavale::SaveManager::experienceSaveData.currentLevelIndex = 0; // only the first digsite is open
    engine::PlayerPrefs::SetInt(Cretavale::Expedition::NewDigsiteAlert::PrefKey, 1);
    ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<Cretavale::Expedition::NewDigsiteAlert>() != nullptr; }));
    auto* alert = engine::FindObjectOfType<Cretavale::Expedition::NewDigsiteAlert>();
    alert->CheckAlert(); // as a level-up makes it
    EXPECT_TRUE(alert->alertIcon->activeSelf());
    OpenMap();
    EXPECT_FALSE(alert->alertIcon->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Cretavale::Expedition::NewDigsiteAlert::PrefKey, 0), 0); // seen
    ASSERT_EQ(map->expeditionCardsList.size(), Cretavale::Expedition::ExpeditionConfig::Shipped().size());
    EXPECT_EQ(map->focusCard, map->expeditionCardsList.front()); // the newest card at level 1
    ASSERT_NE(map->focusSite, nullptr);
    EXPECT_TRUE(map->focusSite->IsShown());
    EXPECT_EQ(map->GetFirstExpedition(), &map->expeditionCardsList.front()->gameObject());
    RunFrames(40);
    EXPECT_GT(map->focusCard->currentScale, 1.0f); // the focused card grows
    EXPECT_FLOAT_EQ(map->expeditionCardsList[1]->currentScale, 1.0f);

    // A locked card opens nothing.
    Press(std::string(Screen) + "CardStrip/Content/ExpeditionCard1");
    EXPECT_FALSE(map->expeditionDetailsPopup->IsShown());

    const int cost = Cretavale::Expedition::ExpeditionConfig::ShippedById(0)->expeditionCost();
    credits->GetQlCredits()->SetCredits("SOFT", cost + 7, "Debug");
    Press(std::string(Screen) + "CardStrip/Content/ExpeditionCard0");
    ASSERT_TRUE(map->expeditionDetailsPopup->IsShown());
    Press(std::string(Screen) + "ExpeditionDetailsPopup/Frame/Card/EnterButton");
    ASSERT_TRUE(RunUntil(
        [this]
        {
            controller = engine::FindObjectOfType<DigsiteController>();
            return controller && !Cretavale::SceneLoader::IsLoadingScene() &&
                   controller->State() == VisitState::Digging;
        }));
    EXPECT_EQ(credits->GetCreditAmount("SOFT"), 7);
    EXPECT_EQ(controller->ExpeditionData().expeditionId, 0);
    EXPECT_EQ(analytics->Named("expedition_started").size(), 1u);
}

// Without a content server the downloaded digsites' cards say that they need a download, and entering one is
// refused clearly: the player is asked to try again, declines, is told that the content could not be downloaded
// and pays nothing. The shipped digsites play as ever.
TEST_F(MapTest, OfflineTheDownloadedDigsitesNeedADownloadAndAnEntryIsRefusedClearly)
{
    Cretavale::SaveManager::experienceSaveData.currentLevelIndex = 30; // every digsite open
    OpenMap();
    const auto& cards = map->expeditionCardsList;
    ASSERT_EQ(cards.size(), Cretavale::ContentNames::Digsites.size());
    ASSERT_TRUE(RunUntil(
        [&]
        {
            return std::ranges::all_of(cards, [](auto* card)
                                       { return card->expeditionId < Cretavale::ContentNames::ShippedDigsites || card->needsDownload; });
        }));
    for (auto* card : cards)
        EXPECT_EQ(card->downloadGroup->activeSelf(), card->expeditionId >= Cretavale::ContentNames::ShippedDigsites)
            << "digsite " << card->expeditionId;

    credits->GetQlCredits()->SetCredits("SOFT", 100000, "Debug");
    Cretavale::Expedition::ExpeditionController expeditions(std::make_shared<Cretavale::Expedition::ExpeditionModel>(
        Cretavale::Expedition::ExpeditionConfig::Shipped()));
    auto entry = expeditions.OnEnterExpeditionPressed(10);
    bool asked = false;
    std::string told;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            auto modals = GameServices::GetService<Cretavale::ModalService>();
            if (auto* question = dynamic_cast<Cretavale::ConfirmationModal*>(
                    modals->OpenModalAt(Cretavale::ConfirmationModal::Address)))
            {
                asked = true;
                question->Decline();
            }
            if (auto* warning =
                    dynamic_cast<Cretavale::WarningModal*>(modals->OpenModalAt(Cretavale::WarningModal::Address)))
                told = warning->bodyText ? warning->bodyText->text() : "";
            return entry.IsCompleted() && !told.empty();
        }));
    EXPECT_TRUE(asked);
    EXPECT_EQ(entry.Result(), Cretavale::Expedition::ExpeditionEntryResult::NOT_DOWNLOADED);
    EXPECT_EQ(told, "The content could not be downloaded. Try again later.");
    EXPECT_EQ(credits->GetCreditAmount("SOFT"), 100000);

    auto shipped = expeditions.OnEnterExpeditionPressed(9);
    ASSERT_TRUE(RunUntil([&] { return shipped.IsCompleted(); }));
    EXPECT_EQ(shipped.Result(), Cretavale::Expedition::ExpeditionEntryResult::ENTERED);
    ASSERT_TRUE(RunUntil(
        [this]
        {
            controller = engine::FindObjectOfType<DigsiteController>();
            return controller && !Cretavale::SceneLoader::IsLoadingScene() &&
                   controller->State() == VisitState::Digging;
        }));
    EXPECT_EQ(controller->ExpeditionData().expeditionId, 9);
}

// A visit of a downloaded digsite whose content is not on the device (a record left by an earlier run, the packs
// since removed) cannot build its dig: the setup fails with a clear error, and the game goes back to the museum
// instead of digging a grid without its block kinds and bones.
TEST_F(MapTest, ADownloadedDigsiteWithoutItsContentFailsItsSetupAndGoesHome)
{
    engine::ScopedLogCapture log;
    std::vector<std::string> scenes;
    auto loaded = Cretavale::SceneLoader::OnSceneLoaded().Subscribe([&](const std::string& scene) { scenes.push_back(scene); });
    engine::Random::SetShared(std::make_shared<engine::Random>(3));
    Cretavale::Expedition::ExpeditionModel::CurrentExpeditionData() = digsitetest::Visit(10, 3);
    Cretavale::SceneLoader::LoadScene("Digsite");
    ASSERT_TRUE(RunUntil(
        [&]
        {
            return !Cretavale::SceneLoader::IsLoadingScene() && !scenes.empty() &&
                   scenes.back() == Cretavale::SceneLoader::HomeScene;
        }));
    EXPECT_TRUE(log.Contains("[DigsiteController] The digsite could not be set up: the content of digsite 10 is not "
                             "on the device",
                             engine::LogLevel::Error));
    auto* dig = engine::FindObjectOfType<DigsiteController>();
    EXPECT_TRUE(!dig || dig->State() != VisitState::Digging);
}

TEST_F(MapTest, AStripLetGoSnapsOntoTheNearestCardAndTheMapFollows)
{
    Cretavale::SaveManager::experienceSaveData.currentLevelIndex = 30; // every digsite open
    OpenMap();
    auto* content = map->listScroll->content;
    const auto& cards = map->expeditionCardsList;
    ASSERT_GE(cards.size(), 3u);
    EXPECT_EQ(map->focusCard, cards.back()); // the newest
    // Drop the strip a little right of card 1's place: card 1 takes the focus and the strip comes onto it.
    const float card1 = -static_cast<float>(cards[1]->rectTransform()->anchoredPosition.x);
    content->anchoredPosition = engine::Vector2{card1 + 60, 0};
    RunFrames(30);
    EXPECT_EQ(map->focusCard, cards[1]);
    EXPECT_FLOAT_EQ(static_cast<float>(content->anchoredPosition.x), card1);
    EXPECT_TRUE(map->focusSite && map->focusSite->IsShown());
    RunFrames(120);
    EXPECT_FLOAT_EQ(static_cast<float>(map->mapScroll->content->anchoredPosition.x),
                    -static_cast<float>(map->focusSite->rectTransform()->anchoredPosition.x));
}

TEST_F(MapTest, APendingUnlockAnimationPlaysOnceOnTheNewestCard)
{
    Cretavale::SaveManager::experienceSaveData.currentLevelIndex = 30;
    engine::PlayerPrefs::SetInt("ShowExpeditionCardUnlockAnimation", 1);
    OpenMap();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowExpeditionCardUnlockAnimation", 0), 0);

    {
        auto* newest = map->expeditionCardsList.back();
        EXPECT_TRUE(newest->isUnlocking);
        EXPECT_TRUE(newest->lockedGroup->activeSelf()); // the lock shows while it opens
        RunFrames(80);
        EXPECT_FALSE(newest->isUnlocking);
        EXPECT_FALSE(newest->lockedGroup->activeSelf());
    }
    // Back to the museum and to the map again: nothing pending, nothing played.
    Press("MuseumCanvas/MuseumShell/NavigationBar/MuseumTab");
    Press("MuseumCanvas/MuseumShell/NavigationBar/ExpeditionTab");
    RunFrames(2);
    EXPECT_FALSE(map->expeditionCardsList.back()->isUnlocking);
}

} // namespace
} // namespace digvisit
