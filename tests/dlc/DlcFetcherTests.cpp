/*
 * Drives the content fetcher through whole download requests against a local content server and
 * checks what it answers, what it tells its UI and what the server was asked for. A recording UI
 * takes the place of a popup: it logs the calls in order and hands out prepared yes or no answers,
 * which decide whether a failed request is tried again. A typical test publishes content, creates
 * a fetcher with a chosen amount of free space, awaits a request and then reads the recording and
 * the server's counters. The remaining tests cover the background UI's waits, the modal's error
 * texts and the mapping from digsites and owned fossils to content keys.
 */
#include "ContentFixture.h"

#include "collection/inventory/CollectableData.h"
#include "collection/inventory/InventoryService.h"
#include "dlc/BackgroundDlcDownloadUi.h"
#include "dlc/DigsiteDlcFetcher.h"
#include "dlc/DlcDownloadModal.h"
#include "dlc/DlcFetcherService.h"
#include "engine/core/Time.h"

#include <deque>

namespace
{
using namespace dlctest;
using Cretavale::DlcFetcher::DLCError;
using Cretavale::DlcFetcher::DlcFetcherService;

// What the fetcher told its UI, and the answers it gets (false when none is left).
class RecordingDownloadUi final : public Cretavale::DlcFetcher::IDlcDownloadUi
{
public:
    engine::Task<void> DownloadStarted() override { return Note("started"); }
    engine::Task<void> DownloadResumed() override { return Note("resumed"); }
    engine::Task<void> DownloadFinished(bool completed) override
    {
        return Note(completed ? "finished:true" : "finished:false");
    }
    // Progress goes to its own list and not into calls, so a test can compare calls with an exact
    // sequence whatever number of progress steps a download reports.
    engine::Task<void> DownloadProgressUpdated(float progress) override
    {
        progress_.push_back(progress);
        return engine::CompletedTask();
    }
    engine::Task<bool> ShowErrorAndGetResponse(DLCError error) override
    {
        errors.push_back(error);
        calls.push_back("error:" + std::string(Cretavale::DlcFetcher::ToString(error)));
        // An empty queue answers false, so an error the test did not prepare for ends the request
        // instead of retrying it without end.
        bool answer = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        // Runs after the answer has been taken, so a callback that changes the queue affects the
        // next error and not this one.
        if (onError)
            onError();
        return engine::Task<bool>::FromResult(answer);
    }

