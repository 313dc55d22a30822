/*
 * Runs the game against a local content server and follows downloads from the request to the
 * finished pack. StartOn points the game at the server and completes a start, so packs and
 * catalogue are put on the server before it is called. The first test hands a download straight to
 * the modal; the second reaches it by way of the map and ends in the dig. Both record the progress
 * texts as they change, because the modal closes by itself once the download is done.
 */
#include "digsite/expedition/ExpeditionModel.h"
#include "digsite/generation/DigsiteController.h"
#include "digsite/map/ExpeditionCanvas.h"
#include "dlc/DlcDownloadModal.h"
#include "dlc/DlcFetcherService.h"
#include "engine/assets/Sha256.h"
#include "engine/net/NetworkReachability.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/window/Window.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/core/Find.h"
#include "legacy-save/SaveManager.h"
#include "screens/SceneLoader.h"
#include "support/FakeTutorial.h"
#include "screens/ModalService.h"
#include "shell/GameScenes.h"
#include "support/WindowFixture.h"
#include "tests/dlc/ContentServer.h"
#include "tests/shell/ShellTestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <nlohmann/json.hpp>

namespace
{
using ServiceLocator::GameServices;

// The download modal in the window, fed by a download from the content server on a loopback port.
class DlcWindowTest : public testing_support::DummyWindowFixture<shelltest::ShellTest>
{
protected:
    // The whole game, started online with the server as its content endpoint, for a player who answered consent.
    void StartOn(dlctest::ContentServer& server)
    {
        // The platforms are built by a lambda that refers to the caller's server, so the server
        // must outlive the start. The connectivity probe goes to the same server, which keeps the
        // online state independent of outside hosts.
        Cretavale::GameInitialization::Configure({[&]
                                                  {
                                                      auto platforms = Platforms();
                                                      platforms.contentEndpoint = server.Endpoint();
                                                      platforms.connectivityUrl = server.ProbeUrl();
                                                      platforms.reachability =
                                                          std::make_shared<engine::ManualNetworkReachability>();
                                                      return platforms;
                                                  },
                                                  nullptr});
        // Without an earlier answer the consent form would hold up the start, and the wait below
        // would not end in success.
        ConsentAnsweredBefore();
        Cretavale::StartGame(Engine());
        // A failure here returns only from this helper, which is why the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(RunUntil(StartFinished));
    }
};

TEST_F(DlcWindowTest, TheDownloadModalShowsItsProgressUpToTheWholePack)
{
    dlctest::ContentServer server;
    ASSERT_TRUE(server.Start());
    std::string pack = nlohmann::json{{"assets", {{"Digsite10/Blocks/Tuff", {{"hardness", 2}}}}}}.dump();
    server.Put("cretavale-content", "dlc/packs/Digsite10_Yixian.pack", pack);
    // The catalogue ties three names together: the label is what the test asks for, the asset
    // carrying it names its pack, and the pack entry gives the path to fetch. Hash and size are
    // computed from the very string that is served, so changing the pack's content keeps them in
    // step. The additional braces around each entry make a JSON array of one object.
    server.Put("cretavale-content", "dlc/catalog.json",
               nlohmann::json{{"packs",
                               {{{"name", "Digsite10_Yixian.pack"},
                                 {"id", "gs://cretavale-content/dlc/packs/Digsite10_Yixian.pack"},
                                 {"provider", "QuillGames.AddressablesStorage.DlcStorageAssetBundleProvider"},
                                 {"hash", engine::Sha256Hex(pack)},
                                 {"size", pack.size()}}}},
                              {"assets",
                               {{{"address", "Digsite10/Blocks/Tuff"},
                                 {"pack", "Digsite10_Yixian.pack"},
                                 {"labels", {"Digsite10_DLC"}}}}}}
                   .dump());
    ASSERT_NO_FATAL_FAILURE(StartOn(server));
    auto internet = GameServices::GetService<QuillGames::IInternetConnection>();
    // The download is not requested until the connection service has found the server.
    ASSERT_TRUE(RunUntil([&] { return internet->IsInternetAvailable(); }));

    auto modals = GameServices::GetService<Cretavale::ModalService>();
    using Cretavale::Expedition::DlcDownloadModal;
    modals->LoadAndOpenModal<DlcDownloadModal>(DlcDownloadModal::Address, true, nullptr, nullptr, nullptr,
                                               {std::any(true)});
    // Filled in by the lambda below, so it is set once the wait has succeeded.
    DlcDownloadModal* modal = nullptr;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            modal = dynamic_cast<DlcDownloadModal*>(modals->OpenModalAt(DlcDownloadModal::Address));
            return modal != nullptr;
        }));
    Step();
    auto* text = engine::ui::UiQuery::FindWidget<engine::ui::Text>(modal->gameObject(), "Frame/Card/ProgressText");
    ASSERT_NE(text, nullptr);
    // Read before any download is requested, so this is the modal's starting text.
    EXPECT_EQ(text->text(), "0%");
    Screenshot("dlc-modal-0.bmp");

    auto fetcher = GameServices::GetService<Cretavale::DlcFetcher::DlcFetcherService>();
    auto request = fetcher->DownloadDlcs({"Digsite10_DLC"}, DlcDownloadModal::AsUi(modal));
    // Holds each text once for as long as it stays the same: 0%, 0%, 100% is kept as 0%, 100%.
    std::vector<std::string> shown;
    bool pictured = false;
    // The text belongs to the modal, which can be gone before the request completes. The handle
    // then tests false, and both conditions below check it before they touch the text.
    engine::Handle<DlcDownloadModal> open(modal);
    ASSERT_TRUE(RunUntil(
        [&]
        {
            if (open && (shown.empty() || shown.back() != text->text()))
                shown.push_back(text->text());
            if (open && text->text() == "100%" && !pictured)
            {
                // The text can stay at 100% for several passes; the flag limits the screenshot to
                // the first.
                pictured = true;
                Screenshot("dlc-modal-100.bmp");
            }
            return request.IsCompleted();
        }));
    EXPECT_TRUE(request.Result());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "0%");
    EXPECT_EQ(shown.back(), "100%");
    ASSERT_TRUE(RunUntil([&] { return !modals->OpenModalAt(DlcDownloadModal::Address); }));
    // One fetch of the pack is expected for the whole download.
    EXPECT_EQ(server.Count("media", "dlc/packs/Digsite10_Yixian.pack"), 1);
    // The answer comes later, so its completion has to be awaited before the result is read.
    auto present = fetcher->IsDlcDownloaded("Digsite10_DLC");
    ASSERT_TRUE(RunUntil([&] { return present.IsCompleted(); }));
    EXPECT_TRUE(present.Result());
}

