/*
 * Plays visits to a downloadable digsite with the packs the build script produces, served by a
 * local content server to a fully started game. The fixture uploads the packs, starts the game,
 * then installs a finished tutorial and plenty of credits, so an entry depends on the content
 * alone. One test follows a good download into the dig and back for a second visit; the other
 * damages a pack, declines the retry and enters again once the pack is whole. Both poll while
 * frames run, since modals, scenes and tasks move on frame by frame.
 */
#include "ContentServer.h"

#include "balance/ContentNames.h"
#include "digsite/expedition/ExpeditionController.h"
#include "digsite/expedition/ExpeditionModel.h"
#include "digsite/generation/DigsiteController.h"
#include "dlc/DigsiteDlcFetcher.h"
#include "dlc/DlcDownloadModal.h"
#include "economy/game-credits/CreditsService.h"
#include "engine/core/Find.h"
#include "engine/core/Random.h"
#include "engine/assets/ResourceManager.h"
#include "engine/net/NetworkReachability.h"
#include "engine/ui/drawing/Text.h"
#include "popups/GenericModals.h"
#include "screens/ModalService.h"
#include "screens/SceneLoader.h"
#include "shell/GameScenes.h"
#include "support/FakeTutorial.h"
#include "tests/shell/ShellTestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace
{
using Cretavale::Digsite::DigsiteController;
using Cretavale::Digsite::VisitState;
using Cretavale::Expedition::ExpeditionEntryResult;
using ServiceLocator::GameServices;

// The game started with the content server holding the packs that scripts/build-dlc-packs.py builds, by a player
// past the guided onboarding.
class DownloadedDigsiteTest : public shelltest::ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fixed seed makes each run draw the same dig, which keeps the counts checked later
        // stable.
        engine::Random::SetShared(std::make_shared<engine::Random>(7)); // the visit's draws
        // A fatal failure in SetUp skips the test body, so no test runs against a server that did
        // not start.
        ASSERT_TRUE(server_.Start());
        const std::filesystem::path root = std::filesystem::path(CRETAVALE_TEST_PACKS_DIR) / "cretavale-content";
        for (const auto& file : std::filesystem::recursive_directory_iterator(root))
            if (file.is_regular_file())
            {
                // Binary mode keeps the bytes unchanged on platforms that translate line ends;
                // otherwise the pack would no longer match the hash in its catalog.
                std::ifstream in(file.path(), std::ios::binary);
                std::stringstream bytes;
                bytes << in.rdbuf();
                // The object name is the path below the bucket folder with forward slashes on each
                // platform, for example dlc/packs/Digsite10_Yixian.pack.
                server_.Put("cretavale-content", std::filesystem::relative(file.path(), root).generic_string(),
                           bytes.str());
            }
        // Catches a packs folder that was not built, before the game starts and fails in a less
        // obvious way.
        ASSERT_TRUE(server_.Has("cretavale-content", "dlc/packs/Digsite10_Yixian.pack"));
        // The platforms are configured before StartGame, and the server already holds the packs by
        // then, so the catalog can be read during the start.
        Cretavale::GameInitialization::Configure({[this]
                                                  {
                                                      auto platforms = Platforms();
                                                      platforms.contentEndpoint = server_.Endpoint();
                                                      platforms.connectivityUrl = server_.ProbeUrl();
                                                      platforms.reachability = reachability_;
                                                      return platforms;
                                                  },
                                                  nullptr});
        ConsentAnsweredBefore();
        Cretavale::StartGame(Engine());
        ASSERT_TRUE(RunUntil(StartFinished));
        // Registered after the start has finished, so a tutorial that the start sets up cannot
        // take its place.
        GameServices::RegisterService<Cretavale::ITutorialService>(tutorial_);
        // Enough soft credits that a lack of money cannot be the reason an entry is turned down.
        GameServices::GetService<Cretavale::CreditsService>()->GetQlCredits()->SetCredits("SOFT", 100000, "Debug");
    }

    // The bytes of a built pack.
    static std::string PackBytes(const std::string& name)
    {
        // A file that cannot be opened gives an empty string and no error, so the caller has to
        // check the size.
        std::ifstream in(std::filesystem::path(CRETAVALE_TEST_PACKS_DIR) / "cretavale-content" / "dlc" / "packs" / name,
                         std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    void TearDown() override
    {
        // The shared generator outlives a single test, so it is reset here and the fixed seed does
        // not leak into later tests.
        engine::Random::SetShared(nullptr);
        ShellTest::TearDown();
    }

    // As a member it lives from before SetUp until after TearDown, so its endpoint stays valid for
    // as long as the game runs.
    dlctest::ContentServer server_;
    std::shared_ptr<engine::ManualNetworkReachability> reachability_ =
        std::make_shared<engine::ManualNetworkReachability>();
    std::shared_ptr<testing_support::FakeTutorial> tutorial_ = std::make_shared<testing_support::FakeTutorial>(true);
};

// Entering the eleventh digsite, whose content is not on the device, downloads its packs behind the modal that can
// be cancelled, and the dig is built of what they hold: the digsite's own block kind and the bone shapes of its
// two dinosaurs. A second visit reads the packs from the device.
TEST_F(DownloadedDigsiteTest, EnteringTheEleventhDigsiteDownloadsItsPacksAndDigsWithThem)
{
    auto digsites = GameServices::GetService<Cretavale::DlcFetcher::DigsiteDlcFetcher>();
    ASSERT_TRUE(digsites);
    auto before = digsites->IsDigsiteDownloaded(10);
    ASSERT_TRUE(RunUntil([&] { return before.IsCompleted(); }));
    // Establishes that the digsite is absent at first, so the packs counted below must come from
    // the entry.
    EXPECT_FALSE(before.Result());

    Cretavale::Expedition::ExpeditionController expeditions(
        std::make_shared<Cretavale::Expedition::ExpeditionModel>(Cretavale::Expedition::ExpeditionConfig::Shipped()));
    auto entry = expeditions.OnEnterExpeditionPressed(10);
    bool cancellable = false;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            // The modal is open for part of the download, so each poll looks for it and the flag
            // keeps the first sighting. With no modal open the cast yields null and the poll goes
            // on.
            if (auto* modal = dynamic_cast<Cretavale::Expedition::DlcDownloadModal*>(
                    GameServices::GetService<Cretavale::ModalService>()->OpenModalAt(
                        Cretavale::Expedition::DlcDownloadModal::Address)))
                cancellable = cancellable || modal->CanCancel();
            return entry.IsCompleted();
        }));
    EXPECT_TRUE(cancellable);
    // Fatal, because everything below waits for a dig that opens after a successful entry.
    ASSERT_EQ(entry.Result(), ExpeditionEntryResult::ENTERED);
    EXPECT_EQ(server_.Count("media", "dlc/packs/Digsite10_Yixian.pack"), 1);
    // The shared pack comes along with the digsite's own, since the content uses both, while the
    // pack of the next digsite is left alone.
    EXPECT_EQ(server_.Count("media", "dlc/packs/dlc_shared.pack"), 1);
    EXPECT_EQ(server_.Count("media", "dlc/packs/Digsite11_DinosaurPark.pack"), 0);

    DigsiteController* controller = nullptr;
    // The controller is looked up anew on each poll because it appears with the scene. Waiting for
    // Digging as well makes sure the grid and the finds have been generated before they are read.
    ASSERT_TRUE(RunUntil(
        [&]
        {
            controller = engine::FindObjectOfType<DigsiteController>();
            return controller && !Cretavale::SceneLoader::IsLoadingScene() &&
                   controller->State() == VisitState::Digging;
        }));
    EXPECT_EQ(controller->ExpeditionData().expeditionId, 10);
    int tuff = 0;
    // Cells without a block have a null kind, so the pointer is tested before its id is compared.
    for (const auto& slot : controller->Generator()->Grid())
        tuff += slot.blockKind && slot.blockKind->id == "Tuff" ? 1 : 0;
    EXPECT_GT(tuff, 0) << "the digsite's own block kind comes from its pack";
    const std::set<int32_t> dinosaurs = {25, 26}; // Sinosauropteryx and Psittacosaurus
    int fossils = 0;
    // Finds that are not fossils are passed over, as the dinosaur checks apply to bones alone.
    for (const auto& find : controller->Generator()->Collectables())
        if (find.shape && find.shape->kind == Cretavale::Digsite::ShapeKind::Fossil)
        {
            ++fossils;
            EXPECT_TRUE(dinosaurs.contains(find.fossil.DinoId)) << find.fossil.DinoId;
            // The drawn fossil and the shape in the ground must name the same dinosaur; a mismatch
            // would mean one animal's bone was placed for another.
            EXPECT_EQ(find.shape->dinosaurId, find.fossil.DinoId) << find.shape->id << " is this dinosaur's bone";
        }
    // The lower bound also makes sure that the checks in the loop had something to look at.
    EXPECT_GE(fossils, 5);

    // Back home and in again: the packs are on the device, nothing is fetched twice.
    Cretavale::SceneLoader::LoadScene(Cretavale::SceneLoader::HomeScene);
    // Waits until the first controller is gone too. Without that, the next search could find the
    // old dig, still in the Digging state, and pass too early.
    ASSERT_TRUE(RunUntil([] { return !Cretavale::SceneLoader::IsLoadingScene() && !engine::FindObjectOfType<DigsiteController>(); }));
    auto again = expeditions.OnEnterExpeditionPressed(10);
    ASSERT_TRUE(RunUntil([&] { return again.IsCompleted(); }));
    EXPECT_EQ(again.Result(), ExpeditionEntryResult::ENTERED);
    ASSERT_TRUE(RunUntil(
        [&]
        {
            controller = engine::FindObjectOfType<DigsiteController>();
            return controller && !Cretavale::SceneLoader::IsLoadingScene() &&
                   controller->State() == VisitState::Digging;
        }));
    // Still one after the second visit, so the pack was read from the device.
    EXPECT_EQ(server_.Count("media", "dlc/packs/Digsite10_Yixian.pack"), 1);
}

