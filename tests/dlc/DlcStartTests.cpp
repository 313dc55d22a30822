/*
 * Starts the whole game with and without a content server and checks how the start treats
 * downloadable content. Each test prepares the data folder and platforms first, calls StartGame,
 * then runs frames until a condition holds, because the game's tasks progress while the engine
 * runs. The longest test spans two runs on one data folder: the first stores a fossil, the second
 * must fetch that fossil's digsite before it finishes, and a later digsite entry then downloads
 * another pack behind a modal that can be cancelled.
 */
#include "ContentServer.h"

#include "addressables-storage/DlcAddressablesFirebaseService.h"
#include "collection/inventory/CollectableData.h"
#include "collection/inventory/InventoryService.h"
#include "digsite/expedition/ExpeditionController.h"
#include "digsite/expedition/ExpeditionModel.h"
#include "dlc/DlcDownloadModal.h"
#include "screens/ModalService.h"
#include "dlc/DigsiteDlcFetcher.h"
#include "dlc/DlcFetcherService.h"
#include "engine/assets/Sha256.h"
#include "engine/net/NetworkReachability.h"
#include "shell/GameScenes.h"
#include "tests/shell/ShellTestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
using ServiceLocator::GameServices;
using QuillGames::AddressablesStorage::DlcAddressablesFirebaseService;

class DlcStartTest : public shelltest::ShellTest
{
protected:
    // Reaches the storage service through the registered fetcher. The result is null when no
    // fetcher is registered or when its content service is of another type, so callers assert it
    // before use.
    std::shared_ptr<DlcAddressablesFirebaseService> ContentService()
    {
        auto fetcher = GameServices::GetService<Cretavale::DlcFetcher::DlcFetcherService>();
        return fetcher ? std::dynamic_pointer_cast<DlcAddressablesFirebaseService>(fetcher->ContentService()) : nullptr;
    }
};

TEST_F(DlcStartTest, APlainStartHasNoContentEndpointAndPlaysOffline)
{
    // Has to come before StartGame, so that the start finds the consent question already answered.
    ConsentAnsweredBefore();
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil(StartFinished));
    auto service = ContentService();
    ASSERT_TRUE(service);
    // The service exists without an endpoint too; it just has no catalog to offer.
    EXPECT_FALSE(service->HasCatalog());
    auto digsites = GameServices::GetService<Cretavale::DlcFetcher::DigsiteDlcFetcher>();
    ASSERT_TRUE(digsites);
    auto shipped = digsites->IsDigsiteDownloaded(0);
    // The check is a task, so frames are run until it completes and its result is read after that.
    ASSERT_TRUE(RunUntil([&] { return shipped.IsCompleted(); }));
    EXPECT_TRUE(shipped.Result());
}

TEST_F(DlcStartTest, WithAnEndpointTheStartLoadsTheCatalogThroughTheStorage)
{
    dlctest::ContentServer server;
    ASSERT_TRUE(server.Start());
    std::string pack = R"({"assets":{"Digsite10/Blocks/Tuff":{"hardness":2}}})";
    // Hash and size are computed from the very bytes served below, so the entry matches its pack.
    // The label on the asset is what ties the pack to the key Digsite10_DLC.
    std::string catalog =
        nlohmann::json{{"packs",
                        {{{"name", "Digsite10_Yixian.pack"},
                          {"id", "gs://cretavale-content/dlc/packs/Digsite10_Yixian.pack"},
                          {"provider", "QuillGames.AddressablesStorage.DlcStorageAssetBundleProvider"},
                          {"hash", engine::Sha256Hex(pack)},
                          {"size", pack.size()}}}},
                       {"assets",
                        {{{"address", "Digsite10/Blocks/Tuff"}, {"pack", "Digsite10_Yixian.pack"}, {"labels", {"Digsite10_DLC"}}}}}}
            .dump();
    server.Put("cretavale-content", "dlc/packs/Digsite10_Yixian.pack", pack);
    server.Put("cretavale-content", "dlc/catalog.json", catalog);
    // The hash file is computed from the dumped text, so any change to the catalog has to happen
    // before this line.
    server.Put("cretavale-content", "dlc/catalog.hash", engine::Sha256Hex(catalog));
    // Must precede StartGame, since the start takes its platforms from this factory. The usual
    // test platforms are kept except for the endpoint, the probe address and the reachability.
    Cretavale::GameInitialization::Configure({[&]
                                              {
                                                  auto platforms = Platforms();
                                                  platforms.contentEndpoint = server.Endpoint();
                                                  platforms.connectivityUrl = server.ProbeUrl();
                                                  // Set by the test instead of the machine's real
                                                  // network state, so the outcome does not depend on
                                                  // where the tests run.
                                                  platforms.reachability =
                                                      std::make_shared<engine::ManualNetworkReachability>();
                                                  return platforms;
                                              },
                                              nullptr});
    ConsentAnsweredBefore();
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil(StartFinished));
    auto service = ContentService();
    ASSERT_TRUE(service);
    EXPECT_TRUE(service->HasCatalog());
    // One metadata request shows that the start asked the storage for the catalog and did not ask
    // twice.
    EXPECT_EQ(server.Count("metadata", "dlc/catalog.json"), 1);
    // The content of a later digsite is not on the device until it is downloaded.
    auto digsites = GameServices::GetService<Cretavale::DlcFetcher::DigsiteDlcFetcher>();
    // Index 10 matches the label in the catalog, so false here means known but not stored, unlike
    // a start without any catalog.
    auto present = digsites->IsDigsiteDownloaded(10);
    ASSERT_TRUE(RunUntil([&] { return present.IsCompleted(); }));
    EXPECT_FALSE(present.Result());
}

} // namespace

