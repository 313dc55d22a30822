#include "ContentServer.h"

#include "addressables-storage/DlcAddressablesFirebaseService.h"
#include "dlc/DigsiteDlcFetcher.h"
#include "dlc/DlcFetcherService.h"
#include "engine/assets/Sha256.h"
#include "engine/net/NetworkReachability.h"
#include "shell/GameScenes.h"
#include "tests/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using ServiceLocator::GameServices;
using QuillGames::AddressablesStorage::DlcAddressablesFirebaseService;

class DlcStartTest : public shelltest::ShellTest
{
protected:
    std::shared_ptr<DlcAddressablesFirebaseService> ContentService()
    {
        auto fetcher = GameServices::GetService<Cretavale::DlcFetcher::DlcFetcherService>();
        return fetcher ? std::dynamic_pointer_cast<DlcAddressablesFirebaseService>(fetcher->ContentService()) : nullptr;
    }
};

TEST_F(DlcStartTest, APlainStartHasNoContentEndpointAndPlaysOffline)
{
    ConsentAnsweredBefore();
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil(StartFinished));
    auto service = ContentService();
    ASSERT_TRUE(service);
    EXPECT_FALSE(service->HasCatalog());
    auto digsites = GameServices::GetService<Cretavale::DlcFetcher::DigsiteDlcFetcher>();
    ASSERT_TRUE(digsites);
    auto shipped = digsites->IsDigsiteDownloaded(0);
    ASSERT_TRUE(RunUntil([&] { return shipped.IsCompleted(); }));
    EXPECT_TRUE(shipped.Result());
}

TEST_F(DlcStartTest, WithAnEndpointTheStartLoadsTheCatalogThroughTheStorage)
{
    dlctest::ContentServer server;
    ASSERT_TRUE(server.Start());
    std::string pack = R"({"assets":{"Digsite10/Blocks/Tuff":{"hardness":2}}})";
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
    server.Put("cretavale-content", "dlc/catalog.hash", engine::Sha256Hex(catalog));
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
    ConsentAnsweredBefore();
    Cretavale::StartGame(Engine());
    ASSERT_TRUE(RunUntil(StartFinished));
    auto service = ContentService();
    ASSERT_TRUE(service);
    EXPECT_TRUE(service->HasCatalog());
    EXPECT_EQ(server.Count("metadata", "dlc/catalog.json"), 1);
    // The content of a later digsite is not on the device until it is downloaded.
    auto digsites = GameServices::GetService<Cretavale::DlcFetcher::DigsiteDlcFetcher>();
    auto present = digsites->IsDigsiteDownloaded(10);
    ASSERT_TRUE(RunUntil([&] { return present.IsCompleted(); }));
    EXPECT_FALSE(present.Result());
}

} // namespace