// A pack that arrives damaged is never stored nor used: the player is asked whether to try again, says no, is
// told that the content could not be downloaded and stays on the map without paying. Once the server holds the
// whole pack again, the same entry downloads it and the dig opens.
TEST_F(DownloadedDigsiteTest, ADamagedPackIsRefusedAndTheDeclinedEntryStaysOnTheMapUnpaid)
{
    // The whole pack is kept, because it is put back on the server in the second half of the test.
    const std::string pack = PackBytes("Digsite10_Yixian.pack");
    ASSERT_GT(pack.size(), 100u);
    std::string damaged = pack;
    // XOR with a value other than zero is certain to change the byte, so one flipped byte in the
    // middle is enough. As the size stays equal, just the hash can reveal the damage.
    damaged[damaged.size() / 2] ^= 0x5a; // same size, other hash
    // The catalog is left as it was and still lists the hash of the whole pack, which is what the
    // damaged bytes are measured against.
    server_.Put("cretavale-content", "dlc/packs/Digsite10_Yixian.pack", damaged);

    auto credits = GameServices::GetService<Cretavale::CreditsService>();
    // Taken before the entry, so both the declined and the successful attempt are compared with
    // the same amount.
    const auto soft = credits->GetCreditAmount("SOFT");
    Cretavale::Expedition::ExpeditionController expeditions(
        std::make_shared<Cretavale::Expedition::ExpeditionModel>(Cretavale::Expedition::ExpeditionConfig::Shipped()));
    std::vector<std::string> scenes;
    // The subscription is held in a variable so that it lasts through the test. It is declared
    // after the list it writes to and is therefore destroyed before it.
    auto loaded =
        Cretavale::SceneLoader::OnSceneLoaded().Subscribe([&](const std::string& scene) { scenes.push_back(scene); });
    auto entry = expeditions.OnEnterExpeditionPressed(10);
    int asked = 0;
    std::string told;
    auto modals = GameServices::GetService<Cretavale::ModalService>();
    ASSERT_TRUE(RunUntil(
        [&]
        {
            if (auto* question = dynamic_cast<Cretavale::ConfirmationModal*>(
                    modals->OpenModalAt(Cretavale::ConfirmationModal::Address)))
            {
                // Counts the polls that see the question. A total of one means that declining
                // closed it before the next poll and that it was not asked again.
                ++asked;
                question->Decline();
            }
            if (auto* warning =
                    dynamic_cast<Cretavale::WarningModal*>(modals->OpenModalAt(Cretavale::WarningModal::Address)))
                told = warning->bodyText ? warning->bodyText->text() : "";
            // Both conditions are needed, because the entry may complete before the warning shows
            // its text, or the other way round.
            return entry.IsCompleted() && !told.empty();
        }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(entry.Result(), ExpeditionEntryResult::NOT_DOWNLOADED);
    EXPECT_EQ(told, "The content could not be downloaded. Try again later.");
    EXPECT_EQ(credits->GetCreditAmount("SOFT"), soft);
    // A few more frames give a scene load that was wrongly triggered the chance to show up before
    // the checks below.
    RunFrames(10);
    EXPECT_FALSE(Cretavale::SceneLoader::IsLoadingScene());
    EXPECT_TRUE(scenes.empty()) << "the player stays where they were, no dig scene is loaded";
    const auto stored = engine::ResourceManager::Instance().PackCacheFolder();
    // The folder may not exist when nothing has been stored, and iterating over a missing folder
    // would throw.
    if (std::filesystem::exists(stored))
    {
        // Matches on part of the file name, so a leftover under a changed name or suffix is
        // noticed too. The shared pack may be here, as it arrived undamaged.
        for (const auto& file : std::filesystem::directory_iterator(stored))
            EXPECT_EQ(file.path().filename().string().find("Digsite10"), std::string::npos)
                << file.path() << ": nothing of the damaged pack is kept";
    }
    auto present = GameServices::GetService<Cretavale::DlcFetcher::DigsiteDlcFetcher>()->IsDigsiteDownloaded(10);
    ASSERT_TRUE(RunUntil([&] { return present.IsCompleted(); }));
    EXPECT_FALSE(present.Result());

    // The same game run and the same controller are used again, so the refusal must not be
    // remembered once the server has the whole pack.
    server_.Put("cretavale-content", "dlc/packs/Digsite10_Yixian.pack", pack);
    auto again = expeditions.OnEnterExpeditionPressed(10);
    // Nothing answers a question in this wait, so it completes just when the download succeeds
    // without another prompt.
    ASSERT_TRUE(RunUntil([&] { return again.IsCompleted(); }));
    EXPECT_EQ(again.Result(), ExpeditionEntryResult::ENTERED);
    DigsiteController* controller = nullptr;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            controller = engine::FindObjectOfType<DigsiteController>();
            return controller && !Cretavale::SceneLoader::IsLoadingScene() &&
                   controller->State() == VisitState::Digging;
        }));
    EXPECT_EQ(controller->ExpeditionData().expeditionId, 10);
    // Checks that something was paid and leaves the price itself to the expedition's
    // configuration.
    EXPECT_LT(credits->GetCreditAmount("SOFT"), soft) << "a digsite entered is paid";
}

} // namespace