namespace
{

// A player who owns a fossil of a dinosaur found only at the twelfth digsite (index 11): the start waits behind the
// download modal, which cannot be cancelled, until that digsite's content is on the device.
TEST_F(DlcStartTest, OwnedFossilsOfALaterDigsiteDownloadItsContentAtStart)
{
    // A first run, as the player's past: the fossil is found.
    ConsentAnsweredBefore();
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil(StartFinished));
    auto inventory = GameServices::GetService<Cretavale::Inventory::InventoryService>();
    Cretavale::Inventory::CollectedFossilsDao row;
    row.Dinosaur = "Centrosaurus";
    row.DinosaurId = 19;
    row.Fossil = "Skull";
    row.BoxId = 1;
    row.AnalysisState = Cretavale::Inventory::CollectableAnalysisState::REVEALED;
    inventory->AddCollectableToInventory(Cretavale::Inventory::FossilData::Create(row, -1, inventory.get()));
    // Lets go of the first run's service, so the test does not keep it alive across the engine
    // restart below.
    inventory.reset();
    // Gives the first run some frames after the find before it is ended; the second run knows the
    // fossil from the data folder alone.
    RunFrames(30);

    // The balance of the next run lists twelve digsites (a remote value), the last one with that dinosaur.
    std::ifstream shipped(std::filesystem::path(CRETAVALE_ASSETS_DIR) / "StreamingAssets" / "Digsite.json");
    auto digsites = nlohmann::json::parse(shipped)["digsites"];
    // Pads the list with copies of its last entry, so a shipped list of eleven would gain one copy
    // and a list of twelve or more stays as it is. The shipped list must not be empty.
    while (digsites.size() < 12)
        digsites.push_back(digsites.back());
    // The padded copies carry the dinosaurs of the entry they came from, so both later digsites
    // get lists of their own. Only index 11 receives the owned fossil's dinosaur.
    digsites[10]["dinosaurs"] = {"Sinosauropteryx"};
    digsites[11]["dinosaurs"] = {"Centrosaurus"};
    // The value of digsites is JSON text stored as a string inside the outer JSON, hence the two
    // dumps. The temporary stream closes at the end of this statement, so the file is complete
    // before the next start reads it.
    std::ofstream(DataDir() / "remote_config_active.json")
        << nlohmann::json{{"values", {{"digsites", digsites.dump()}}}}.dump();

