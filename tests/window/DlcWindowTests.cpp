#include "dlc/DlcDownloadModal.h"
#include "dlc/DlcFetcherService.h"
#include "engine/assets/Sha256.h"
#include "engine/net/NetworkReachability.h"
#include "engine/ui/core/UiQuery.h"
#include "engine/ui/drawing/Text.h"
#include "engine/window/Window.h"
#include "screens/ModalService.h"
#include "shell/GameScenes.h"
#include "support/WindowFixture.h"
#include "tests/dlc/ContentServer.h"
#include "tests/shell/ShellTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
using ServiceLocator::GameServices;

// The download modal in the window, fed by a download from the content server on a loopback port.
class DlcWindowTest : public testing_support::DummyWindowFixture<shelltest::ShellTest>
{
};

TEST_F(DlcWindowTest, TheDownloadModalShowsItsProgressUpToTheWholePack)
{
    dlctest::ContentServer server;
    ASSERT_TRUE(server.Start());
    std::string pack = nlohmann::json{{"assets", {{"Digsite10/Blocks/Tuff", {{"hardness", 2}}}}}}.dump();
    server.Put("cretavale-content", "dlc/packs/Digsite10_Yixian.pack", pack);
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
    auto internet = GameServices::GetService<QuillGames::IInternetConnection>();
    ASSERT_TRUE(RunUntil([&] { return internet->IsInternetAvailable(); }));

    auto modals = GameServices::GetService<Cretavale::ModalService>();
    using Cretavale::Expedition::DlcDownloadModal;
    modals->LoadAndOpenModal<DlcDownloadModal>(DlcDownloadModal::Address, true, nullptr, nullptr, nullptr,
                                               {std::any(true)});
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
    EXPECT_EQ(text->text(), "0%");
    Screenshot("dlc-modal-0.bmp");

    auto fetcher = GameServices::GetService<Cretavale::DlcFetcher::DlcFetcherService>();
    auto request = fetcher->DownloadDlcs({"Digsite10_DLC"}, DlcDownloadModal::AsUi(modal));
    std::vector<std::string> shown;
    bool pictured = false;
    engine::Handle<DlcDownloadModal> open(modal);
    ASSERT_TRUE(RunUntil(
        [&]
        {
            if (open && (shown.empty() || shown.back() != text->text()))
                shown.push_back(text->text());
            if (open && text->text() == "100%" && !pictured)
            {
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
    EXPECT_EQ(server.Count("media", "dlc/packs/Digsite10_Yixian.pack"), 1);
    auto present = fetcher->IsDlcDownloaded("Digsite10_DLC");
    ASSERT_TRUE(RunUntil([&] { return present.IsCompleted(); }));
    EXPECT_TRUE(present.Result());
}

} // namespace