// The player taps the map tab, the card of the eleventh digsite (marked as needing a download) and its enter
// button: the download modal, which can be cancelled, counts up as the digsite's packs arrive from the content
// server, and the dig opens on them.
TEST_F(DlcWindowTest, EnteringADownloadedDigsiteFromTheMapShowsTheModalAndOpensTheDig)
{
    dlctest::ContentServer server;
    ASSERT_TRUE(server.Start());
    server.SetLatencyMs(30); // the modal is seen while the packs arrive
    const std::filesystem::path root = std::filesystem::path(CRETAVALE_TEST_PACKS_DIR) / "cretavale-content";
    // Puts every file of the test packs on the server under its path relative to the root.
    // generic_string gives forward slashes on any platform, and binary mode keeps the bytes, and
    // with them their hashes, unchanged.
    for (const auto& file : std::filesystem::recursive_directory_iterator(root))
        if (file.is_regular_file())
        {
            std::ifstream in(file.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            server.Put("cretavale-content", std::filesystem::relative(file.path(), root).generic_string(), bytes.str());
        }
    ASSERT_NO_FATAL_FAILURE(StartOn(server));
    GameServices::RegisterService<Cretavale::ITutorialService>(
        std::make_shared<testing_support::FakeTutorial>(true));
    auto credits = GameServices::GetService<Cretavale::CreditsService>();
    // A known balance to start from: the check at the end expects less than 100000 once the
    // digsite has been entered.
    credits->GetQlCredits()->SetCredits("SOFT", 100000, "Debug");
    // The level that opens the eleventh digsite and not the twelfth: its card is the newest, in focus.
    Cretavale::Expedition::ExpeditionModel levels(Cretavale::Expedition::ExpeditionConfig::Shipped());
    // Ids count from 0, so 10 is the eleventh digsite. The condition is tested again after each
    // assignment, so the loop stops at the first level that unlocks it; if index 30 were that
    // level, 30 is set and the next test ends the loop. The bound of 100 keeps it from running on
    // if none does.
    for (int level = 0; level < 100 && !levels.CanUnlockExpedition(10); ++level)
        Cretavale::SaveManager::experienceSaveData.currentLevelIndex = level;
    ASSERT_TRUE(levels.CanUnlockExpedition(10));
    ASSERT_FALSE(levels.CanUnlockExpedition(11));
    RunFrames(5);

    // The museum is loaded after level and credits are in place, so the map is built from them.
    Cretavale::SceneLoader::LoadScene(Cretavale::SceneLoader::HomeScene);
    engine::GameObject* tab = nullptr;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            tab = engine::ui::UiQuery::Find("MuseumCanvas/MuseumShell/NavigationBar/ExpeditionTab");
            return tab && tab->activeInHierarchy() && !Cretavale::SceneLoader::IsLoadingScene();
        }));
    Click(*tab);
    auto* map = engine::FindObjectOfType<Cretavale::Expedition::ExpeditionCanvas>();
    ASSERT_NE(map, nullptr);
    Cretavale::Expedition::ExpeditionCard* card = nullptr;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            // The list is searched on every pass, since the cards, the focus and the download mark
            // need not be ready at the same time.
            for (auto* each : map->expeditionCardsList)
                if (each->expeditionId == 10)
                    card = each;
            return card && map->focusCard == card && card->needsDownload;
        }));
    RunFrames(30);
    EXPECT_TRUE(card->downloadGroup->activeInHierarchy());
    Screenshot("dlc-map-card.bmp");
    Click(card->gameObject());
    RunFrames(2);
    ASSERT_TRUE(map->expeditionDetailsPopup->IsShown());
    Click(*map->expeditionDetailsPopup->enterButton);

    using Cretavale::Expedition::DlcDownloadModal;
    auto modals = GameServices::GetService<Cretavale::ModalService>();
    std::vector<std::string> shown;
    bool cancellable = false;
    Cretavale::Digsite::DigsiteController* controller = nullptr;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            // The modal is looked up afresh on each pass and no pointer to it is kept, as it opens
            // and closes while this wait is running.
            if (auto* modal = dynamic_cast<DlcDownloadModal*>(modals->OpenModalAt(DlcDownloadModal::Address)))
            {
                // Stays true once seen, since the modal is no longer there to ask when the wait
                // ends.
                cancellable = cancellable || modal->CanCancel();
                if (shown.empty() || shown.back() != modal->progressText->text())
                {
                    shown.push_back(modal->progressText->text());
                    if (shown.size() == 1)
                        Screenshot("dlc-modal-entry.bmp");
                }
            }
            controller = engine::FindObjectOfType<Cretavale::Digsite::DigsiteController>();
            // A controller alone does not end the wait: the load must be over and the visit in its
            // digging state. The null test comes first because the controller is missing for most
            // of the wait.
            return controller && !Cretavale::SceneLoader::IsLoadingScene() &&
                   controller->State() == Cretavale::Digsite::VisitState::Digging;
        }));
    EXPECT_TRUE(cancellable);
    ASSERT_FALSE(shown.empty());
    // Only the last text is fixed here; the first one depends on when the modal is first seen.
    EXPECT_EQ(shown.back(), "100%");
    EXPECT_EQ(controller->ExpeditionData().expeditionId, 10);
    EXPECT_EQ(server.Count("media", "dlc/packs/Digsite10_Yixian.pack"), 1);
    EXPECT_LT(credits->GetCreditAmount("SOFT"), 100000);
    RunFrames(5);
    Screenshot("dlc-dig.bmp");
}

} // namespace
