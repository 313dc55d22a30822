#pragma once

#include "addressables-storage/DlcAddressablesFirebaseService.h"
#include "database/IDatabaseProvider.h"
#include "dlc/DlcDownloadOperation.h"
#include "dlc/DlcTypes.h"
#include "framework/logging/ILogger.h"
#include "services/connectivity/IInternetConnection.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Cretavale::DlcFetcher
{

// Makes sure a list of content keys is on the device: sizes the list, checks the connection and the free disk
// space, starts one download per key, polls the progress and asks its UI object what to do on every problem.
// One per run; operations are kept per key so that a download started by one request is seen by the next.
class DlcFetcherService
{
public:
    static constexpr int64_t MB_TO_BYTES = 1000000;
    // Kept free on the disk beyond what a download needs.
    static constexpr int64_t DISK_MARGIN_BYTES = 10000000;

    DlcFetcherService(std::shared_ptr<QuillGames::ILogger> logger,
                      std::shared_ptr<QuillGames::IInternetConnection> internetConnection,
                      std::shared_ptr<QuillGames::AddressablesStorage::IDlcAddressablesService> dlcAddressablesService);

    static engine::Task<std::shared_ptr<DlcFetcherService>> Create(
        std::shared_ptr<QuillGames::ILogger> logger, std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
        std::shared_ptr<QuillGames::IInternetConnection> internetConnection,
        QuillGames::AddressablesStorage::RemoteCatalogSettings catalog);

    // True when every key is on the device at the end.
    engine::Task<bool> DownloadDlcs(std::vector<std::string> dlcKeys, std::shared_ptr<IDlcDownloadUi> dlcDownloadUi);
    // With a new silent UI; callers start it and do not wait.
    engine::Task<bool> DownloadDlcsInBackground(std::vector<std::string> dlcKeys, bool retry);
    engine::Task<bool> AreDlcsDownloaded(std::vector<std::string> dlcKeys);
    engine::Task<bool> IsDlcDownloaded(std::string dlcKey);

    // Free decimal megabytes of the data folder (the disk's own figure unless a test sets another).
    void SetFreeSpaceSource(std::function<int32_t()> source) { freeSpaceInDisk_ = std::move(source); }
    bool HasEnoughDiskSpace(int64_t bytes) const;
    const std::shared_ptr<QuillGames::AddressablesStorage::IDlcAddressablesService>& ContentService() const
    {
        return dlcAddressablesService_;
    }

private:
    using Operations = std::vector<std::shared_ptr<DlcDownloadOperation>>;

    engine::Task<Operations> CreateOperations(std::vector<std::string> dlcKeys);
    static engine::Task<int64_t> AggregateDownloadSize(Operations operations);
    static int64_t GetDownloadSize(const Operations& operations);
    static engine::Task<void> ResumeOperations(Operations operations);
    engine::Task<bool> EnsureThereAreNoErrors(Operations operations, std::shared_ptr<IDlcDownloadUi> ui);
    engine::Task<bool> CheckDownloadProgressAndHandleExceptions(Operations operations, int64_t dlcSize,
                                                                std::shared_ptr<IDlcDownloadUi> ui);
    DLCError TryToIdentifyError(int64_t totalDownloadedSize, int64_t dlcSize, const std::exception_ptr& exception) const;
    bool IsOnline() const;

    std::shared_ptr<QuillGames::IInternetConnection> internetConnection_;
    std::shared_ptr<QuillGames::ILogger> logger_;
    std::shared_ptr<QuillGames::AddressablesStorage::IDlcAddressablesService> dlcAddressablesService_;
    std::map<std::string, std::shared_ptr<DlcDownloadOperation>> dlcOperationsCache_;
    std::function<int32_t()> freeSpaceInDisk_;
};

// What kind of failure a download error is: a failed remote fetch or an unmeasurable size is the server's.
DLCError GetDlcErrorFromException(const std::exception_ptr& exception);

} // namespace Cretavale::DlcFetcher