    dlctest::ContentServer server;
    ASSERT_TRUE(server.Start());
    std::string pack = R"({"assets":{"Digsite11/Bones/Centrosaurus/Skull":{"cells":[[0,0,0]]}}})";
    std::string pack10 = R"({"assets":{"Digsite10/Blocks/Tuff":{"hardness":2}}})";
    // Derives hash and size from the bytes passed in, so the catalog entry and the served pack
    // cannot drift apart.
    auto entry = [](const std::string& name, const std::string& bytes)
    {
        return nlohmann::json{{"name", name},
                              {"id", "gs://cretavale-content/dlc/packs/" + name},
                              {"provider", "QuillGames.AddressablesStorage.DlcStorageAssetBundleProvider"},
                              {"hash", engine::Sha256Hex(bytes)},
                              {"size", bytes.size()}};
    };
    // Two packs with different labels: the start has to fetch the one for index 11, and the one
    // for index 10 is left for the entry at the end of the test.
    std::string catalog =
        nlohmann::json{{"packs", {entry("Digsite11_DinosaurPark.pack", pack), entry("Digsite10_Yixian.pack", pack10)}},
                       {"assets",
                        {{{"address", "Digsite11/Bones/Centrosaurus/Skull"},
                          {"pack", "Digsite11_DinosaurPark.pack"},
                          {"labels", {"Digsite11_DLC"}}},
                         {{"address", "Digsite10/Blocks/Tuff"}, {"pack", "Digsite10_Yixian.pack"}, {"labels", {"Digsite10_DLC"}}}}}}
            .dump();
    server.Put("cretavale-content", "dlc/packs/Digsite11_DinosaurPark.pack", pack);
    server.Put("cretavale-content", "dlc/packs/Digsite10_Yixian.pack", pack10);
    // No dlc/catalog.hash is served here, unlike in the previous test, so the start must also
    // manage with the catalog alone.
    server.Put("cretavale-content", "dlc/catalog.json", catalog);
    auto reachability = std::make_shared<engine::ManualNetworkReachability>();
    // A new run on the same data folder, now with the content server.
    RestartEngine();
    QuillGames::ThreadingUtility::MainThreadInitialize();
    // Configured again after the restart and before the second StartGame, this time with the
    // endpoint of the server.
    Cretavale::GameInitialization::Configure({[&]
                                              {
                                                  auto platforms = Platforms();
                                                  platforms.contentEndpoint = server.Endpoint();
                                                  platforms.connectivityUrl = server.ProbeUrl();
                                                  platforms.reachability = reachability;
                                                  return platforms;
                                              },
                                              nullptr});
    Cretavale::StartGame(Engine());
    // Latches once the modal has been seen, because it is open during part of the start and gone
    // by the time the wait ends.
    bool modalSeen = false;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            // Early frames of the start may run before the modal service is registered, so the
            // pointer is tested on every poll.
            if (auto modals = GameServices::GetService<Cretavale::ModalService>())
            {
                if (auto* modal = dynamic_cast<Cretavale::Expedition::DlcDownloadModal*>(
                        modals->OpenModalAt(Cretavale::Expedition::DlcDownloadModal::Address)))
                    modalSeen = modalSeen || !modal->CanCancel();
            }
            // A failed start also ends the wait, so the test reports its message instead of
            // running until the wait gives up.
            return StartFinished() || Cretavale::GameInitialization::FailureMessage().has_value();
        }));
    // The streamed part is evaluated just when the assertion fails, so the empty optional is not
    // dereferenced after a good start.
    ASSERT_FALSE(Cretavale::GameInitialization::FailureMessage().has_value()) << *Cretavale::GameInitialization::FailureMessage();
    EXPECT_TRUE(modalSeen);
    EXPECT_EQ(server.Count("media", "dlc/packs/Digsite11_DinosaurPark.pack"), 1);
    auto present = GameServices::GetService<Cretavale::DlcFetcher::DigsiteDlcFetcher>()->IsDigsiteDownloaded(11);
    ASSERT_TRUE(RunUntil([&] { return present.IsCompleted(); }));
    EXPECT_TRUE(present.Result());

    // Entering the eleventh digsite, whose content is not on the device, downloads it behind the modal that can be
    // cancelled, before anything is paid.
    auto config = Cretavale::Expedition::ExpeditionConfig::Shipped().front();
    // The model gets one shipped expedition renumbered to 10, because the expedition's id is used
    // as the digsite index: 10 leads to Digsite10_DLC.
    config.expeditionId = 10;
    Cretavale::Expedition::ExpeditionController controller(
        std::make_shared<Cretavale::Expedition::ExpeditionModel>(std::vector{config}));
    // The task stays pending while the modal is open, so it is kept and polled together with the
    // modal.
    auto entry10 = controller.OnEnterExpeditionPressed(10);
    bool cancellableSeen = false;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            if (auto* modal = dynamic_cast<Cretavale::Expedition::DlcDownloadModal*>(
                    GameServices::GetService<Cretavale::ModalService>()->OpenModalAt(
                        Cretavale::Expedition::DlcDownloadModal::Address)))
                cancellableSeen = cancellableSeen || modal->CanCancel();
            return entry10.IsCompleted();
        }));
    EXPECT_TRUE(cancellableSeen);
    // Any result other than NOT_DOWNLOADED will do: what happens to the entry after the download,
    // such as payment, is not the subject here.
    EXPECT_NE(entry10.Result(), Cretavale::Expedition::ExpeditionEntryResult::NOT_DOWNLOADED);
    // A single download in total, counted over both the start and the entry.
    EXPECT_EQ(server.Count("media", "dlc/packs/Digsite10_Yixian.pack"), 1);
}

} // namespace
