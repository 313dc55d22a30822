/*
 * Brings a list of keys onto the device by measuring, checking, starting and polling. DownloadDlcs
 * runs these stages in order: it gathers the operations still missing, settles problems that would
 * stop the start, starts the downloads, then polls until the byte totals match. In both the check
 * and the poll a problem goes to the UI, whose answer decides between another try and giving up.
 * dlcOperationsCache_ lets separate requests for a key share its state.
 */
#include "dlc/DlcFetcherService.h"

#include "dlc/BackgroundDlcDownloadUi.h"
#include "engine/async/Awaitables.h"
#include "framework/ThreadingUtility.h"
#include "services/storage/StorageServiceUtils.h"

#include <stdexcept>

namespace Cretavale::DlcFetcher
{

DlcFetcherService::DlcFetcherService(
    std::shared_ptr<QuillGames::ILogger> logger, std::shared_ptr<QuillGames::IInternetConnection> internetConnection,
    std::shared_ptr<QuillGames::AddressablesStorage::IDlcAddressablesService> dlcAddressablesService)
    : internetConnection_(std::move(internetConnection)), logger_(std::move(logger)),
      dlcAddressablesService_(std::move(dlcAddressablesService)),
      freeSpaceInDisk_([] { return QuillGames::StorageService::StorageServiceUtils::GetFreeSpaceInDisk(); })
{
}

engine::Task<std::shared_ptr<DlcFetcherService>> DlcFetcherService::Create(
    std::shared_ptr<QuillGames::ILogger> logger, std::shared_ptr<QuillGames::Database::IDatabaseProvider> databaseProvider,
    std::shared_ptr<QuillGames::IInternetConnection> internetConnection,
    QuillGames::AddressablesStorage::RemoteCatalogSettings catalog)
{
    auto service = co_await QuillGames::AddressablesStorage::DlcAddressablesFirebaseService::Create(
        logger, std::move(databaseProvider), internetConnection, std::move(catalog));
    co_return std::make_shared<DlcFetcherService>(std::move(logger), std::move(internetConnection), std::move(service));
}

bool DlcFetcherService::IsOnline() const
{
    return internetConnection_ && internetConnection_->IsInternetAvailable();
}

// Strictly more than the bytes plus the margin must be free: 20000000 bytes pass with 31 MB free
// but not with 30.
bool DlcFetcherService::HasEnoughDiskSpace(int64_t bytes) const
{
    return bytes + DISK_MARGIN_BYTES < static_cast<int64_t>(freeSpaceInDisk_()) * MB_TO_BYTES;
}

// Later queries read the cached operation without measuring again. A key whose size could not be
// measured reads as not downloaded.
engine::Task<bool> DlcFetcherService::IsDlcDownloaded(std::string dlcKey)
{
    auto cached = dlcOperationsCache_.find(dlcKey);
    if (cached != dlcOperationsCache_.end())
        co_return cached->second->IsDownloaded();
    auto operation = co_await DlcDownloadOperation::Create(dlcKey, dlcAddressablesService_);
    dlcOperationsCache_[dlcKey] = operation;
    co_return operation->IsDownloaded();
}

// An empty list gives true. The first missing key ends the search, so the keys after it may stay
// unmeasured.
engine::Task<bool> DlcFetcherService::AreDlcsDownloaded(std::vector<std::string> dlcKeys)
{
    for (const auto& key : dlcKeys)
    {
        if (!co_await IsDlcDownloaded(key))
            co_return false;
    }
    co_return true;
}

// Returns only the operations with something left to do, so the list can be empty. A failed
// operation is replaced so that its old exception does not fail this request, while a running one
// is shared with the request that started it.
engine::Task<DlcFetcherService::Operations> DlcFetcherService::CreateOperations(std::vector<std::string> dlcKeys)
{
    Operations operations;
    for (const auto& key : dlcKeys)
    {
        std::shared_ptr<DlcDownloadOperation> operation;
        auto cached = dlcOperationsCache_.find(key);
        if (cached != dlcOperationsCache_.end() && !cached->second->HasException())
            operation = cached->second;
        else
        {
            operation = co_await DlcDownloadOperation::Create(key, dlcAddressablesService_);
            dlcOperationsCache_[key] = operation;
        }
        if (!operation->IsDownloaded())
            operations.push_back(operation);
    }
    co_return operations;
}

// Gives -1 as soon as one size stays unknown, since a partial sum would understate the space
// needed. Known sizes stay in their operations, so a repeated call measures only the rest.
engine::Task<int64_t> DlcFetcherService::AggregateDownloadSize(Operations operations)
{
    int64_t total = 0;
    for (const auto& operation : operations)
    {
        if (operation->Size() < 0)
        {
            co_await operation->UpdateState();
            if (operation->Size() < 0)
                co_return -1;
        }
        total += operation->Size();
    }
    co_return total;
}

// Valid only after EnsureThereAreNoErrors returned true; before that, a size of -1 could slip into
// the sum.
int64_t DlcFetcherService::GetDownloadSize(const Operations& operations)
{
    int64_t total = 0;
    for (const auto& operation : operations)
        total += operation->Size();
    return total;
}

engine::Task<void> DlcFetcherService::ResumeOperations(Operations operations)
{
    for (const auto& operation : operations)
        co_await operation->TryStartDownload();
}

// dlcSize lives outside the loop, so a known total is not measured again, while connection and
// disk space are checked in each round. A total of 0 passes even offline, as nothing has to be
// fetched.
engine::Task<bool> DlcFetcherService::EnsureThereAreNoErrors(Operations operations, std::shared_ptr<IDlcDownloadUi> ui)
{
    int64_t dlcSize = -1;
    while (true)
    {
        DLCError error = DLCError::NONE;
        if (dlcSize < 0)
        {
            dlcSize = co_await AggregateDownloadSize(operations);
            if (dlcSize < 0)
                error = IsOnline() ? DLCError::SERVER_ERROR : DLCError::NO_INTERNET;
        }
        if (dlcSize > 0)
        {
            if (!IsOnline())
                error = DLCError::NO_INTERNET;
            else if (!HasEnoughDiskSpace(dlcSize))
                error = DLCError::NO_DISK_SPACE;
        }
        if (error == DLCError::NONE)
            co_return true;
        if (!co_await ui->ShowErrorAndGetResponse(error))
            co_return false;
        // Keeps a UI that answers at once from turning this into a busy loop.
        co_await engine::Delay(0.5);
    }
}

// dlcSize must be above 0 because it divides the progress; DownloadDlcs returns earlier when it is
// 0. The result is false when the UI gives up or the game quits before the totals match.
engine::Task<bool> DlcFetcherService::CheckDownloadProgressAndHandleExceptions(Operations operations, int64_t dlcSize,
                                                                               std::shared_ptr<IDlcDownloadUi> ui)
{
    bool completed = false;
    auto quit = QuillGames::ThreadingUtility::QuitToken();
    while (!completed && !quit.IsCancellationRequested())
    {
        co_await engine::Delay(0.1);
        int64_t totalDownloadedSize = 0;
        std::exception_ptr exception;
        for (const auto& operation : operations)
        {
            totalDownloadedSize += operation->GetDownloadedSize();
            if (!exception && operation->HasException())
                exception = operation->OperationException();
        }
        if (exception)
        {
            DLCError error = TryToIdentifyError(totalDownloadedSize, dlcSize, exception);
            if (!co_await ui->ShowErrorAndGetResponse(error))
                co_return completed;
            // Operations already present return at once from TryStartDownload, while a failed one
            // loses its exception and starts again.
            co_await ResumeOperations(operations);
            co_await ui->DownloadResumed();
        }
        co_await ui->DownloadProgressUpdated(static_cast<float>(totalDownloadedSize) / static_cast<float>(dlcSize));
        if (totalDownloadedSize == dlcSize)
            completed = true;
    }
    co_return completed;
}

// The exception must not be null, as it is rethrown to read its message. The second prefix matches
// the text built in DlcDownloadOperation::TryStartDownload, so the two must change together. A
// thrown type not derived from std::exception leaves the message empty and gives UNKNOWN.
DLCError GetDlcErrorFromException(const std::exception_ptr& exception)
{
    std::string message;
    try
    {
        std::rethrow_exception(exception);
    }
    catch (const std::exception& error)
    {
        message = error.what();
    }
    catch (...)
    {
    }
    if (message.starts_with("Unable to load asset bundle from") ||
        message.starts_with("Unable to get download size for key"))
        return DLCError::SERVER_ERROR;
    // The storage service's refusals carry its error code.
    if (message.find("(code -13") != std::string::npos)
        return DLCError::SERVER_ERROR;
    return DLCError::UNKNOWN;
}

// Connection and disk are checked before the message is read, so they win over whatever the
// exception says. Only the remainder counts against the disk: 50000000 bytes with 30000000 done
// need 20000000 plus the margin.
DLCError DlcFetcherService::TryToIdentifyError(int64_t totalDownloadedSize, int64_t dlcSize,
                                               const std::exception_ptr& exception) const
{
    if (!IsOnline())
        return DLCError::NO_INTERNET;
    if (!HasEnoughDiskSpace(dlcSize - totalDownloadedSize))
        return DLCError::NO_DISK_SPACE;
    return GetDlcErrorFromException(exception);
}

// dlcDownloadUi must not be null unless the key list is empty, which returns before any UI call.
// Once DownloadStarted has run, each return is preceded by DownloadFinished, so the UI learns the
// outcome.
engine::Task<bool> DlcFetcherService::DownloadDlcs(std::vector<std::string> dlcKeys,
                                                   std::shared_ptr<IDlcDownloadUi> dlcDownloadUi)
{
    if (dlcKeys.empty())
        co_return true;
    co_await dlcDownloadUi->DownloadStarted();
    auto operations = co_await CreateOperations(std::move(dlcKeys));
    if (!co_await EnsureThereAreNoErrors(operations, dlcDownloadUi))
    {
        co_await dlcDownloadUi->DownloadFinished(false);
        co_return false;
    }
    int64_t dlcSize = GetDownloadSize(operations);
    if (dlcSize == 0)
    {
        co_await dlcDownloadUi->DownloadFinished(true);
        co_return true;
    }
    co_await ResumeOperations(operations);
    bool result = co_await CheckDownloadProgressAndHandleExceptions(operations, dlcSize, dlcDownloadUi);
    co_await dlcDownloadUi->DownloadFinished(result);
    co_return result;
}

// The keys are taken by value, so a caller that does not wait can drop its own list while this
// still runs.
engine::Task<bool> DlcFetcherService::DownloadDlcsInBackground(std::vector<std::string> dlcKeys, bool retry)
{
    auto ui = std::make_shared<BackgroundDlcDownloadUi>(logger_, retry);
    co_return co_await DownloadDlcs(std::move(dlcKeys), ui);
}

} // namespace Cretavale::DlcFetcher