    std::vector<std::string> calls;
    std::vector<DLCError> errors;
    std::vector<float> progress_;
    std::deque<bool> answers;
    std::function<void()> onError;

private:
    // Returns an already completed task, so the fetcher does not have to wait for this UI between
    // its steps.
    engine::Task<void> Note(std::string call)
    {
        calls.push_back(std::move(call));
        return engine::CompletedTask();
    }
};

class DlcFetcherTest : public ContentTest
{
protected:
    // The default of 10000 megabytes keeps disk space out of the tests that are about something
    // else.
    std::shared_ptr<DlcFetcherService> CreateFetcher(int32_t freeMegabytes = 10000)
    {
        auto fetcher = Await(DlcFetcherService::Create(nullptr, provider, internet, {CatalogAddress, HashAddress}));
        // Replaces the source of free space so that results do not depend on the disk of the
        // machine running the tests. The value is captured by copy because the fetcher outlives
        // this call.
        fetcher->SetFreeSpaceSource([freeMegabytes] { return freeMegabytes; });
        return fetcher;
    }
    std::shared_ptr<RecordingDownloadUi> ui = std::make_shared<RecordingDownloadUi>();
};

// With no keys the request succeeds at once: even the started and finished calls are left out.
TEST_F(DlcFetcherTest, AnEmptyListIsPresentWithoutAskingTheUi)
{
    auto fetcher = CreateFetcher();
    EXPECT_TRUE(Await(fetcher->DownloadDlcs({}, ui)));
    EXPECT_TRUE(ui->calls.empty());
    EXPECT_TRUE(Await(fetcher->AreDlcsDownloaded({})));
}

TEST_F(DlcFetcherTest, DownloadsEveryKeyAndReportsProgressToTheEnd)
{
    PublishTwoDigsites();
    auto fetcher = CreateFetcher();
    EXPECT_FALSE(Await(fetcher->IsDlcDownloaded("Digsite10_DLC")));
    EXPECT_TRUE(Await(fetcher->DownloadDlcs({"Digsite10_DLC", "Digsite11_DLC"}, ui)));
    ASSERT_FALSE(ui->progress_.empty());
    // The last report has to be the full 1.0; the steps before it are left open, since their
    // number and size depend on the transfer.
    EXPECT_FLOAT_EQ(ui->progress_.back(), 1.0f);
    EXPECT_EQ(ui->calls.front(), "started");
    EXPECT_EQ(ui->calls.back(), "finished:true");
    EXPECT_TRUE(Await(fetcher->AreDlcsDownloaded({"Digsite10_DLC", "Digsite11_DLC"})));

    // Present keys pass through a later request without a download or a progress report.
    auto again = std::make_shared<RecordingDownloadUi>();
    // Taken before the second request, so the later check compares against whatever the first
    // download needed instead of assuming a number.
    int media = server.Count("media", "dlc/packs/shared_props.pack");
    EXPECT_TRUE(Await(fetcher->DownloadDlcs({"Digsite10_DLC"}, again)));
    EXPECT_EQ(again->calls, (std::vector<std::string>{"started", "finished:true"}));
    EXPECT_EQ(server.Count("media", "dlc/packs/shared_props.pack"), media);
}

// The space needed is the size plus ten megabytes, and the free space must exceed it: 45,000,000
// bytes are 45 MB, 45 + 10 = 55, so 55 free is refused and 56 is accepted.
TEST_F(DlcFetcherTest, DiskSpaceKeepsAMarginOfTenMegabytes)
{
    auto fetcher = CreateFetcher(55);
    EXPECT_FALSE(fetcher->HasEnoughDiskSpace(45'000'000));
    // Swapping the source on the same fetcher also shows that free space is read at the check and
    // not remembered from creation.
    fetcher->SetFreeSpaceSource([] { return 56; });
    EXPECT_TRUE(fetcher->HasEnoughDiskSpace(45'000'000));
    // Even a size of zero needs the margin, so a full disk is refused.
    fetcher->SetFreeSpaceSource([] { return 0; });
    EXPECT_FALSE(fetcher->HasEnoughDiskSpace(0));
}

TEST_F(DlcFetcherTest, AFullDiskIsReportedAndNothingIsFetched)
{
    PublishTwoDigsites();
    auto fetcher = CreateFetcher(0);
    EXPECT_FALSE(Await(fetcher->DownloadDlcs({"Digsite10_DLC"}, ui)));
    // The answer queue is empty, so the first error is declined and is the single one recorded.
    EXPECT_EQ(ui->errors, (std::vector<DLCError>{DLCError::NO_DISK_SPACE}));
    EXPECT_EQ(ui->calls.back(), "finished:false");
    EXPECT_EQ(server.Count("media", "dlc/packs/Digsite10_blocks.pack"), 0);
    EXPECT_FALSE(Await(fetcher->IsDlcDownloaded("Digsite10_DLC")));
}

TEST_F(DlcFetcherTest, OfflineWithAnUnknownSizeAsksAboutTheConnection)
{
    PublishTwoDigsites();
    // The connection drops before the fetcher exists and before any request has run, so the size
    // of the content cannot be known from an earlier catalog.
    GoOffline();
    auto fetcher = CreateFetcher();
    // One yes and then an empty queue: the first error is retried, the second gets false and ends
    // the request. That is why two errors are expected below.
    ui->answers = {true};
    double firstAsk = -1;
    ui->onError = [&] { firstAsk = firstAsk < 0 ? engine::Time::time() : firstAsk; };
    EXPECT_FALSE(Await(fetcher->DownloadDlcs({"Digsite10_DLC"}, ui)));
    EXPECT_EQ(ui->errors, (std::vector<DLCError>{DLCError::NO_INTERNET, DLCError::NO_INTERNET}));
    EXPECT_EQ(ui->calls.back(), "finished:false");
}

TEST_F(DlcFetcherTest, OnlineWithoutACatalogIsTheServersError)
{
    // Nothing is published in this test while the connection is up, so the failure must be blamed
    // on the server and not reported as NO_INTERNET.
    auto fetcher = CreateFetcher();
    EXPECT_FALSE(Await(fetcher->DownloadDlcs({"Digsite10_DLC"}, ui)));
    EXPECT_EQ(ui->errors, (std::vector<DLCError>{DLCError::SERVER_ERROR}));
}

TEST_F(DlcFetcherTest, AFailedDownloadIsRetriedWhenTheUiSaysSo)
{
    PublishTwoDigsites();
    auto fetcher = CreateFetcher();
    // The catalog and the sizes arrive; then the pack's remembered address fails, and so does the one fresh
    // resolution the provider tries: the request fails and the UI is asked.
    Await(fetcher->IsDlcDownloaded("Digsite10_DLC"));
    // Two failures are needed to reach the UI. With one, the provider's fresh resolution would
    // succeed and no error would be shown; the third request, made after the UI's yes, gets the
    // pack.
    server.FailNext("dlc/packs/Digsite10_blocks.pack", 503, 2);
    ui->answers = {true};
    EXPECT_TRUE(Await(fetcher->DownloadDlcs({"Digsite10_DLC"}, ui)));
    EXPECT_EQ(ui->errors, (std::vector<DLCError>{DLCError::SERVER_ERROR}));
    // A retry is announced as resumed, which lets a UI tell it from a new request.
    EXPECT_NE(std::find(ui->calls.begin(), ui->calls.end(), "resumed"), ui->calls.end());
    EXPECT_EQ(ui->calls.back(), "finished:true");
    // Reported done only once the retried pack is really on the device.
    auto& manager = engine::ResourceManager::Instance();
    for (const auto& pack : manager.PacksOf("Digsite10_DLC"))
        EXPECT_TRUE(manager.IsPackCached(*pack)) << pack->primaryKey;
}

TEST_F(DlcFetcherTest, BackgroundRetriesDoubleTheirWaitPerRequest)
{
    // The second argument decides the answer after an error: true waits and retries, false gives
    // up, as the giveUp instance below shows.
    Cretavale::DlcFetcher::BackgroundDlcDownloadUi background(nullptr, true);
    std::vector<float> waits;
    for (int i = 0; i < 5; ++i)
    {
        auto answer = background.ShowErrorAndGetResponse(DLCError::SERVER_ERROR);
        // The clock is read just after the wait has begun, so the measured time may fall slightly
        // short of the full wait; the 0.02 seconds allow for that.
        double start = engine::Time::time();
        ASSERT_TRUE(Await(answer));
        // Read after the await, this is still the wait just served, 0.2 the first time; the
        // doubling shows up with the next error.
        waits.push_back(background.SecondsToRetry());
        EXPECT_GE(engine::Time::time() - start, background.SecondsToRetry() - 0.02);
    }
    // Comparing floats exactly works here because doubling changes just the exponent: 0.2f doubled
    // is the same value as 0.4f. The five waits add up to 6.2 seconds of engine time.
    EXPECT_EQ(waits, (std::vector<float>{0.2f, 0.4f, 0.8f, 1.6f, 3.2f}));
    Cretavale::DlcFetcher::BackgroundDlcDownloadUi giveUp(nullptr, false);
    EXPECT_FALSE(Await(giveUp.ShowErrorAndGetResponse(DLCError::NO_INTERNET)));
}

TEST(DlcDownloadModalTest, ErrorTextsAskOnlyWhenTheModalCanBeCancelled)
{
    using Cretavale::Expedition::DlcDownloadModal;
    // Each row pairs an error with the key that asks about a retry and the key that merely states
    // the problem. NONE has no text of its own and shares the one for UNKNOWN.
    struct Case
    {
        DLCError error;
        const char* cancellable;
        const char* notCancellable;
    } cases[] = {
        {DLCError::SERVER_ERROR, "ServerErrorRetryLocaleKey", "ServerErrorLocaleKey"},
        {DLCError::NO_DISK_SPACE, "NotEnoughDiskSpaceRetryLocaleKey", "NotEnoughDiskSpaceLocaleKey"},
        {DLCError::NO_INTERNET, "NoInternetConnectionRetryLocaleKey", "NoInternetConnectionLocaleKey"},
        {DLCError::UNKNOWN, "UnknownErrorRetryLocaleKey", "UnknownErrorLocaleKey"},
        {DLCError::NONE, "UnknownErrorRetryLocaleKey", "UnknownErrorLocaleKey"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(DlcDownloadModal::ErrorTextKey(c.error, true), c.cancellable);
        EXPECT_EQ(DlcDownloadModal::ErrorTextKey(c.error, false), c.notCancellable);
    }
}

TEST(DigsiteDlcKeysTest, KeysStartAtTheEleventhDigsite)
{
    using Cretavale::DlcFetcher::DigsiteDlcFetcher;
    // The number in the label is the zero-based index, so 10 names the eleventh digsite and 12 the
    // thirteenth.
    EXPECT_EQ(DigsiteDlcFetcher::GetDigsiteDlcLabel(10), "Digsite10_DLC");
    EXPECT_EQ(DigsiteDlcFetcher::GetDigsiteDlcLabel(12), "Digsite12_DLC");
}

TEST_F(DlcFetcherTest, TheFirstTenDigsitesAreAlwaysPresent)
{
    using Cretavale::DlcFetcher::DigsiteDlcFetcher;
    DigsiteDlcFetcher::Sources sources;
    // Fourteen digsites without dinosaurs, enough for the indices used below to be in range.
    sources.digsiteDinosaurs = [] { return std::vector<std::vector<std::string>>(14); };
    DigsiteDlcFetcher digsites(CreateFetcher(), sources);
    // Counted after the fetcher is created, so the comparison covers nothing but the two checks
    // that follow.
    int before = server.TotalRequests();
    EXPECT_TRUE(Await(digsites.IsDigsiteDownloaded(3)));
    EXPECT_TRUE(Await(digsites.IsDigsiteDownloaded(9)));
    EXPECT_EQ(server.TotalRequests(), before);
    // Index 10 is the first that depends on downloaded content, and nothing has been published
    // here, so it is absent.
    EXPECT_FALSE(Await(digsites.IsDigsiteDownloaded(10)));
    // Without the inventory nothing is required.
    EXPECT_TRUE(digsites.GetRequiredDlcs().empty());
}

} // namespace

namespace
{
using namespace dlctest;

// A player whose fossils come from the twelfth digsite (index 11) needs its content; entering it downloads it.
TEST_F(DlcFetcherTest, OwnedFossilsOfADownloadableDigsiteRequireItsContent)
{
    using Cretavale::DlcFetcher::DigsiteDlcFetcher;
    PublishTwoDigsites();
    auto inventory = Await(Cretavale::Inventory::InventoryService::Create(provider));
    Cretavale::Inventory::CollectedFossilsDao row;
    row.Dinosaur = "Centrosaurus";
    row.DinosaurId = 19;
    row.Fossil = "Skull";
    row.BoxId = 1;
    inventory->AddCollectableToInventory(Cretavale::Inventory::FossilData::Create(row, -1, inventory.get()));

    DigsiteDlcFetcher::Sources sources;
    sources.inventoryService = inventory;
    sources.digsiteDinosaurs = []
    {
        // Twelve digsites start with the same placeholder dinosaur, then the last two get their
        // own. Centrosaurus appears at index 11 alone, so the owned skull has to lead to
        // Digsite11_DLC and must not pull in Digsite10_DLC.
        std::vector<std::vector<std::string>> digsites(12, std::vector<std::string>{"Stegosaurus"});
        digsites[10] = {"Sinosauropteryx", "Psittacosaurus"};
        digsites[11] = {"Corythosaurus", "Centrosaurus"};
        return digsites;
    };
    auto fetcher = CreateFetcher();
    DigsiteDlcFetcher digsites(fetcher, sources);
    auto required = digsites.GetRequiredDlcs();
    EXPECT_EQ(required, (std::vector<std::string>{"Digsite11_DLC"}));
    // Confirms that the content is missing beforehand; otherwise the download below would prove
    // nothing.
    EXPECT_FALSE(Await(fetcher->AreDlcsDownloaded(required)));

    // Without a popup the entry downloads silently and gives up on the first error.
    EXPECT_TRUE(Await(digsites.DownloadDigsite(11, static_cast<Cretavale::Modal*>(nullptr))));
    EXPECT_TRUE(Await(digsites.IsDigsiteDownloaded(11)));
    EXPECT_TRUE(Await(fetcher->AreDlcsDownloaded(required)));
    // Loading an asset by its address shows that the downloaded packs can be used, not just that
    // they are reported present.
    auto femur = Await(engine::RemoteAddressables::LoadAssetDataAsync("Bones/Femur"));
    EXPECT_DOUBLE_EQ(femur["length"].get<double>(), 1.2);
}

} // namespace
